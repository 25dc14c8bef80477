#include <gtest/gtest.h>
#include "engine/Math.h"
TEST(Math, Placeholder) { EXPECT_EQ(engine::Vector3(1, 2, 3) + engine::Vector3(), engine::Vector3(1, 2, 3)); }
