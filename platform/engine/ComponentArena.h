#pragma once
// Where components live: blocks of their own for each size (16 or 32 bytes, else whole cache lines, so
// that none straddles a line it need not), handed out in making order and reused last freed first. A
// scene's components of one kind made one after the other lie one after the other, so a frame over many
// of them reads memory in order instead of all over the heap. Component's own operator new and delete
// come here; sizes above kLargest go to the heap.

#include <cstddef>

namespace qel::detail {

class ComponentArena {
public:
    static constexpr std::size_t kLargest = 1024;

    static void* allocate(std::size_t size);
    // `size` as given to allocate (the deleting destructor passes the object's own).
    static void release(void* block, std::size_t size) noexcept;
};

}  // namespace qel::detail
