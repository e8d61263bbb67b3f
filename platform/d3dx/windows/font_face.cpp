// Choosing the face through the system's font list (EnumFontFamiliesExW).
// Faces whose name starts with '@' are the vertical forms of Japanese faces
// and are never taken. Among equals an outline (TrueType) face wins, then a
// fixed-pitch one (the standard Mincho is; its proportional sibling sorts
// before it under some locales' names), then the first name in order, so that
// the choice depends neither on the order of enumeration nor on the locale.
#include "font_face.h"

#include <windows.h>

#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

namespace d3dx {

namespace {

struct Listed {
    std::wstring name;
    bool japanese;
    bool outline;
    bool fixedPitch;
};

int CALLBACK Collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM param) {
    auto* faces = reinterpret_cast<std::vector<Listed>*>(param);
    faces->push_back(Listed{font->lfFaceName, font->lfCharSet == SHIFTJIS_CHARSET,
                            (fontType & TRUETYPE_FONTTYPE) != 0,
                            (font->lfPitchAndFamily & 0x3) == FIXED_PITCH});
    return 1;
}

std::vector<Listed> InstalledFaces() {
    std::vector<Listed> faces;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return faces;
    LOGFONTW every{};
    every.lfCharSet = DEFAULT_CHARSET;  // every face, once per character set
    EnumFontFamiliesExW(dc, &every, Collect, reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(dc);
    return faces;
}

bool IsMincho(const std::wstring& name) {
    std::wstring lower;
    for (wchar_t c : name) lower.push_back((wchar_t)std::towlower(c));
    return lower.find(L"mincho") != std::wstring::npos ||
           name.find(L"\u660E\u671D") != std::wstring::npos;  // 明朝
}

}  // namespace

std::wstring ChooseFace(const std::wstring& faceName) {
    // The font list is walked once per name asked for: the program makes
    // its font at start-up and again at every switch of display.
    static std::map<std::wstring, std::wstring> chosen;
    auto known = chosen.find(faceName);
    if (known != chosen.end()) return known->second;
    const Listed* best = nullptr;
    auto rank = [&](const Listed& face) {
        int tier = face.name == faceName ? 0 : !face.japanese ? 3 : IsMincho(face.name) ? 1 : 2;
        return std::make_tuple(tier, !face.outline, !face.fixedPitch, face.name);
    };
    std::vector<Listed> faces = InstalledFaces();
    for (const Listed& face : faces) {
        if (face.name.empty() || face.name[0] == L'@') continue;
        if (face.name != faceName && !face.japanese) continue;
        if (!best || rank(face) < rank(*best)) best = &face;
    }
    std::wstring choice = best ? best->name : std::wstring();
    chosen.emplace(faceName, choice);
    return choice;
}

}  // namespace d3dx
