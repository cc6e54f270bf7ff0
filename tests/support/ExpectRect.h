#pragma once
// A rectangle where a test wants it, to a thousandth of a pixel in each of its four numbers.

#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace qeltest {

inline void expectRect(qel::Rect got, qel::Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

}  // namespace qeltest
