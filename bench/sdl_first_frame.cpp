// The least an SDL program pays to put a first frame on screen: SDL's video start-up with
// the kit's hints, a hidden window where pictavo's main window goes, its surface filled
// with one colour and presented once it is shown. feh_compare.sh times it like the programs
// it compares, as the floor below which no program on the kit's SDL backend can start.
// Usage: sdl-first-frame RRGGBB   (runs until it is ended)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RRGGBB\n", argv[0]);
        return 2;
    }
    const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl-first-frame", 50, 50, 701, 701,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, Uint8(colour >> 16), Uint8(colour >> 8),
                            Uint8(colour)));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
