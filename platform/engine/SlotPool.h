#pragma once
// Objects of one type made and ended in bulk (a scene's components' work, their scheduled calls), in
// blocks of their own and reused last freed first: objects made one after the other lie one after the
// other, whatever the rest of the heap looks like and whichever other objects share their size.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qel::detail {

template <class T, std::size_t Block = 256>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    // Every object must have been freed by then.
    ~SlotPool() = default;

    template <class... Args>
    T* make(Args&&... args) {
        if (!free_) {
            blocks_.push_back(std::make_unique<Slot[]>(Block));
            Slot* block = blocks_.back().get();
            // Threaded so that the block is handed out from its start.
            for (std::size_t i = Block; i-- > 0;) {
                block[i].nextFree = free_;
                free_ = &block[i];
            }
        }
        Slot* slot = free_;
        free_ = slot->nextFree;
        return new (&slot->value) T(std::forward<Args>(args)...);
    }

    void free(T* object) {
        object->~T();
        Slot* slot = reinterpret_cast<Slot*>(object);
        slot->nextFree = free_;
        free_ = slot;
    }

private:
    union Slot {
        Slot() {}
        ~Slot() {}
        T value;
        Slot* nextFree;
    };
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    Slot* free_ = nullptr;
};

}  // namespace qel::detail
