#pragma once
// An outside shared library opened on first use instead of at process start, for the libraries that
// only some runs need (the window's, the real network's): a run that never calls them never loads them.

#include <mutex>
#include <string>

namespace qel {

class SharedLibrary {
public:
    // `soname` as the dynamic loader searches it ("libcurl.so.4"); nothing is opened yet.
    explicit SharedLibrary(const char* soname) : soname_(soname) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of `name`, opening the library on the first call; nullptr when the library or the
    // symbol is missing (error() says why). Safe from any thread. The library stays open to the end.
    void* symbol(const char* name);
    bool available();
    std::string error();

private:
    void open();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::mutex mutex_;
    std::string error_;
};

}  // namespace qel
