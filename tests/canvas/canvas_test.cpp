#include <gtest/gtest.h>

#include "canvas/canvas.h"

namespace {

// Whole is the one gate every drawing routine passes before writing through
// At, so a buffer one byte short must fail it.
TEST(Canvas, WholeOnlyWhenTheBufferHoldsEveryPixel) {
    struct Case {
        int w, h;
        size_t bytes;
        bool whole;
    };
    const Case cases[] = {
        {3, 2, 24, true},  {3, 2, 23, false}, {3, 2, 28, true},  {0, 2, 0, false},
        {3, 0, 0, false},  {-1, 2, 0, false}, {3, -2, 24, false}, {1, 1, 4, true},
    };
    for (const Case& k : cases) {
        canvas::Canvas c;
        c.W = k.w;
        c.H = k.h;
        c.Pix.resize(k.bytes);
        EXPECT_EQ(c.Whole(), k.whole) << k.w << "x" << k.h << " with " << k.bytes << " bytes";
    }
}

}  // namespace
