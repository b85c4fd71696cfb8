/*
 * Resizes an SDL window with Xlib calls on its own X11 handle and waits until the server has
 * processed them; without TAVRIN_TEST_X11 it only returns false.
 */
#include "e2e/window/ShrinkWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool ShrinkBehindSdl(SDL_Window* window, int width, int height) {
#if TAVRIN_TEST_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XResizeWindow(info.info.x11.display, info.info.x11.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(info.info.x11.display, False);
    return true;
#else
    (void)window, (void)width, (void)height;
    return false;
#endif
}
