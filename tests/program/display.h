#pragma once
// Tests that open windows: each gets a virtual display of its own, which its
// child processes and SDL in the test itself find through DISPLAY. A missing
// Xvfb fails the test; nothing is skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program/xserver.h"

namespace programtest {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.Ready()) << display_.Error();
        ::setenv("DISPLAY", display_.Name().c_str(), 1);
    }

    VirtualDisplay display_;
};

}  // namespace programtest
