// The engine's registries of enabled components on active objects: who is a member after each way a
// component or its object comes and goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/EngineHarness.h"

using qeltest::EngineHarness;
using Names = std::vector<std::string>;

namespace {

// The alias names the registry that this component joins. The two flags start at the opposite of
// what the tests expect, so a callback that did not run would fail the check too.
struct Tracked : qel::Component {
    using Registered = Tracked;
    // What the registry held when the callbacks came, to see that a member joins before its onEnable
    // and leaves before its onDisable.
    bool memberAtEnable = false, memberAtDisable = true;
    void onEnable() override { memberAtEnable = isMember(); }
    void onDisable() override { memberAtDisable = isMember(); }
    // Looks for this very component by address, so another one on an object of the same name does
    // not count.
    bool isMember() const {
        const auto& m = qel::engine().registered<Tracked>().members();
        return std::find(m.begin(), m.end(), this) != m.end();
    }
};
// Has no alias of its own: it inherits the one that names Tracked, so it lands in the same
// registry.
struct TrackedSubclass : Tracked {};
struct Untracked : qel::Component {};

// Sorted by name, so the tests compare who is in the registry and not the order in which it holds
// them.
Names members() {
    Names out;
    for (qel::Component* c : qel::engine().registered<Tracked>().members()) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

Tracked& tracked(const char* name, qel::GameObject* parent = nullptr) {
    return qel::engine().create(name, parent ? &parent->transform() : nullptr).addComponent<Tracked>();
}

}  // namespace

TEST(Registry, FollowsEnablingActivationParentsAndDestruction) {
    EngineHarness h;
    qel::GameObject& root = h.engine().create("root");
    Tracked& a = tracked("a", &root);
    Tracked& b = tracked("b", &root);
    Tracked& c = h.engine().create("c").addComponent<TrackedSubclass>();
    h.engine().create("plain").addComponent<Untracked>();
    Tracked& d = tracked("d");
    EXPECT_TRUE(a.memberAtEnable) << "joins before its onEnable";
    EXPECT_EQ(members(), (Names{"a", "b", "c", "d"})) << "a subclass joins its kind's registry";

    struct Case {
        const char* what;
        std::function<void()> act;
        Names expected;
    };
    // Holds no Tracked, so it stays out of the expected lists.
    qel::GameObject& parking = h.engine().create("parking");
    // The steps build on each other and must stay in this order. Disabling a under the inactive
    // root, for instance, keeps it out when root comes back, so that step yields b, c and d until
    // a is enabled again. No frame runs in between: outside a frame, destroy takes effect before
    // it returns.
    const Case cases[] = {
        {"a disabled", [&] { a.setEnabled(false); }, {"b", "c", "d"}},
        {"a enabled again", [&] { a.setEnabled(true); }, {"a", "b", "c", "d"}},
        {"the parent deactivated", [&] { root.setActive(false); }, {"c", "d"}},
        {"a disabled while its parent is inactive", [&] { a.setEnabled(false); }, {"c", "d"}},
        {"the parent active again", [&] { root.setActive(true); }, {"b", "c", "d"}},
        {"a enabled", [&] { a.setEnabled(true); }, {"a", "b", "c", "d"}},
        {"d moved under an inactive parent", [&] { parking.setActive(false), d.transform().setParent(&parking.transform()); },
         {"a", "b", "c"}},
        {"d moved back to the top", [&] { d.transform().setParent(nullptr); }, {"a", "b", "c", "d"}},
        {"b's component destroyed", [&] { h.engine().destroy(b); }, {"a", "c", "d"}},
        {"the parent destroyed with its children", [&] { h.engine().destroy(root); }, {"c", "d"}},
    };
    for (const Case& step : cases) {
        step.act();
        EXPECT_EQ(members(), step.expected) << step.what;
    }
    c.setEnabled(false);
    EXPECT_FALSE(c.memberAtDisable) << "leaves before its onDisable";
    // Puts c back among the members, as the check in the destroyer's frame expects both c and d.
    c.setEnabled(true);

    // An object destroyed in a frame stays a member until its destruction runs at the frame's end.
    struct Destroyer : qel::Component {
        qel::GameObject* victim = nullptr;
        Names seen;
        void update() override {
            if (!victim) return;
            // Inside a frame destroy only queues, so members() still lists d right after it.
            // Clearing victim keeps a later update from using a freed object.
            qel::engine().destroy(*victim);
            seen = members();
            victim = nullptr;
        }
    };
    auto& destroyer = h.engine().create("destroyer").addComponent<Destroyer>();
    destroyer.victim = &d.gameObject();
    h.frame();
    EXPECT_EQ(destroyer.seen, (Names{"c", "d"})) << "a queued destruction waits for the frame's end";
    EXPECT_EQ(members(), (Names{"c"}));

    h.newRun();
    EXPECT_TRUE(h.engine().registered<Tracked>().empty()) << "a new app run empties the registry";
}

TEST(Registry, DeferredBuildsJoinWhenTheyWakeAndSceneUnloadsLeave) {
    EngineHarness h;
    Names duringBuild;
    h.engine().scenes().registerScene(0, "Field", [&] {
        for (const char* n : {"x", "y", "z"}) tracked(n);
        // Taken while the builder still runs, before any of the three has woken.
        duringBuild = members();
    });
    h.engine().scenes().registerScene(1, "Other", [] { tracked("other"); });
    h.engine().scenes().loadScene(0);
    EXPECT_TRUE(duringBuild.empty()) << "a scene's components join as they wake, after its builder";
    EXPECT_EQ(members(), (Names{"x", "y", "z"}));
    h.engine().scenes().loadScene(1, qel::LoadSceneMode::Additive);
    // Despite its name the unload is done when the call returns, as no frame runs before the
    // check.
    h.engine().scenes().unloadSceneAsync(0);
    EXPECT_EQ(members(), (Names{"other"}));
    h.engine().scenes().loadScene(0);  // single: replaces the other
    EXPECT_EQ(members(), (Names{"x", "y", "z"}));
}

TEST(Registry, ManyMembersLeavingInAnyOrderLeaveTheRestIntact) {
    EngineHarness h;
    std::vector<Tracked*> all;
    for (int i = 0; i < 50; ++i) all.push_back(&tracked(("o" + std::to_string(i)).c_str()));
    // Every third from the middle outwards, then the first and the last.
    Names expected;
    for (int i = 0; i < 50; ++i) {
        // Takes out 0, 1, 4, 7 and so on up to 49 in rising order: 18 of the 50, which leaves 32.
        const bool leaves = i % 3 == 1 || i == 0 || i == 49;
        if (leaves) all[static_cast<std::size_t>(i)]->setEnabled(false);
        else expected.push_back("o" + std::to_string(i));
    }
    // Sorted as text to match members(), where o11 comes before o2.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(members(), expected);
    EXPECT_EQ(h.engine().registered<Tracked>().size(), expected.size());
}
