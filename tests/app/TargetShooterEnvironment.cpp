// The hosts of these tests run this repository's game, as qel-game does.

#include <gtest/gtest.h>

#include "app/TargetShooter.h"

namespace {

class TargetShooterEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app::useTargetShooter(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TargetShooterEnvironment);

}  // namespace
