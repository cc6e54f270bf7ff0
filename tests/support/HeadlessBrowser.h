#pragma once
// Headless Chromium for tests that look at a page as a person would: finds the browser and takes a
// screenshot of a local file in a fresh profile, as a child process with a deadline.

#include <chrono>
#include <string>

namespace qeltest {

class HeadlessBrowser {
public:
    // The program named by $QEL_CHROMIUM when set (kept even when it is missing, so a wrong setting
    // fails the test instead of skipping it), else `chromium` on PATH; empty when there is neither.
    static std::string find();

    explicit HeadlessBrowser(std::string program, std::chrono::seconds deadline = std::chrono::seconds(60))
        : program_(std::move(program)), deadline_(deadline) {}

    // Opens the local file `page` in a width x height window and writes what the window shows as a PNG
    // to `png`. False when the browser cannot be started, runs past the deadline (it is killed), exits
    // with an error or writes no file; *error then says which, with the end of the browser's output.
    bool screenshot(const std::string& page, const std::string& png, int width, int height, std::string* error) const;

private:
    std::string program_;
    std::chrono::seconds deadline_;
};

}  // namespace qeltest
