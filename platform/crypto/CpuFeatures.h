#pragma once
// Which of the processor's cryptographic instructions the crypto primitives use, read once with
// cpuid. They pick their accelerated code from these at run time and keep a portable fallback; on
// processors other than x86 every answer is false.
//
// The environment variable QEL_CPU_FEATURES limits them, so that the portable paths can be run and
// measured on any processor: "none" uses none, a list of the words "sha" and "aes" (separated by
// commas) uses only those the processor also has, unset or empty uses all it has. Other words are
// ignored, with a warning naming them.
//
//   QEL_CPU_FEATURES=none ./build/bench/bench_launch      # the launch on portable SHA-1

#include <optional>
#include <string>
#include <string_view>

namespace qel::CpuFeatures {

// SHA-1/SHA-256 instructions (with the SSSE3 and SSE4.1 shuffles the SHA-1 code also uses).
bool shaExtensions();
// AESENC/AESDEC and friends (with the SSSE3 and SSE4.1 byte shuffles and blends).
bool aesNi();

// What is in use, as the words above ("sha,aes", "sha", "none"): for reports.
std::string inUse();

// The same limit as QEL_CPU_FEATURES from a text of its words, in place of the environment's, for
// tests and benchmarks that run both paths in one process; nullopt goes back to the environment's.
// Ciphers already made keep the engine they were made with. Main thread only.
void limitTo(std::optional<std::string_view> words);

}  // namespace qel::CpuFeatures
