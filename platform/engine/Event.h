#pragma once
// An event with added and removed handlers. Handlers may add or remove handlers while it is raised;
// a handler removed during a raise is not called afterwards, one added is called from the next raise.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace qel {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // `owner` lets a component remove all its handlers at once with removeOwner().
    int add(Handler handler, const void* owner = nullptr) {
        entries_.push_back(std::make_shared<Entry>(Entry{nextId_, owner, std::move(handler), true}));
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const auto& e) {
            if (e->id != id) return false;
            e->live = false;
            return true;
        });
    }
    void removeOwner(const void* owner) {
        std::erase_if(entries_, [owner](const auto& e) {
            if (e->owner != owner) return false;
            e->live = false;
            return true;
        });
    }
    void clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->live) e->handler(args...);
        }
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        int id;
        const void* owner;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace qel
