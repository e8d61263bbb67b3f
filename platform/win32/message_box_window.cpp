// A message box drawn with SDL2_ttf into a window surface of its own, since
// SDL's X11 box draws with core fonts that hold no Japanese. Its face is the
// one the game's text gets where the face it names is not installed: a Mincho
// face, else any Japanese face, else whatever outline face there is.
#include "message_box_window.h"

#include "face_choice.h"
#include "message_box_input.h"
#include "message_box_layout.h"
#include "win32_state.h"
#include "x11_connection.h"

#include <SDL_ttf.h>

#include <memory>

namespace win32 {
namespace {

constexpr int kTextPointSize = 16;
constexpr int kEventWaitMs = 100;
constexpr Uint32 kPollGapMs = 10;  // where there is no X connection to wait on
constexpr int kButtonEdge = 2;

const SDL_Color kInk{0, 0, 0, 255};
const SDL_Color kPaper{255, 255, 255, 255};
const SDL_Color kStrip{240, 240, 240, 255};
const SDL_Color kButtonFrame{0, 120, 215, 255};  // the default button's frame
const SDL_Color kButtonFace{225, 225, 225, 255};
const SDL_Color kButtonPressed{204, 228, 247, 255};

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

FontHandle OpenBoxFont() {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    fonts::FaceChoice face;
    if (!fonts::ChooseFace("", false, false, &face) && !fonts::ChooseAnyFace(&face)) return nullptr;
    return FontHandle(TTF_OpenFontIndex(face.file.c_str(), kTextPointSize, face.index));
}

// The owner's client area on the screen and its frame; false when it has none
// to show (no such window, hidden or minimised).
bool OwnerArea(HWND owner, SDL_Window** sdl, SDL_Rect* area, Borders* frame) {
    WindowRecord* rec = LookUpWindow(owner);
    if (!rec || !rec->sdl || !(rec->style & WS_VISIBLE)) return false;
    Uint32 flags = SDL_GetWindowFlags(rec->sdl);
    if (!(flags & SDL_WINDOW_SHOWN) || (flags & SDL_WINDOW_MINIMIZED)) return false;
    SDL_GetWindowPosition(rec->sdl, &area->x, &area->y);
    SDL_GetWindowSize(rec->sdl, &area->w, &area->h);
    *sdl = rec->sdl;
    *frame = BordersOf(*rec);
    return true;
}

SDL_Rect DisplayArea(int display) {
    SDL_Rect bounds{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) SDL_GetDisplayBounds(display, &bounds);
    return bounds;
}

void Fill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color colour) {
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
}

void Blit(TTF_Font* font, const std::string& text, SDL_Surface* target, int x, int y) {
    if (text.empty()) return;
    SDL_Surface* ink = TTF_RenderUTF8_Blended(font, text.c_str(), kInk);
    if (!ink) return;
    SDL_Rect at{x, y, ink->w, ink->h};
    SDL_BlitSurface(ink, nullptr, target, &at);
    SDL_FreeSurface(ink);
}

void Draw(SDL_Window* box, TTF_Font* font, const BoxLayout& layout, bool pressing) {
    SDL_Surface* surface = SDL_GetWindowSurface(box);
    if (!surface) return;
    Fill(surface, SDL_Rect{0, 0, surface->w, surface->h}, kPaper);
    for (size_t i = 0; i < layout.lines.size(); ++i)
        Blit(font, layout.lines[i], surface, layout.text.x, layout.text.y + (int)i * layout.lineHeight);

    Fill(surface, layout.strip, kStrip);
    const SDL_Rect& button = layout.button;
    Fill(surface, button, kButtonFrame);
    Fill(surface,
         SDL_Rect{button.x + kButtonEdge, button.y + kButtonEdge, button.w - 2 * kButtonEdge,
                  button.h - 2 * kButtonEdge},
         pressing ? kButtonPressed : kButtonFace);
    int labelW = 0, labelH = 0;
    TTF_SizeUTF8(font, "OK", &labelW, &labelH);
    Blit(font, "OK", surface, button.x + (button.w - labelW) / 2, button.y + (button.h - labelH) / 2);
    SDL_UpdateWindowSurface(box);
}

// The box's lines, parts and place on the screen.
struct BoxPlan {
    BoxLayout layout;
    SDL_Point at{};         // client area's top left
    SDL_Window* ownerSdl = nullptr;  // null: no owner shown
    Borders ownerFrame;
};

BoxPlan PlanBox(TTF_Font* face, HWND owner, const std::string& text) {
    BoxPlan plan;
    SDL_Rect ownerArea{};
    bool overOwner = OwnerArea(owner, &plan.ownerSdl, &ownerArea, &plan.ownerFrame);
    int display = overOwner ? SDL_GetWindowDisplayIndex(plan.ownerSdl) : 0;
    SDL_Rect displayArea = DisplayArea(display < 0 ? 0 : display);
    MeasureText measure = [face](const std::string& line) {
        int w = 0, h = 0;
        if (line.empty() || TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    auto provided = [face](char32_t c) { return TTF_GlyphIsProvided32(face, c) != 0; };
    plan.layout = LayOutBox(ReplaceMissing(text, provided), TTF_FontLineSkip(face),
                            MaxTextWidth(displayArea.w), measure);
    plan.at = PlaceBox(plan.layout.width, plan.layout.height, overOwner ? &ownerArea : nullptr,
                       displayArea);
    return plan;
}

SDL_Window* OpenBoxWindow(const BoxPlan& plan, const std::string& caption) {
    // A window manager puts the frame where a new window asks to be; the box
    // will likely get a frame like its owner's, so that the client comes
    // where wanted at once (a move after would leave a trace on an owner that
    // does not repaint).
    SDL_Window* box = SDL_CreateWindow(caption.c_str(), plan.at.x - plan.ownerFrame.left,
                                       plan.at.y - plan.ownerFrame.top, plan.layout.width,
                                       plan.layout.height, SDL_WINDOW_HIDDEN);
    if (!box) return nullptr;
    if (plan.ownerSdl) SDL_SetWindowModalFor(box, plan.ownerSdl);
    SDL_ShowWindow(box);
    AwaitFrame(box);
    SDL_SetWindowPosition(box, plan.at.x, plan.at.y);
    SDL_RaiseWindow(box);
    // Where no window manager runs, nobody else gives the box the keyboard.
    if (IsX11Window(box) && !WindowManagerRuns(box)) SDL_SetWindowInputFocus(box);
    return box;
}

// The next event, waited for up to kEventWaitMs. Not with SDL's own wait:
// while it waits, SDL wakes itself with an event that a second X connection
// of its own sends to its newest window, the box. The box is destroyed as
// soon as OK is pressed, and a server that carries out the destruction before
// the wake-up answers it with an error, which ends the program.
bool NextEvent(SDL_Window* box, SDL_Event* event) {
    if (SDL_PollEvent(event)) return true;
    if (!WaitOnXConnection(box, kEventWaitMs)) SDL_Delay(kPollGapMs);
    return SDL_PollEvent(event) != 0;
}

// Until OK is pressed or a quit request comes (which is passed on).
void WaitForOk(SDL_Window* box, TTF_Font* face, const BoxLayout& layout, BoxDriver driver) {
    BoxInput input;
    input.windowId = SDL_GetWindowID(box);
    input.button = layout.button;
    const SDL_Rect& ok = layout.button;
    const RECT okButton{ok.x, ok.y, ok.x + ok.w, ok.y + ok.h};
    Draw(box, face, layout, false);
    for (;;) {
        if (driver) driver(box, okButton);
        SDL_Event event;
        if (!NextEvent(box, &event)) continue;
        switch (ReactToEvent(input, event)) {
        case BoxReaction::None: break;
        case BoxReaction::Redraw: Draw(box, face, layout, input.pressing); break;
        case BoxReaction::Ok: return;
        case BoxReaction::Quit: RequestQuit(); return;
        }
    }
}

}  // namespace

bool RunOwnMessageBox(HWND owner, const std::string& caption, const std::string& text,
                      BoxDriver driver) {
    FontHandle font = OpenBoxFont();
    if (!font) return false;
    // Whatever arrived before the box is the owner's, and stays queued for it.
    TranslatePendingSdlEvents();
    BoxPlan plan = PlanBox(font.get(), owner, text);
    SDL_Window* box = OpenBoxWindow(plan, caption);
    if (!box) return false;
    WaitForOk(box, font.get(), plan.layout, driver);
    SDL_DestroyWindow(box);
    return true;
}

}  // namespace win32
