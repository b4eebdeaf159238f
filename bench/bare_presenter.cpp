// The yardstick of bench/window_playing.sh: the least an SDL2 program does
// to show a drawing as it grows. It opens a window of the size it is given,
// and 25 times a second draws a few more pixels into a 640x350 picture,
// uploads the whole of it to a streaming texture, fits that smoothly to the
// window and presents it, waiting in between for its next frame or an
// event, using no CPU.
//
//   bare_presenter WIDTH HEIGHT SECONDS

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 350;
constexpr Uint32 FrameMs = 40;  // 25 frames a second
constexpr int PixelsPerFrame = 100;

int Argument(char** argv, int index, int fallback) {
    const int value = std::atoi(argv[index]);
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        SDL_Log("usage: bare_presenter WIDTH HEIGHT SECONDS");
        return 2;
    }
    const int width = Argument(argv, 1, PictureWidth);
    const int height = Argument(argv, 2, PictureHeight);
    const Uint32 run_ms = static_cast<Uint32>(Argument(argv, 3, 1)) * 1000U;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_presenter", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                                   SDL_TEXTUREACCESS_STREAMING,
                                                                   PictureWidth, PictureHeight)
                                               : nullptr;
    if (texture == nullptr) {
        return 1;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(PictureWidth) * PictureHeight,
                                       0xFF000000U);
    std::size_t drawn = 0;
    const Uint32 start = SDL_GetTicks();
    for (Uint32 next = start; SDL_GetTicks() - start < run_ms; next += FrameMs) {
        for (int i = 0; i < PixelsPerFrame; ++i, ++drawn) {
            picture[(drawn * 7919U) % picture.size()] = 0xFFFFFFFFU;
        }
        SDL_UpdateTexture(texture, nullptr, picture.data(),
                          PictureWidth * static_cast<int>(sizeof(std::uint32_t)));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        for (Uint32 now = SDL_GetTicks(); now - next < FrameMs; now = SDL_GetTicks()) {
            if (SDL_WaitEventTimeout(&event, static_cast<int>(FrameMs - (now - next))) != 0 &&
                event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
