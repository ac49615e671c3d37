/*
 * Compares vectors and colours within a tolerance, one component at a time, so a failure names
 * each component that is off and not just the whole value. The checks are non-fatal, and the
 * calling test carries on after a mismatch.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Math.h"

namespace Quornix::Testing {

// Component-wise closeness, with what was checked in the failure message.
inline void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance,
                       const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Alpha is compared as well, so colours that differ only in opacity do not match.
inline void ExpectNear(const Engine::Color& a, const Engine::Color& b, float tolerance,
                       const std::string& what) {
    EXPECT_NEAR(a.r, b.r, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.b, b.b, tolerance) << what;
    EXPECT_NEAR(a.a, b.a, tolerance) << what;
}

}  // namespace Quornix::Testing
