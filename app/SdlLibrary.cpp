/*
 * Defines SDL functions under their own names, so that code calling them links without SDL, and
 * passes the calls on to the SDL2 library opened at run time. A forward looks up its target by
 * name on its first call, through one shared library object, and keeps the pointer in a
 * function-local static, so later calls cost little more than a null check. When the name cannot
 * be found, the forward returns a fixed fallback. SDL_GetError() is written out by hand because
 * its fallback is the library object's error text rather than a constant.
 */
#include "app/SdlLibrary.h"

#include <SDL.h>

#include <string>
#include <type_traits>

namespace app {

// One object serves the whole process, built by whichever call comes first. Construction of a
// function-local static is thread-safe, so two threads making their first SDL call together still
// share it.
qel::SharedLibrary& SdlLibrary::library() {
    static qel::SharedLibrary sdl("libSDL2-2.0.so.0");
    return sdl;
}

}  // namespace app

namespace {

// Fn is a function type, not a pointer, so the result is Fn*. The cast checks nothing: the type
// must be the true signature behind the name, which the callers here ensure by taking it with
// decltype from the declaration in SDL.h.
template <typename Fn>
Fn* real(const char* name) {
    return reinterpret_cast<Fn*>(app::SdlLibrary::library().symbol(name));
}

}  // namespace

// Only SDL_Init and SDL_GetError are reached without the library: the host stops when SDL_Init fails.
#define QEL_SDL_FORWARD(ret, name, params, args, fallback)                          \
    extern "C" ret SDLCALL name params {                                            \
        static auto* const fn = real<std::remove_pointer_t<decltype(&name)>>(#name); \
        if (!fn) return fallback;                                                    \
        return fn args;                                                              \
    }

extern "C" const char* SDLCALL SDL_GetError(void) {
    // A null result is kept as well, so a failed lookup is not tried again later in the run.
    static auto* const fn = real<decltype(SDL_GetError)>("SDL_GetError");
    if (fn) return fn();
    // The static string owns the text, so the returned pointer stays valid after the call, as
    // callers of SDL_GetError() expect. It holds the error as it stood when this line was first
    // reached.
    static const std::string why = app::SdlLibrary::library().error();
    return why.c_str();
}

// The last argument is what a caller gets without the library, and it reads as failure or as
// nothing to do: -1 where SDL reports errors as negative, 0 as the invalid audio device id, null
// for a pointer, 0 from SDL_PollEvent() for an empty queue. The frequency falls back to 1, so
// dividing counter ticks by it does not divide by zero. Void functions leave the argument empty,
// which turns the fallback into a plain return. The signature must agree with SDL.h, or the
// definition conflicts with the declaration there.
QEL_SDL_FORWARD(int, SDL_Init, (Uint32 flags), (flags), -1)
QEL_SDL_FORWARD(void, SDL_Quit, (void), (), )
QEL_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
QEL_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
QEL_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes),
                (device, iscapture, desired, obtained, allowed_changes), 0)
QEL_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), )
QEL_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )
QEL_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
QEL_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags), nullptr)
QEL_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), )
QEL_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), )
QEL_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect), -1)
QEL_SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                (window, index, flags), nullptr)
QEL_SDL_FORWARD(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), )
QEL_SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
QEL_SDL_FORWARD(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h), nullptr)
QEL_SDL_FORWARD(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), )
QEL_SDL_FORWARD(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch), -1)
QEL_SDL_FORWARD(int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha), -1)
QEL_SDL_FORWARD(int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode mode), (texture, mode), -1)
QEL_SDL_FORWARD(int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b),
                -1)
QEL_SDL_FORWARD(int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode mode), (texture, mode), -1)
QEL_SDL_FORWARD(int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode mode), (renderer, mode),
                -1)
QEL_SDL_FORWARD(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a), -1)
QEL_SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
QEL_SDL_FORWARD(int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
QEL_SDL_FORWARD(int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect), -1)
QEL_SDL_FORWARD(int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info), -1)
QEL_SDL_FORWARD(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), nullptr)
QEL_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
QEL_SDL_FORWARD(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
QEL_SDL_FORWARD(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int numrects),
                (window, rects, numrects), -1)
QEL_SDL_FORWARD(int, SDL_RenderCopyF,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst),
                (renderer, texture, src, dst), -1)
QEL_SDL_FORWARD(int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect), (renderer, rect), -1)
QEL_SDL_FORWARD(int, SDL_RenderFillRects, (SDL_Renderer * renderer, const SDL_Rect* rects, int count),
                (renderer, rects, count), -1)
QEL_SDL_FORWARD(int, SDL_RenderFillRectsF, (SDL_Renderer * renderer, const SDL_FRect* rects, int count),
                (renderer, rects, count), -1)
QEL_SDL_FORWARD(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), )
QEL_SDL_FORWARD(int, SDL_RenderReadPixels,
                (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
                (renderer, rect, format, pixels, pitch), -1)
QEL_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
QEL_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), (), 0)
QEL_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
QEL_SDL_FORWARD(int, SDL_RenderGeometry,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
                 const int* indices, int num_indices),
                (renderer, texture, vertices, num_vertices, indices, num_indices), -1)
QEL_SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int w, int h, int depth, Uint32 format),
                (flags, w, h, depth, format), nullptr)
QEL_SDL_FORWARD(void, SDL_FreeSurface, (SDL_Surface * surface), (surface), )
QEL_SDL_FORWARD(SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface), nullptr)
