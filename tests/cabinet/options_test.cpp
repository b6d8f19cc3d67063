/*
 * Runs a table of argument lists through ParseOptions and compares the archives, in the order
 * given, and the two flags.
 */
#include "cabinet/options.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseOptions, ArgumentsToOptions) {
    using Strings = std::vector<std::string>;
    struct Case {
        Strings args;
        Strings archives;
        bool classic, plus;
    };
    // One dash or two set a flag, wherever it stands and however often. Case counts, and the empty
    // string and unknown dashed words are dropped instead of becoming archives.
    const Case cases[] = {
        {{}, {}, false, false},
        {{"--plus", "game.zip", "-classic"}, {"game.zip"}, true, true},
        {{"-plus"}, {}, false, true},
        {{"--classic", "b.zip", "a.zip", "--classic"}, {"b.zip", "a.zip"}, true, false},
        {{"-x", "--help", "", "-", "--", "--CLASSIC", "-Plus"}, {}, false, false},
        {{"dir/with space.zip", "r\xc3\xb6m.zip", "a-b.zip"},
         {"dir/with space.zip", "r\xc3\xb6m.zip", "a-b.zip"},
         false,
         false},
    };
    for (const auto& c : cases) {
        auto got = cabinet::ParseOptions(c.args);
        EXPECT_EQ(got.Archives, c.archives);
        EXPECT_EQ(got.Classic, c.classic);
        EXPECT_EQ(got.Plus, c.plus);
    }
}

}  // namespace
