/*
 * Decides which processor extensions may be used: the bits CPUID reports, masked by a
 * comma-separated word list from the environment or from limitTo. The result lives in one atomic
 * that the query functions read, so a word can switch a feature off but never add one the
 * processor lacks.
 */
#include "platform/crypto/CpuFeatures.h"

#include <atomic>
#include <cstdlib>

#include "platform/engine/Log.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qel::CpuFeatures {
namespace {

constexpr unsigned kSha = 1, kAes = 2;

unsigned processor() {
    unsigned f = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    // Kept in their own variables because the second CPUID query overwrites c. Each feature also
    // requires SSSE3 and SSE4.1.
    const bool ssse3 = c & bit_SSSE3, sse41 = c & bit_SSE4_1;
    if (ssse3 && sse41 && (c & bit_AES)) f |= kAes;
    // Leaf 7 is read only if the processor reports having it.
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        if (ssse3 && sse41 && (b & bit_SHA)) f |= kSha;
    }
#endif
    return f;
}

// The features the words allow; unknown words are named in one warning.
unsigned allowed(std::string_view words) {
    unsigned f = 0;
    std::string unknown;
    bool any = false;
    while (!words.empty()) {
        const auto comma = words.find(',');
        std::string_view w = words.substr(0, comma);
        words = comma == std::string_view::npos ? std::string_view{} : words.substr(comma + 1);
        while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
        while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
        // Empty words are skipped, so "sha,,aes" reads as "sha,aes".
        if (w.empty()) continue;
        any = true;
        if (w == "sha") f |= kSha;
        else if (w == "aes") f |= kAes;
        else if (w != "none") unknown += (unknown.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    }
    if (!unknown.empty())
        Log::warning("QEL_CPU_FEATURES: ignoring " + unknown + " (the words are none, sha and aes)");
    // A list without words allows everything. Any word counts, even "none" or an unknown one, so a
    // list of only unknown words allows nothing.
    return any ? f : kSha | kAes;
}

unsigned fromEnvironment() {
    const char* words = std::getenv("QEL_CPU_FEATURES");
    return processor() & allowed(words ? words : "");
}

std::atomic<unsigned>& inEffect() {
    // The environment is read once, on first use; initialising a local static is thread-safe.
    static std::atomic<unsigned> f{fromEnvironment()};
    return f;
}

}  // namespace

// Relaxed order is enough, as the flags are one self-contained value that guards no other data.
bool shaExtensions() { return inEffect().load(std::memory_order_relaxed) & kSha; }
bool aesNi() { return inEffect().load(std::memory_order_relaxed) & kAes; }

std::string inUse() {
    const unsigned f = inEffect().load(std::memory_order_relaxed);
    if (f == 0) return "none";
    std::string out = (f & kSha) ? "sha" : "";
    if (f & kAes) out += out.empty() ? "aes" : ",aes";
    return out;
}

void limitTo(std::optional<std::string_view> words) {
    // Replaces the earlier limit instead of narrowing it; no value reads the environment again.
    inEffect() = words ? processor() & allowed(*words) : fromEnvironment();
}

}  // namespace qel::CpuFeatures
