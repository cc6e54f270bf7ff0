#pragma once
// SDL2, opened when the window host starts rather than at process start, so that a headless run never
// loads it (with the display, sound and input libraries behind it). SdlLibrary.cpp defines the SDL
// functions the desktop host and its renderer call as forwards into the library opened at run time;
// when it cannot be opened, SDL_Init fails and SDL_GetError says why, and the host runs headless. An
// SDL function the window code starts to call needs its line there (the link says which is missing).

#include "platform/services/SharedLibrary.h"

namespace app {

class SdlLibrary {
public:
    static qel::SharedLibrary& library();
};

}  // namespace app
