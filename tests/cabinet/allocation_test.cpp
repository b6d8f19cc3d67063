// Once running, an update allocates nothing but the sample buffer the board
// hands over, and a draw nothing at all. Counting needs the program's own
// operator new, so this file replaces it for the whole test program; it
// counts only while a test here asks it to, on that test's thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "rig.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

// Not inlined, so the compiler does not take malloc and free here for a
// mismatch with the new-expressions they serve.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The library's temporary buffers (std::stable_sort's) come from the nothrow
// form and go back through the plain delete above, so it must be malloc too:
// under AddressSanitizer the two would otherwise come from different heaps.
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using platform::Button;
using platform::Key;

// Allocations made by f.
template <typename F>
long allocationsOf(F f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

TEST(CabinetMemory, UpdatesAllocateOnlyTheDrainedSamplesAndDrawsNothing) {
    for (bool classic : {false, true}) {
        cabtest::Rig r(classic, false, cabtest::BusyROMs());
        r.win.SetSize(1152, 648);
        r.win.Hold(Key::ArrowLeft);
        r.win.Hold(Key::KeyZ);
        r.win.HoldButton(0, Button::South);
        ASSERT_TRUE(r.Step(3).IsOk());  // the texture is made and the input lists have their room

        constexpr int updates = 600;  // ten seconds
        EXPECT_LE(allocationsOf([&] { ASSERT_TRUE(r.Step(updates).IsOk()); }), updates)
            << (classic ? "classic" : "landscape");

        platform::headless::Screen s;
        s.Begin(1152, 648, false);
        r.cab->Draw(s);
        EXPECT_EQ(allocationsOf([&] {
                      for (int i = 0; i < 10; ++i) {
                          s.Begin(1152, 648, false);
                          r.cab->Draw(s);
                      }
                  }),
                  0)
            << (classic ? "classic" : "landscape");
    }
}

}  // namespace
