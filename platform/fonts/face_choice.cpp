// Choosing the installed face for a font description through fontconfig: the
// named face when it is installed, else a Mincho face with Japanese glyphs,
// else any face with Japanese glyphs. Among equals the nearer style wins, then
// the family's English name in order, so that the choice (and the picture) is
// the same in every locale.
#include "face_choice.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace fonts {

namespace {

struct Candidate {
    int tier;         // 0 the named face, 1 a Mincho face, 2 any Japanese face
    int styleMisfit;  // distance from the weight and slant asked for
    std::string family;
    FaceChoice face;
};

std::string Lower(std::string text) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

bool IsMincho(const std::string& family) {
    return Lower(family).find("mincho") != std::string::npos ||
           family.find("明朝") != std::string::npos;
}

bool Loadable(const std::string& file) {
    std::string ext = Lower(file.substr(file.find_last_of('.') + 1));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// The face's family name in English, else the least of its names. Fontconfig
// puts first the name in the locale's language (the standard Mincho's is
// "IPA明朝", its proportional sibling's "IPA P明朝", which sorts before it), so
// the first name would make the choice change with the locale.
std::string LocaleFreeFamily(FcPattern* font) {
    std::string english, least;
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        std::string name = reinterpret_cast<const char*>(family);
        FcChar8* language = nullptr;
        if (english.empty() &&
            FcPatternGetString(font, FC_FAMILYLANG, n, &language) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(language)) == "en")
            english = name;
        if (n == 0 || name < least) least = name;
    }
    return english.empty() ? least : english;
}

bool Started() {
    static bool started = FcInit();
    return started;
}

// The best of the installed outline faces (with Japanese glyphs when asked)
// for the name and style; false when there is none.
bool BestFace(const std::string& faceName, bool bold, bool italic, bool japanese,
              FaceChoice* choice) {
    FcPattern* pattern = FcPatternCreate();
    if (japanese) {
        FcLangSet* languages = FcLangSetCreate();
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        FcLangSetDestroy(languages);
    }
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX,
                                           FC_WEIGHT, FC_SLANT, FC_OUTLINE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (!fonts) return false;

    int weightWanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    int slantWanted = italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    std::vector<Candidate> candidates;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        FcBool outline = FcTrue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
        std::string path = reinterpret_cast<const char*>(file);
        if (!outline || !Loadable(path)) continue;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);

        Candidate c{2, std::abs(weight - weightWanted) + std::abs(slant - slantWanted), "", {}};
        c.family = LocaleFreeFamily(font);
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            std::string name = reinterpret_cast<const char*>(family);
            if (name == faceName) c.tier = 0;
            else if (c.tier > 1 && IsMincho(name)) c.tier = 1;
        }
        c.face = FaceChoice{path, index, c.family};
        candidates.push_back(c);
    }
    FcFontSetDestroy(fonts);
    if (candidates.empty()) return false;

    auto best = std::min_element(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) {
                                     if (a.tier != b.tier) return a.tier < b.tier;
                                     if (a.styleMisfit != b.styleMisfit)
                                         return a.styleMisfit < b.styleMisfit;
                                     if (a.family != b.family) return a.family < b.family;
                                     return a.face.file < b.face.file;
                                 });
    *choice = best->face;
    return true;
}

}  // namespace

bool ChooseFace(const std::string& faceName, bool bold, bool italic, FaceChoice* choice) {
    if (!Started()) return false;
    static std::map<std::string, FaceChoice> chosen;
    std::string key = faceName + (bold ? "/b" : "/-") + (italic ? "i" : "-");
    auto known = chosen.find(key);
    if (known != chosen.end()) {
        *choice = known->second;
        return true;
    }
    if (!BestFace(faceName, bold, italic, true, choice)) return false;
    chosen[key] = *choice;
    return true;
}

bool ChooseAnyFace(FaceChoice* choice) {
    return Started() && BestFace("", false, false, false, choice);
}

}  // namespace fonts
