#pragma once

struct SDL_Window;

/// Resizes the window through the window system itself, past SDL and its minimum size, as a window
/// system without a window manager allows. False when that cannot be done here (not X11, or built
/// without the X11 headers).
bool ShrinkBehindSdl(SDL_Window* window, int width, int height);
