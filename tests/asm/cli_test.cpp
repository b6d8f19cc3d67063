// The torvik-asm command line: the files it writes, what it refuses to
// write, and its exit status.
#include "asm/cli.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <sstream>

#include "support/zipfixture.h"

namespace asmtest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;

// Each test gets its own temporary folder, puts sources there with Write, runs the assembler's
// command inside the test process with Run, and then checks the exit status, the two captured
// streams and the files left on disk. Path turns a plain name into one inside that folder, so
// files of different tests don't meet. The tests tell three outcomes apart: 0 for success, 1 when
// assembling or writing fails, and 2 when the command line itself is wrong.
struct Cli {
    TempDir dir;
    std::ostringstream out, err;

    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }
    void Write(const std::string& name, const std::string& text) {
        testsupport::WriteBytes(dir.Path() / name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The arguments start at the first real one, without a program name, so an empty list means a
    // bare command. Both streams are emptied first, so a test that runs twice checks the text of
    // its latest run only.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return asm6809::RunCommand(args, out, err);
    }
};

TEST(AsmCli, WritesImageRangesListingAndSymbols) {
    Cli c;
    c.Write("prog.asm", " org $6000\nstart lda #1\n org $7FFE\n fdb start\n");
    // The two ranges use both spellings, $ with a dash and 0x with a colon. Ends are inclusive:
    // $6000-$6003 gives four bytes, the two of lda #1 and two filled ones.
    ASSERT_EQ(c.Run({c.Path("prog.asm"), "-o", c.Path("all.bin"), "-r", "$6000-$6003=" + c.Path("lo.bin"),
                     "-r", "0x7FFE:0x7FFF=" + c.Path("vec.bin"), "-l", c.Path("prog.lst"), "-s",
                     c.Path("prog.sym"), "--fill", "0"}),
              0)
        << c.err.str();
    const auto all = ReadBytes(c.Path("all.bin"));
    ASSERT_EQ(all.size(), 65536u);
    EXPECT_EQ(all[0x6000], 0x86);
    // Nothing is assembled at this address, so the zero comes from --fill 0; without that option
    // it would be 0xFF.
    EXPECT_EQ(all[0x5FFF], 0x00);
    EXPECT_EQ(ReadBytes(c.Path("lo.bin")), (std::vector<uint8_t>{0x86, 0x01, 0x00, 0x00}));
    // fdb stores the high byte first, so start at $6000 becomes 60 00.
    EXPECT_EQ(ReadBytes(c.Path("vec.bin")), (std::vector<uint8_t>{0x60, 0x00}));
    const auto sym = ReadBytes(c.Path("prog.sym"));
    EXPECT_EQ(std::string(sym.begin(), sym.end()), "start equ $6000\n");
    EXPECT_FALSE(ReadBytes(c.Path("prog.lst")).empty());
}

TEST(AsmCli, UnsetBytesTakeTheFillByte) {
    Cli c;
    c.Write("p.asm", " org 1\n fcb 7\n");
    ASSERT_EQ(c.Run({c.Path("p.asm"), "-r", "0-2=" + c.Path("r.bin")}), 0) << c.err.str();
    EXPECT_EQ(ReadBytes(c.Path("r.bin")), (std::vector<uint8_t>{0xFF, 0x07, 0xFF}));
}

// old.bin exists beforehand, so the test can tell an untouched file from one that was emptied or
// replaced before the errors were known.
TEST(AsmCli, ErrorsAreListedAndNothingIsWritten) {
    Cli c;
    c.Write("bad.asm", " lda nowhere\n bra\n");
    c.Write("old.bin", "keep");
    EXPECT_EQ(c.Run({c.Path("bad.asm"), "-o", c.Path("old.bin")}), 1);
    EXPECT_EQ(c.err.str(), c.Path("bad.asm") + ":1: undefined label 'nowhere'\n" + c.Path("bad.asm") +
                               ":2: bad operand: a branch takes a target address\n"
                               "torvik-asm: 2 errors, nothing written\n");
    EXPECT_EQ(ReadBytes(c.Path("old.bin")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST(AsmCli, RefusesToWriteOverItsSources) {
    Cli c;
    c.Write("main.asm", " include \"part.asm\"\n");
    c.Write("part.asm", " nop\n");
    // part.asm is reached only through the include, so the check has to cover each file that was
    // read, not just the one named on the command line.
    EXPECT_EQ(c.Run({c.Path("main.asm"), "-l", c.Path("part.asm")}), 1);
    EXPECT_NE(c.err.str().find("refusing to write over the source"), std::string::npos) << c.err.str();
    EXPECT_EQ(ReadBytes(c.Path("part.asm")), (std::vector<uint8_t>{' ', 'n', 'o', 'p', '\n'}));
    // Two outputs with one path are refused as well, and neither of them is left behind.
    EXPECT_EQ(c.Run({c.Path("main.asm"), "-o", c.Path("x.bin"), "-l", c.Path("x.bin")}), 1);
    EXPECT_FALSE(fs::exists(c.Path("x.bin")));
}

TEST(AsmCli, BadCommandLines) {
    Cli c;
    c.Write("p.asm", " nop\n");
    // The source itself assembles, so status 2 can only come from the arguments: no source, an
    // option without its value, a range without an end, a reversed range, an end past $FFFF, a
    // fill above 255, an unknown option, and two sources.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {c.Path("p.asm"), "-o"},
        {c.Path("p.asm"), "-r", "$6000=x.bin"},
        {c.Path("p.asm"), "-r", "$7000-$6000=x.bin"},
        {c.Path("p.asm"), "-r", "0-$10000=x.bin"},
        {c.Path("p.asm"), "--fill", "256"},
        {c.Path("p.asm"), "--what"},
        {c.Path("p.asm"), c.Path("p.asm")},
    };
    // back() must not be called on an empty list, which the first case is.
    for (const auto& args : bad) EXPECT_EQ(c.Run(args), 2) << (args.empty() ? "" : args.back());
    EXPECT_EQ(c.Run({"--help"}), 0);
    EXPECT_NE(c.out.str().find("usage: torvik-asm"), std::string::npos);
}

TEST(AsmCli, UnwritableOutputFails) {
    Cli c;
    c.Write("p.asm", " nop\n");
    EXPECT_EQ(c.Run({c.Path("p.asm"), "-o", c.Path("no/such/folder/x.bin")}), 1);
    EXPECT_NE(c.err.str().find("cannot write"), std::string::npos) << c.err.str();
}

#ifndef _WIN32
// Writing a new file and renaming it over the target would silently turn the pipe into a plain
// file, and a blocking open for writing would hang here, as no one reads the pipe. The command has
// to fail and leave the pipe as it was.
TEST(AsmCli, NeverPutsAPlainFileInPlaceOfAFifo) {
    Cli c;
    c.Write("prog.asm", " org $6000\n lda #1\n");
    ASSERT_EQ(::mkfifo(c.Path("pipe.bin").c_str(), 0600), 0);
    EXPECT_NE(c.Run({c.Path("prog.asm"), "-o", c.Path("pipe.bin")}), 0);
    EXPECT_NE(c.err.str().find("not a regular file"), std::string::npos) << c.err.str();
    EXPECT_TRUE(fs::is_fifo(c.Path("pipe.bin")));
}
#endif

}  // namespace
}  // namespace asmtest
