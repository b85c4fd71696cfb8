/*
 * Starts the SDL font and image libraries and saves a renderer's picture as a PNG. Fonts are
 * required, while missing PNG loading only earns a warning.
 */
#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"

namespace sdl {

bool StartLibraries(std::string* error) {
    static bool fonts = false;
    static bool images = false;
    // Set only on success, so a failed font start is tried again on the next call; the image flag
    // is set either way, so its warning appears once.
    if (!fonts) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        fonts = true;
    }
    if (!images) {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            // Saving PNG files works without the loader plug-in; only loading would need it.
            engine::Log::Warning(std::string("[Window] SDL_image PNG support: ") + IMG_GetError());
        }
        images = true;
    }
    return true;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Log::Error("[Window] could not save the screenshot '" + path + "': " + SDL_GetError());
        return false;
    }
    // Must be the same format as the read below, which copies raw pixels into this surface row by
    // row using its pitch.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        engine::Log::Error("[Window] could not save the screenshot '" + path + "': " + SDL_GetError());
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels, surface->pitch) == 0;
    // The reason is copied before the surface is freed, as later SDL calls may replace it.
    std::string why = ok ? "" : SDL_GetError();
    if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
        ok = false;
        why = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    if (!ok) engine::Log::Error("[Window] could not save the screenshot '" + path + "': " + why);
    return ok;
}

}  // namespace sdl
