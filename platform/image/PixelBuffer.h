#pragma once
// The pixel bytes of a texture: one heap block with the function that frees it, so a decoder's own
// output becomes a texture's storage without being copied into a second block.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qel {

class PixelBuffer {
public:
    PixelBuffer() = default;
    // size bytes of 0 (calloc: fresh pages stay untouched until written).
    explicit PixelBuffer(std::size_t size);
    // Takes block, which release(block) frees; a null block is an empty buffer.
    PixelBuffer(std::uint8_t* block, std::size_t size, void (*release)(void*));
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&&) noexcept = default;
    PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

    std::uint8_t* data() noexcept { return block_.get(); }
    const std::uint8_t* data() const noexcept { return block_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::uint8_t& operator[](std::size_t i) noexcept { return block_.get()[i]; }
    const std::uint8_t& operator[](std::size_t i) const noexcept { return block_.get()[i]; }

    bool operator==(const PixelBuffer& other) const noexcept;

private:
    std::unique_ptr<std::uint8_t, void (*)(void*)> block_{nullptr, nullptr};
    std::size_t size_ = 0;
};

}  // namespace qel
