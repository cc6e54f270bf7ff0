#include "platform/engine/ComponentArena.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QEL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_ARENA_ASAN 1
#endif
#endif
#ifdef QEL_ARENA_ASAN
#include <sanitizer/asan_interface.h>
// A freed block stays poisoned until it is handed out again, so a use after free is still caught.
#define QEL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QEL_POISON(p, n) ((void)(p), (void)(n))
#define QEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qel::detail {

namespace {

constexpr std::size_t kLine = 64;
// 16 and 32 bytes, then whole cache lines.
constexpr std::size_t kClasses = 2 + ComponentArena::kLargest / kLine;
// A size's first chunk holds this many blocks, each next one twice as many, up to kMostBlocks.
constexpr std::size_t kFirstBlocks = 32;
constexpr std::size_t kMostBlocks = 8192;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
    std::size_t chunkBlocks = kFirstBlocks;
};

struct FreeChunk {
    void operator()(char* chunk) const { ::operator delete(chunk, std::align_val_t{kLine}); }
};

struct Arena {
    std::array<SizeClass, kClasses> classes;
    std::vector<std::unique_ptr<char, FreeChunk>> chunks;  // each starts on a cache line
};

// Never destroyed: components may be freed by other statics' destructors at exit.
Arena& arena() {
    static Arena* a = new Arena;
    return *a;
}

// A block of 16 or 32 bytes lies within one cache line, a larger one starts a line: a component that
// straddled a line boundary it need not would cost the frame a second line (a seventh of the frame
// over a thousand 48-byte components).
std::size_t classOf(std::size_t size) {
    if (size <= 16) return 0;
    if (size <= 32) return 1;
    return 1 + (size + kLine - 1) / kLine;
}
std::size_t blockSizeOf(std::size_t k) { return k < 2 ? (k + 1) * 16 : (k - 1) * kLine; }

[[gnu::noinline]] void addChunk(SizeClass& c, std::size_t blockSize) {
    const std::size_t bytes = c.chunkBlocks * blockSize;
    arena().chunks.emplace_back(static_cast<char*>(::operator new(bytes, std::align_val_t{kLine})));
    c.next = arena().chunks.back().get();
    c.end = c.next + bytes;
    QEL_POISON(c.next, bytes);
    if (c.chunkBlocks < kMostBlocks) c.chunkBlocks *= 2;
}

}  // namespace

void* ComponentArena::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t k = classOf(size);
    const std::size_t blockSize = blockSizeOf(k);
    SizeClass& c = arena().classes[k];
    if (FreeBlock* b = c.free) {
        QEL_UNPOISON(b, blockSize);
        c.free = b->next;
        return b;
    }
    if (c.next == c.end) addChunk(c, blockSize);
    char* block = c.next;
    c.next += blockSize;
    QEL_UNPOISON(block, blockSize);
    return block;
}

void ComponentArena::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t k = classOf(size);
    SizeClass& c = arena().classes[k];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
    QEL_POISON(b, blockSizeOf(k));
}

}  // namespace qel::detail
