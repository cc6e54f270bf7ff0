#pragma once
// The enabled components of one kind on active objects, kept by the engine as they are enabled and
// disabled, so that a system visits its members without a scan of every object. A component joins just
// before its onEnable and leaves just before its onDisable (deactivation of the object or a parent,
// destruction, disabling); a new app run empties every registry. A kind opts in by naming itself,
// `using Registered = Collider;`, and its subclasses join the same registry. The order of the members
// is not their creation order (a leaving member's place is taken by the last one).
//
//   for (qel::Component* c : qel::engine().registered<qel::Collider>().members()) ...

#include <cstdint>
#include <vector>

namespace qel {

class Component;

class ComponentRegistry {
public:
    const std::vector<Component*>& members() const { return members_; }
    bool empty() const { return members_.empty(); }
    std::size_t size() const { return members_.size(); }

    // The registry number of a kind, the same for the whole process; 0 is no registry.
    template <class Kind>
    static std::uint16_t idOf() {
        static const std::uint16_t id = nextId();
        return id;
    }

private:
    friend class Engine;
    // The member's place.
    std::uint32_t add(Component& c);
    // The member that took the freed place, or null when it was the last.
    Component* remove(std::uint32_t place);
    void clear();
    static std::uint16_t nextId();

    std::vector<Component*> members_;
};

}  // namespace qel
