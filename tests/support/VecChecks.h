#pragma once

#include "scene/Vec3.h"

#include <gtest/gtest.h>

namespace orvalde {

// Each coordinate within the tolerance of the expected one.
inline void ExpectNear(Vec3f actual, Vec3f expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace orvalde
