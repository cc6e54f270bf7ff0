// The per-placement network-order store.

#include <gtest/gtest.h>

#include "sdk/NativeInsterAdOrder.h"

using QelAdSdk::ADNetwork;
using QelAdSdk::NativeInsterAdOrder;

namespace {

// The mediation manager's lookup: the first entry in insertion order with this placement and position.
std::string nameAt(const NativeInsterAdOrder& store, int placement, int position) {
    // Because the first match wins, a stale entry left in front of a new one with the same
    // placement and position would hide it. That is why replaceOrder has to remove the old entries
    // before it appends.
    for (const ADNetwork& e : store.idnetowrk.adnetwork)
        if (e.mp_id == placement && e.netowrk_adorder == position) return e.network_adname;
    return "no_namefound";
}

TEST(NativeInsterAdOrder, ReplacingAPlacementLeavesTheOthersInPlace) {
    NativeInsterAdOrder store;
    // Nine placements with two names each make 18 entries. Replacing placement 0 with a single
    // name leaves the 16 others in their order and puts one new entry behind them.
    for (int id = 0; id < 9; ++id) store.replaceOrder(id, "fb,admob");
    std::vector<std::tuple<int, std::string, int>> others;
    for (const ADNetwork& e : store.idnetowrk.adnetwork)
        if (e.mp_id != 0) others.emplace_back(e.mp_id, e.network_adname, e.netowrk_adorder);

    store.replaceOrder(0, "unityad");
    std::vector<std::tuple<int, std::string, int>> after;
    for (const ADNetwork& e : store.idnetowrk.adnetwork)
        if (e.mp_id != 0) after.emplace_back(e.mp_id, e.network_adname, e.netowrk_adorder);
    EXPECT_EQ(after, others);
    EXPECT_EQ(store.idnetowrk.adnetwork.back().mp_id, 0) << "the new entries go to the end";
    EXPECT_EQ(nameAt(store, 0, 0), "unityad");
    EXPECT_EQ(nameAt(store, 0, 1), "no_namefound");
}

TEST(NativeInsterAdOrder, AdjacentAndScatteredEntriesOfThePlacementAreAllRemoved) {
    NativeInsterAdOrder store;
    // The first two entries are neighbours, so a removal loop that steps on after erasing would
    // skip the second one. The entry behind placement 1 checks that removal does not stop at the
    // first run.
    store.addata(3, "a", 0);
    store.addata(3, "b", 1);
    store.addata(1, "x", 0);
    store.addata(3, "c", 2);
    store.replaceOrder(3, "admob,fb,applovin,unity");
    // One entry of placement 1 remains and four new ones are added, which makes five.
    ASSERT_EQ(store.idnetowrk.adnetwork.size(), 5u);
    EXPECT_EQ(nameAt(store, 1, 0), "x");
    EXPECT_EQ(nameAt(store, 3, 3), "unity");
    EXPECT_EQ(nameAt(store, 3, 4), "no_namefound");
    EXPECT_EQ(nameAt(store, 7, 0), "no_namefound");
}

// A text with n commas gives n + 1 names, so ",," yields three empty ones and an empty text yields
// one. Spaces are kept, so " fb" is a different name from "fb".
TEST(NativeInsterAdOrder, OrderTextsSplitAtEveryComma) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {{"", {""}},
                          {"fb", {"fb"}},
                          {"admob, fb", {"admob", " fb"}},
                          {",,", {"", "", ""}},
                          {"fb,,admob,", {"fb", "", "admob", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NativeInsterAdOrder store;
        store.replaceOrder(5, c.text);
        std::vector<std::string> tokens;
        // The loop ends at the lookup's "no_namefound" text and not at an empty name, since empty
        // names are valid entries here and take up a position.
        for (int k = 0; nameAt(store, 5, k) != "no_namefound"; ++k) tokens.push_back(nameAt(store, 5, k));
        EXPECT_EQ(tokens, c.tokens);
    }
}

}  // namespace
