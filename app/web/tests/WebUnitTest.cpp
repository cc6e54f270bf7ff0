// The web tree's own pieces that no native test compiles, run under node (scripts/test): the
// compatibility <charconv> against what the standard library prints and reads, the mapping of the
// maker's addresses onto the page's origin, and the C library's gaps filled. Each table row is one case; a failure names its row.

#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/random.h>
#include <system_error>

#include "app/web/OriginMap.h"

namespace {

int failures = 0, passes = 0;

// Callers build the text of `what` before the call, so its expressions are evaluated for passing
// cases too and must be valid in both outcomes.
void check(bool ok, const std::string& what) {
    if (ok) {
        ++passes;
    } else {
        ++failures;
        std::printf("FAIL %s\n", what.c_str());
    }
}

// to_chars writes no terminating NUL, so the string is cut at the returned pointer. "error"
// matches no row's text, so a failed conversion shows up as a failed row.
template <typename T>
std::string shortest(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

void toChars() {
    // What libstdc++ and a complete libc++ print: the shorter of the plain and the exponent form.
    const struct { double v; const char* text; } doubles[] = {
        {0.1, "0.1"}, {100, "100"}, {1e20, "1e+20"}, {1e21, "1e+21"}, {123456789012.0, "123456789012"},
        {1e-7, "1e-07"}, {-0.0, "-0"}, {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.3, "0.3"}, {2.5, "2.5"}, {1234.5, "1234.5"},
    };
    // Comparing text rather than numbers tells -0 from 0 and fixes the choice of form: 100 stays
    // plain because "1e+02" is longer, while 1e20 would need 21 digits and so takes the exponent.
    for (const auto& c : doubles) check(shortest(c.v) == c.text, "to_chars(double " + std::string(c.text) + ") = " + shortest(c.v));
    // The float overload must find the shortest text that identifies a float. Widened to double
    // first, 0.1f would print as 0.10000000149011612.
    const struct { float v; const char* text; } floats[] = {{0.1f, "0.1"}, {0.07f, "0.07"}, {1e10f, "1e+10"}, {16.7f, "16.7"}};
    for (const auto& c : floats) check(shortest(c.v) == c.text, "to_chars(float " + std::string(c.text) + ") = " + shortest(c.v));
    char small[3];
    // "1234.5" needs six characters and the buffer has three.
    check(std::to_chars(small, small + sizeof small, 1234.5).ec == std::errc::value_too_large, "to_chars into too small a buffer");
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, 59.95, std::chars_format::fixed, 1);
    // Rounding to one decimal has to carry through both nines into the tens digit.
    check(std::string(buf, r.ptr) == "60.0", "to_chars(59.95, fixed, 1) = " + std::string(buf, r.ptr));
}

void fromChars() {
    // used: characters read, or -1 for invalid_argument, -2 for result_out_of_range (value untouched).
    const struct { const char* text; double value; int used; } rows[] = {
        {"1.5", 1.5, 3}, {"-0.25", -0.25, 5}, {"1e3", 1000, 3}, {".5", 0.5, 2}, {"5.", 5, 2},
        {"12px", 12, 2}, {"3e", 3, 1}, {"1.5e+2x", 150, 6}, {"0x10", 0, 1},
        {"  2", -7, -1}, {"+3", -7, -1}, {"abc", -7, -1}, {"-", -7, -1}, {"", -7, -1},
        {"1e400", -7, -2}, {"1e-400", -7, -2},
    };
    for (const auto& row : rows) {
        // -7 is the value the failing rows expect back, so a parser that writes its result despite
        // an error is caught.
        double v = -7;
        const auto r = std::from_chars(row.text, row.text + std::strlen(row.text), v);
        // On success the count shows where reading stopped: "3e" uses 1 character because an
        // exponent without digits is left unread, and "0x10" uses 1 because the x ends the number.
        const int used = r.ec == std::errc::invalid_argument ? -1 : r.ec == std::errc::result_out_of_range ? -2 : static_cast<int>(r.ptr - row.text);
        check(used == row.used && v == row.value, "from_chars(\"" + std::string(row.text) + "\") used " + std::to_string(used) + " value " + std::to_string(v));
    }
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range check must be
    // made for the target type.
    float f = -7;
    const char* big = "1e39";
    check(std::from_chars(big, big + 4, f).ec == std::errc::result_out_of_range && f == -7, "from_chars(float, 1e39) is out of range");
    // In fixed format the e is no part of the number: three characters are read and the value is
    // 1.5, not 1500.
    double fixed = 0;
    const char* e = "1.5e3";
    const auto r = std::from_chars(e, e + 5, fixed, std::chars_format::fixed);
    check(fixed == 1.5 && r.ptr == e + 3, "from_chars(fixed) stops before the exponent");
}

// The accepted rows show the mapping: scheme, port and fragment are dropped, the host is
// lowercased, and the path's case, its escapes and the query are kept. A null `mapped` means the
// address must be refused, as for dot segments, even when written %2E.
void originMap() {
    const app::OriginMap map("hosts");
    const struct { const char* url; const char* mapped; } rows[] = {
        {"https://ads.qelgames.example/QTS1/GlobalDetails.txt", "hosts/ads.qelgames.example/QTS1/GlobalDetails.txt"},
        {"HTTP://CDN.Example:8443/icons/a.png?v=2#top", "hosts/cdn.example/icons/a.png?v=2"},
        {"https://www.google.com", "hosts/www.google.com/"},
        {"https://host/a%20b.png", "hosts/host/a%20b.png"},
        {"https://host/x/../../index.html", nullptr},
        {"https://host/%2E%2e/index.html", nullptr},
        {"https://host/a/./b", nullptr},
        {"https://user@host/a", nullptr},
        {"https://[::1]/a", nullptr},
        {"https://../a", nullptr},
        {"https://host:port/a", nullptr},
        {"https://host/a\\..\\b", nullptr},
        {"ftp://host/a", nullptr},
        {"file:///etc/passwd", nullptr},
        {"https:///a", nullptr},
    };
    for (const auto& row : rows) {
        const std::optional<std::string> got = map.map(row.url);
        const bool ok = row.mapped ? got && *got == row.mapped : !got;
        check(ok, std::string("OriginMap(") + row.url + ") = " + got.value_or("nothing"));
    }
    // This base ends in a slash and the one above does not, yet both must give exactly one slash
    // before the host.
    check(app::OriginMap("https://127.0.0.1:8443/hosts/").map("https://a.example/b") == "https://127.0.0.1:8443/hosts/a.example/b",
          "OriginMap with a server's base");

    // ?hosts=: a folder beside the page or a server on the device itself, nothing else.
    const struct { const char* base; bool allowed; } bases[] = {
        {"hosts/", true}, {"mirror", true}, {"https://localhost:8443/", true}, {"http://127.0.0.1:9000", true},
        {"HTTPS://LocalHost/", true}, {"https://[::1]:8443/", true},
        {"https://evil.example/", false}, {"https://localhost.evil.example/", false}, {"https://127.0.0.1.evil.example/", false},
        {"https://localhost@evil.example/", false}, {"https://localhost:x/", false}, {"//evil.example/", false},
        {"/hosts/", false}, {"../hosts/", false}, {"javascript:alert(1)//", false}, {"data:text/plain,x", false}, {"", false},
    };
    for (const auto& row : bases)
        check(app::OriginMap::allowedBase(row.base) == row.allowed, std::string("OriginMap::allowedBase(") + row.base + ")");
}

// A bare holder of the coroutine handle with no destructor: whoever receives a Task must destroy
// the frame through `h`, once.
struct Task {
    struct promise_type {
        int* out = nullptr;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Suspending here keeps the body from running until the first resume, which the first
        // check in coroutines() relies on.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive after the body finishes, so done() can still
        // be asked; the frame is then freed only by destroy().
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};

// The frame keeps a reference to `counter`, so the caller's variable must outlive the last resume.
Task steps(int& counter) {
    ++counter;
    co_await std::suspend_always{};
    ++counter;
}

void coroutines() {
    int counter = 0;
    Task t = steps(counter);
    check(counter == 0, "a routine starts suspended");
    // Runs the body up to its co_await, taking the counter from 0 to 1; the second resume takes it
    // to 2 and stops at the final suspension.
    t.h.resume();
    check(counter == 1 && !t.h.done(), "it stops at its wait");
    t.h.resume();
    check(counter == 2 && t.h.done(), "and ends after it");
    t.h.destroy();
}

void randomBytes() {
    // More than one call of the browser's generator fills, all of it written.
    unsigned char buf[600] = {};
    check(getrandom(buf, sizeof buf, 0) == static_cast<ssize_t>(sizeof buf), "getrandom fills 600 bytes");
    int zeros = 0;
    for (unsigned char b : buf) zeros += b == 0;
    // Among 600 random bytes about 600 / 256, or 2.3, are zero by chance, so 20 leaves ample room.
    // A generator that filled only the first 512 bytes would leave 88 zeros and fail.
    check(zeros < 20, "getrandom's bytes are not left zero (" + std::to_string(zeros) + " zeros)");
}

}  // namespace

int main() {
    toChars();
    fromChars();
    originMap();
    coroutines();
    randomBytes();
    std::printf("web unit tests: %d passed, %d failed\n", passes, failures);
    // A failed check does not stop the run, so all groups report before the exit status tells the
    // calling script the outcome.
    return failures ? 1 : 0;
}
