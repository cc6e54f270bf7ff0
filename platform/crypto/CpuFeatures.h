#pragma once
// Which of the processor's cryptographic instructions this machine runs, read once with cpuid. The
// crypto primitives pick their accelerated code from these at run time and keep a portable fallback;
// on processors other than x86 every answer is false.

namespace qel::CpuFeatures {

// SHA-1/SHA-256 instructions (with the SSSE3 and SSE4.1 shuffles the SHA-1 code also uses).
bool shaExtensions();
// AESENC/AESDEC and friends (with the SSSE3 and SSE4.1 byte shuffles and blends).
bool aesNi();

}  // namespace qel::CpuFeatures
