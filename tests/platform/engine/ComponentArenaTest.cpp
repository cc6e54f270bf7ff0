// Where components live: made together they lie together, a freed place is taken again, and the frame
// never confuses a new component with the destroyed one whose place it took.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;

namespace {

std::uintptr_t at(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

struct Counting : qel::Component {
    int updates = 0;
    void update() override { ++updates; }
};
static_assert(sizeof(Counting) > 32 && sizeof(Counting) <= 64, "one cache line's block");

struct Small : qel::Component {};  // the base alone: a 32-byte block

struct Large : qel::Component {
    char payload[2000] = {};
};

struct alignas(128) OverAligned : qel::Component {
    int value = 7;
};

// Destroys its victim during the walk, the frame the test asks.
struct Destroyer : qel::Component {
    qel::Component* victim = nullptr;
    void update() override {
        if (victim) qel::engine().destroy(*victim);
        victim = nullptr;
    }
};

}  // namespace

TEST(ComponentArena, ComponentsMadeTogetherLieTogetherOnePerBlock) {
    EngineHarness h;
    struct Case {
        const char* kind;
        std::size_t block;
        std::vector<const void*> (*make)(int n);
    };
    const Case cases[] = {
        {"one cache line", 64,
         [](int n) {
             std::vector<const void*> out;
             for (int i = 0; i < n; ++i) out.push_back(&qel::engine().create("c").addComponent<Counting>());
             return out;
         }},
        {"32 bytes", 32,
         [](int n) {
             std::vector<const void*> out;
             for (int i = 0; i < n; ++i) out.push_back(&qel::engine().create("s").addComponent<Small>());
             return out;
         }},
    };
    for (const Case& c : cases) {
        // Within a chunk (the first holds 32), each next block follows the last, whatever else was made between.
        const std::vector<const void*> made = c.make(8);
        int adjacent = 0;
        for (std::size_t i = 1; i < made.size(); ++i) adjacent += at(made[i]) == at(made[i - 1]) + c.block;
        EXPECT_GE(adjacent, 6) << c.kind;
        for (const void* p : made) EXPECT_EQ(at(p) % c.block, 0u) << c.kind << ": within one line";
    }
}

TEST(ComponentArena, AFreedPlaceIsTakenByTheNextOfItsSizeOnlyAndOddKindsComeFromTheHeap) {
    EngineHarness h;
    qel::GameObject& o = h.engine().create("o");
    Counting& first = o.addComponent<Counting>();
    const void* place = &first;
    h.engine().destroy(first);  // outside a frame: freed at once
    EXPECT_NE(static_cast<const void*>(&o.addComponent<Small>()), place) << "another size";
    EXPECT_EQ(static_cast<const void*>(&o.addComponent<Counting>()), place) << "last freed first";

    Large& large = o.addComponent<Large>();
    large.payload[1999] = 1;
    OverAligned& aligned = o.addComponent<OverAligned>();
    EXPECT_EQ(at(&aligned) % 128, 0u);
    EXPECT_EQ(aligned.value, 7);
    h.engine().destroy(o);
}

// The new component takes the destroyed one's place in memory: the frame's lists must hold it once,
// as the new one, and never call the old one's place twice.
TEST(ComponentArena, ANewComponentInADestroyedOnesPlaceIsWalkedOnceAFrame) {
    EngineHarness h;
    Destroyer& destroyer = h.engine().create("destroyer").addComponent<Destroyer>();
    Counting& old = h.engine().create("old").addComponent<Counting>();
    h.frame();
    EXPECT_EQ(old.updates, 1);

    destroyer.victim = &old;
    h.frame();  // destroyed during the walk, freed at the frame's end
    const void* place = &old;
    Counting& fresh = h.engine().create("fresh").addComponent<Counting>();
    ASSERT_EQ(static_cast<const void*>(&fresh), place);
    h.runFrames(3);
    EXPECT_EQ(fresh.updates, 3) << "started on the first frame, then once a frame";

    // Destroyed and remade within one frame's walk: the new one waits for its start.
    qel::Component* again = nullptr;
    struct Remaker : qel::Component {
        qel::Component** made = nullptr;
        qel::Component* victim = nullptr;
        void update() override {
            if (!victim) return;
            qel::engine().destroy(*victim);
            *made = &qel::engine().create("again").addComponent<Counting>();
            victim = nullptr;
        }
    };
    Remaker& remaker = h.engine().create("remaker").addComponent<Remaker>();
    h.frame();
    remaker.made = &again;
    remaker.victim = &fresh;
    h.frame();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(static_cast<const void*>(again), place) << "the destroyed one is freed only at the frame's end";
    h.runFrames(2);
    EXPECT_EQ(static_cast<Counting*>(again)->updates, 2);
}
