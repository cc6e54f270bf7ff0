// <sys/random.h> for the distribution's Emscripten, whose own copy declares getentropy without the
// types it names and no getrandom: both, over the browser's cryptographic generator (LibcGaps.cpp
// defines getrandom). Only the web build puts this folder on its include path.
#pragma once

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GRND_NONBLOCK 0x0001
#define GRND_RANDOM 0x0002

int getentropy(void* buffer, size_t length);
ssize_t getrandom(void* buffer, size_t length, unsigned flags);

#ifdef __cplusplus
}
#endif
