/*
 * Feeds argument lists, without a program name, to ParseRunOptions and checks the options or the
 * exact error text that comes back. A result holds one or the other, so each test asserts which it
 * is before reading from it. The lists are read from left to right: an option that takes a value
 * swallows the next argument whatever it looks like, and the first help or version option stops
 * the reading.
 */
#include "cmd/torvik/run_options.h"

#include <gtest/gtest.h>

namespace {

using torvik::ParseRunOptions;

TEST(RunOptions, HeadlessValuesAreNeverArchivePaths) {
    // -classic stands right after --wav, so it is taken as a file name, while -plus follows an
    // archive and still counts as an option. Options and archives may come in any order.
    auto o = ParseRunOptions({"--headless", "--frames", "600", "--png", "out.png", "--wav", "-classic",
                              "--ram", "ram.bin", "--input", "keys.txt", "game.zip", "-plus"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_TRUE(o->Headless);
    EXPECT_EQ(o->Frames, 600);
    EXPECT_EQ(o->PNG, "out.png");
    EXPECT_EQ(o->WAV, "-classic") << "the value after --wav is its file, whatever it looks like";
    EXPECT_EQ(o->RAM, "ram.bin");
    EXPECT_EQ(o->Input, "keys.txt");
    EXPECT_EQ(o->Cabinet.Archives, std::vector<std::string>{"game.zip"});
    // Still false, which shows that the -classic after --wav was used up as a value and not read a
    // second time as an option.
    EXPECT_FALSE(o->Cabinet.Classic);
    EXPECT_TRUE(o->Cabinet.Plus);
}

TEST(RunOptions, WithoutModesTheCabinetRulesHold) {
    // One dash or two both work for the cabinet's options. The empty argument is dropped without
    // an error, and ./-x.zip is an archive because it does not begin with a dash.
    auto o = ParseRunOptions({"--plus", "game.zip", "-classic", "", "./-x.zip"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_FALSE(o->Headless);
    EXPECT_FALSE(o->CheckROMs);
    EXPECT_EQ(o->Cabinet.Archives, (std::vector<std::string>{"game.zip", "./-x.zip"}));
    EXPECT_TRUE(o->Cabinet.Classic);
    EXPECT_TRUE(o->Cabinet.Plus);
}

TEST(RunOptions, AfterTwoDashesEveryArgumentIsAnArchive) {
    // Only the first -- is a separator; the second one lands in the archive list like any other
    // name. The empty argument is dropped here too, so five archives remain.
    auto o = ParseRunOptions({"-plus", "a.zip", "--", "-classic", "", "--help", "--", "-x.zip"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->Cabinet.Archives, (std::vector<std::string>{"a.zip", "-classic", "--help", "--", "-x.zip"}));
    EXPECT_FALSE(o->Cabinet.Classic);
    EXPECT_TRUE(o->Cabinet.Plus);
    EXPECT_FALSE(o->Help);
}

TEST(RunOptions, HelpAndVersionEndTheReading) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    };
    // What follows the deciding option is not looked at: --bogus and a --frames without its number
    // would otherwise be errors. In the last case --headless lacks --frames, but --version ends
    // the reading before that rule is applied.
    const Case cases[] = {
        {{"--help"}, true, false},
        {{"-h", "--version"}, true, false},
        {{"--version", "--bogus", "--frames"}, false, true},
        {{"--demo", "--headless", "--version"}, false, true},
    };
    for (const Case& c : cases) {
        auto o = ParseRunOptions(c.args);
        ASSERT_TRUE(o) << o.error();
        EXPECT_EQ(o->Help, c.help) << c.args[0];
        EXPECT_EQ(o->Version, c.version) << c.args[0];
    }
    // A value is never an option: this --help is the recording's file name.
    auto o = ParseRunOptions({"--record", "--help"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_FALSE(o->Help);
    EXPECT_EQ(o->Record, "--help");
}

TEST(RunOptions, ModesAndStateFiles) {
    auto o = ParseRunOptions({"--demo", "--headless", "--frames", "1", "--load-state", "a.state",
                              "--save-state", "b.state", "--record", "r.txt"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_TRUE(o->Demo);
    EXPECT_EQ(o->LoadState, "a.state");
    EXPECT_EQ(o->SaveState, "b.state");
    EXPECT_EQ(o->Record, "r.txt");
    // A replay is accepted without --headless, unlike --frames and --png, which are refused
    // without it.
    auto w = ParseRunOptions({"--replay", "r.txt", "--check-roms"});
    ASSERT_TRUE(w) << w.error();
    EXPECT_EQ(w->Replay, "r.txt");
    EXPECT_TRUE(w->CheckROMs);
}

TEST(RunOptions, MissingOrBadValuesAreErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The frame count must be a whole number from 1 up with nothing after it, so 12x fails as ten
    // does. The twenty nines are beyond even 64 bits and must give the same message instead of
    // wrapping round. An empty file name counts as a missing one. With -x before --help the
    // unknown option is met first, so the error wins.
    const Case cases[] = {
        {{"--headless"}, "--headless needs --frames N"},
        {{"--headless", "--frames"}, "--frames needs a number"},
        {{"--headless", "--frames", "ten"},
         "--frames needs a whole number of updates of 1 or more, not \"ten\""},
        {{"--headless", "--frames", "0"}, "--frames needs a whole number of updates of 1 or more, not \"0\""},
        {{"--headless", "--frames", "-5"},
         "--frames needs a whole number of updates of 1 or more, not \"-5\""},
        {{"--headless", "--frames", "12x"},
         "--frames needs a whole number of updates of 1 or more, not \"12x\""},
        {{"--headless", "--frames", "99999999999999999999"},
         "--frames needs a whole number of updates of 1 or more, not \"99999999999999999999\""},
        {{"--headless", "--frames", "5", "--png"}, "--png needs a file name"},
        {{"--headless", "--frames", "5", "--wav", ""}, "--wav needs a file name"},
        {{"--png", "a.png"}, "--png needs --headless"},
        {{"--frames", "5"}, "--frames needs --headless"},
        {{"--headless", "--frames", "5", "--input", "a", "--replay", "b"},
         "--replay and --input cannot be used together"},
        {{"--dmeo"}, "unknown option --dmeo (see torvik --help)"},
        {{"game.zip", "-x", "--help"}, "unknown option -x (see torvik --help)"},
        {{"--CLASSIC"}, "unknown option --CLASSIC (see torvik --help)"},
        {{"-"}, "unknown option - (see torvik --help)"},
        {{"-help"}, "unknown option -help (see torvik --help)"},
    };
    for (const Case& c : cases) {
        auto o = ParseRunOptions(c.args);
        // Stops the test if the parse succeeded, since there would be no error text to read on the
        // next line.
        ASSERT_FALSE(o) << c.error;
        EXPECT_EQ(o.error(), c.error);
    }
}

}  // namespace
