// Draws the game's icon at the sizes a Linux desktop looks for, as hicolor theme PNGs:
//   make_icons OUT-DIR NAME      writes OUT-DIR/hicolor/<N>x<N>/apps/NAME.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/SdlLibraries.h"

// Draws the app icon afresh at each of eight sizes and saves each as a PNG in its own theme
// folder, stopping at the first one that cannot be written. The SDL libraries have to be started
// before any drawing or saving.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUT-DIR NAME\n");
        return 2;
    }
    if (std::string error; !sdl::StartLibraries(&error)) {
        std::fprintf(stderr, "make_icons: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path out = argv[1];
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        sdl::SpriteImage icon = sdl::ProceduralArt::DrawAppIcon(size);
        const std::filesystem::path dir =
            out / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / (std::string(argv[2]) + ".png")).string();
        // The surface uses the icon's pixel buffer without copying it, so the icon must stay alive
        // until the surface is freed. A row takes four bytes per pixel: 64 bytes at 16 pixels
        // wide.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height,
                                                                  32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        if (!saved) {
            std::fprintf(stderr, "make_icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
