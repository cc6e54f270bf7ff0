/*
 * Loads a library when a symbol or its availability is first asked for, and keeps the last
 * failure's text for error().
 */
#include "platform/services/SharedLibrary.h"

#include <dlfcn.h>

namespace qel {

void SharedLibrary::open() {
    // A failed open also counts as done, so it is not tried again.
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            // The once_flag covers handle_; the lock is for error_, which error() may read
            // meanwhile.
            std::lock_guard lock(mutex_);
            error_ = why ? why : std::string("cannot open ") + soname_;
        }
    });
}

void* SharedLibrary::symbol(const char* name) {
    open();
    if (!handle_) return nullptr;
    void* address = ::dlsym(handle_, name);
    if (!address) {
        std::lock_guard lock(mutex_);
        error_ = std::string(soname_) + ": no symbol " + name;
    }
    return address;
}

bool SharedLibrary::available() {
    open();
    return handle_ != nullptr;
}

std::string SharedLibrary::error() {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace qel
