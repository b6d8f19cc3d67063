// Reading a script holds its events, not its text: a file of many megabytes
// of comments and blank lines is read with a small buffer. Measuring needs
// the program's own operator new, so this file replaces it for the whole
// test program; it measures only while a test here asks it to, on that
// test's thread.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "platform/script.h"
#include "support/zipfixture.h"

namespace {

// The size of a block as the C library keeps it.
std::size_t blockSize(void* p) {
#if defined(_WIN32)
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

thread_local bool measuring = false;
thread_local long long live = 0;  // bytes allocated less bytes freed since measuring began
thread_local long long peak = 0;

void note(void* p, bool allocated) {
    if (!measuring || !p) return;
    const auto n = static_cast<long long>(blockSize(p));
    live += allocated ? n : -n;
    if (live > peak) peak = live;
}
}  // namespace

// Not inlined, so the compiler does not take malloc and free here for a
// mismatch with the new-expressions they serve.
[[gnu::noinline]] void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    note(p, true);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    note(p, false);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    note(p, true);
    return p;
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

// The most bytes held at once while f ran, above what was held before.
template <typename F>
long long peakOf(F f) {
    live = peak = 0;
    measuring = true;
    f();
    measuring = false;
    return peak;
}

TEST(ScriptMemory, ReadingHoldsTheEventsNotTheText) {
    testsupport::TempDir dir;
    const auto path = (dir.Path() / "long.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        const std::string comment = "# " + std::string(60, 'c') + "\n\n";
        out << "0 down ArrowLeft\n";
        for (int i = 0; i < 128 * 1024; i++) out << comment;  // 8 MiB
        out << "5 up ArrowLeft  # the last line has no break";
    }
    std::expected<platform::Script, std::string> s;
    const long long held = peakOf([&] { s = platform::LoadScript(path); });
    ASSERT_TRUE(s) << s.error();
    ASSERT_EQ(s->Events.size(), 2u);
    EXPECT_EQ(s->Events[1].Update, 5);
    EXPECT_LT(held, 256 * 1024);
}

// Lines that straddle the pieces the file is read in read as they would whole.
TEST(ScriptMemory, LinesAcrossPiecesReadAsWhole) {
    testsupport::TempDir dir;
    const auto path = (dir.Path() / "pieces.txt").string();
    std::string text;
    for (int i = 0; text.size() < 300 * 1024; i++)
        text += std::to_string(i) + (i % 3 ? " down KeyZ" : "   up   KeyZ # note " + std::string(i % 97, '#')) + "\n";
    std::ofstream(path, std::ios::binary) << text;
    auto whole = platform::ParseScript(text);
    auto read = platform::LoadScript(path);
    ASSERT_TRUE(whole) << whole.error();
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->Events, whole->Events);

    std::ofstream(path, std::ios::binary) << "1 down KeyZ\n" << std::string(5000, ' ') << "2 up KeyZ\n";
    EXPECT_EQ(platform::LoadScript(path).error(), path + ": line 2: too long");
}

}  // namespace
