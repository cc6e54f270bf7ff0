/*
 * Pairs each heap block with the function that frees it: blocks allocated here go back through
 * std::free, adopted ones through the function handed in.
 */
#include "platform/image/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace qel {

namespace {

std::uint8_t* allocate(std::size_t size, bool zero) {
    if (size == 0) return nullptr;
    void* p = zero ? std::calloc(size, 1) : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(p);
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t size) : block_(allocate(size, true), std::free), size_(size) {}

PixelBuffer::PixelBuffer(std::uint8_t* block, std::size_t size, void (*release)(void*))
    : block_(block, release), size_(block ? size : 0) {}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : block_(allocate(other.size_, false), std::free), size_(other.size_) {
    if (size_) std::memcpy(block_.get(), other.block_.get(), size_);
}

// The copy is complete before the old block is released, so a failed allocation throws and leaves
// this buffer as it was.
PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

bool PixelBuffer::operator==(const PixelBuffer& other) const noexcept {
    // Empty buffers may hold null, so memcmp is skipped for them.
    return size_ == other.size_ && (size_ == 0 || std::memcmp(block_.get(), other.block_.get(), size_) == 0);
}

}  // namespace qel
