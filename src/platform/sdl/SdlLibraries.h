#pragma once
#include <string>

struct SDL_Renderer;

namespace sdl {

/// Starts the SDL add-on libraries (fonts, PNG) once per process; safe to call again. Answers false,
/// with the reason, when one cannot start.
bool StartLibraries(std::string* error = nullptr);

/// Writes what `renderer` has drawn so far (its current target, before presenting) to a PNG file.
/// False, logged, when it can't.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace sdl
