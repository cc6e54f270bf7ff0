/*
 * Checks a small memo that maps the exact bytes of a file to a decoded value. It keeps nothing
 * until it is switched on, and it is bounded both in entries and in file size. One memo goes
 * through the whole sequence, so each step builds on what the earlier ones left in it.
 */
#include "platform/image/DecodeMemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two entries, files of up to four bytes.
using SmallMemo = DecodeMemo<std::string, 2, 4>;

TEST(DecodeMemoTest, KeepsByExactBytesWithinItsBoundsAndForgetsWhenOff) {
    SmallMemo memo;
    // With a limit of four bytes, b just fits and big is one byte over.
    const Bytes a{1, 2, 3}, prefix{1, 2}, b{4, 5, 6, 7}, big{1, 2, 3, 4, 5}, c{9};
    memo.keep(a, "a");
    EXPECT_EQ(memo.find(a), nullptr) << "nothing is kept while off";

    memo.setOn(true);
    memo.keep(a, "a");
    memo.keep(big, "big");
    ASSERT_NE(memo.find(a), nullptr);
    EXPECT_EQ(*memo.find(a), "a");
    EXPECT_EQ(memo.find(prefix), nullptr) << "a prefix of a kept file is another file";
    EXPECT_EQ(memo.find(big), nullptr) << "a file above the size bound is not kept";
    EXPECT_EQ(memo.find(a, [](const std::string& v) { return v != "a"; }), nullptr) << "the caller's match decides";

    memo.keep(b, "b");
    memo.keep(c, "c");  // full: starts over with this one
    EXPECT_EQ(memo.find(a), nullptr);
    EXPECT_EQ(memo.find(b), nullptr);
    ASSERT_NE(memo.find(c), nullptr);

    memo.setOn(false);
    memo.setOn(true);
    EXPECT_EQ(memo.find(c), nullptr) << "turning it off forgets";
}

}  // namespace
}  // namespace qel
