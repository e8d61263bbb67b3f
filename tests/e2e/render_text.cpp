// Renders a UTF-8 text with SDL2_ttf in black on white, as a message box
// draws its lines, for the end-to-end tests to compare a screenshot with.
// Usage: e2e_render_text <font file> <point size> <text> <out.bmp>
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <font file> <point size> <text> <out.bmp>\n", argv[0]);
        return 2;
    }
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(argv[1], std::atoi(argv[2]));
    if (!font) {
        std::fprintf(stderr, "%s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* ink = TTF_RenderUTF8_Blended(font, argv[3], SDL_Color{0, 0, 0, 255});
    if (!ink) return 1;
    SDL_Surface* paper = SDL_CreateRGBSurfaceWithFormat(0, ink->w, ink->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!paper) return 1;
    SDL_FillRect(paper, nullptr, SDL_MapRGB(paper->format, 255, 255, 255));
    SDL_BlitSurface(ink, nullptr, paper, nullptr);
    int saved = SDL_SaveBMP(paper, argv[4]);
    SDL_FreeSurface(paper);
    SDL_FreeSurface(ink);
    TTF_CloseFont(font);
    TTF_Quit();
    return saved == 0 ? 0 : 1;
}
