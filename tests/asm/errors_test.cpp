// Programs with mistakes: each error names the file and line, every one of
// them is reported, and nothing is taken for valid output.
#include <gtest/gtest.h>

#include "asm_helpers.h"
#include "multiplying.h"

namespace asmtest {
namespace {

// Feeds faulty sources to the assembler and compares its diagnostics word for word. The table
// checks only the first error of each case; the tests after it compare the complete list, which
// Errors joins with one line per error, so an extra or missing error fails them too. Tests with
// several files serve them from a function in Options instead of the disk. The last test checks no
// message at all and only needs each call to return.
struct Case {
    const char* source;
    const char* error;  // the whole first diagnostic
};

// clang-format off
constexpr Case kCases[] = {
    {" bra far\n fill 0,200\nfar nop", "t.asm:1: branch out of range (200 bytes)"},
    {"back nop\n fill 0,127\n beq back", "t.asm:3: branch out of range (-130 bytes)"},
    {" lda missing", "t.asm:1: undefined label 'missing'"},
    {"a nop\n.x nop\nb nop\n bra .x", "t.asm:4: undefined label '.x'"},
    {" sta #1", "t.asm:1: bad operand: 'sta' has no immediate form"},
    {" jsr #1", "t.asm:1: bad operand: 'jsr' has no immediate form"},
    {" leax $1234", "t.asm:1: bad operand: 'leax' needs an indexed operand"},
    {" lda ,z", "t.asm:1: bad operand: 'z' is not an index register"},
    {" lda [,x+]", "t.asm:1: bad operand: indirect mode needs ++ or --"},
    {" lda 1,x+", "t.asm:1: bad operand: auto increment takes no offset"},
    {" lda #1,x", "t.asm:1: bad operand '#1,x'"},
    {" lda 1,x,y", "t.asm:1: bad operand '1,x,y'"},
    {" nop 1", "t.asm:1: bad operand: 'nop' takes none"},
    {" orcc $10", "t.asm:1: bad operand: 'orcc' takes an immediate byte"},
    {" bra #3", "t.asm:1: bad operand: a branch takes a target address"},
    {" lda", "t.asm:1: bad operand: 'lda' needs an operand"},
    {" pshs a,s", "t.asm:1: bad register list: 's'"},
    {" pulu a,u", "t.asm:1: bad register list: 'u'"},
    {" pshs a,d", "t.asm:1: bad register list: 'd' twice"},
    {" puls", "t.asm:1: bad register list: empty"},
    {" tfr a,x", "t.asm:1: bad operand: registers a and x differ in size"},
    {" exg a,q", "t.asm:1: bad register 'q'"},
    {"x nop\nx nop", "t.asm:2: duplicate label 'x' (first defined at t.asm:1)"},
    {"x equ 1\nx = 2", "t.asm:2: duplicate label 'x' (first defined at t.asm:1)"},
    {" foo", "t.asm:1: unknown instruction 'foo'"},
    {"lbl foo 1", "t.asm:1: unknown instruction 'foo'"},
    {" lda #256", "t.asm:1: value out of range for a byte"},
    {" ldx #$10000", "t.asm:1: value out of range for a word"},
    {" fcb -129", "t.asm:1: value out of range for a byte"},
    {" lda $10000", "t.asm:1: address out of range"},
    {" fcb 1/0", "t.asm:1: division by zero"},
    {" fcb 1%(2-2)", "t.asm:1: division by zero"},
    {" fcb 1/(k-7)\nk equ j+1\nj equ 6", "t.asm:1: division by zero"},
    {" fcb (1", "t.asm:1: missing ')'"},
    {" fcb 1+", "t.asm:1: missing value"},
    {" fcb $", "t.asm:1: bad number '$'"},
    {" fcb 12ab", "t.asm:1: bad number '12a'"},
    {" fcb 99999999999999999999", "t.asm:1: number too large"},
    {" fcb 'ab'", "t.asm:1: unterminated character 'a"},
    {" fcb \"abc", "t.asm:1: unterminated string"},
    {" fcb \"a\\q\"", "t.asm:1: unknown escape '\\q' in string"},
    {" fcb", "t.asm:1: missing data"},
    {" fcb 1,,2", "t.asm:1: missing value"},
    {" org $10\n nop\n org $10\n nop", "t.asm:4: overlaps earlier output at $0010"},
    {" include \"nope.asm\"", "t.asm:1: cannot open include file 'nope.asm'"},
    {" org later\nlater nop", "t.asm:1: value must be defined above this line"},
    {" fill 0,n\nn equ 2", "t.asm:1: value must be defined above this line"},
    {" org $FFFF\n fdb 1", "t.asm:2: address beyond $FFFF"},
    {" org $10000", "t.asm:1: address out of range"},
    {" assert 1 == 2, \"too big\"", "t.asm:1: assertion failed: too big"},
    {" assert 0", "t.asm:1: assertion failed: 0"},
    {" lda <300,x", "t.asm:1: offset out of range for 8 bits"},
    {" lda 70000,x", "t.asm:1: offset out of range"},
    {" lda <200,pcr", "t.asm:1: offset out of range for 8 bits"},
    {"a equ b\nb equ a", "t.asm:1: label 'b' has no value (circular definition?)"},
    {" equ 5", "t.asm:1: equ needs a label"},
    {"1abc nop", "t.asm:1: bad label '1abc nop'"},
    {" fill 1", "t.asm:1: fill needs a value and a count"},
    {" rmb -1", "t.asm:1: reserve count out of range"},
    {" setdp 256", "t.asm:1: direct page out of range"},
};
// clang-format on

TEST(AsmErrors, EachMistakeIsNamedWithItsLine) {
    // Branch distances in the table count from the end of the branch. In the second case back is
    // at 0, the fill takes 1 to 127 and beq takes 128 and 129, so the distance is 0 - 130 = -130,
    // two below the lowest a short branch can reach.
    for (const Case& c : kCases) {
        const auto out = Asm(c.source);
        // This must end the test, since the next line reads the first error and a source that
        // assembled by mistake may have none.
        ASSERT_FALSE(out.OK()) << c.source;
        // Later errors are allowed here and printed on a mismatch, so a mistake that causes
        // further ones still passes if it is named first.
        EXPECT_EQ(out.Errors[0].Text(), c.error) << c.source << "\nall:\n" << Errors(out);
    }
}

TEST(AsmErrors, DeepNestingIsAnErrorNotACrash) {
    // A parser that calls itself for each parenthesis would run out of stack at this depth, so it
    // needs a limit. The missing closing parentheses must not add errors of their own.
    const auto out = Asm(" fcb " + std::string(100000, '(') + "1");
    EXPECT_EQ(Errors(out), "t.asm:1: expression nested too deeply\n");
}

TEST(AsmErrors, EveryErrorIsReportedInSourceOrder) {
    // That nowhere is undefined, and how far away far is, can be known only after the lines below
    // have been read, while a bad register list shows at once. The list still has to follow the
    // line numbers, not the order in which the mistakes can be noticed.
    const auto out =
        Asm(" lda nowhere\n"  // 1: undefined
            " nop\n"
            "dup nop\n"   // 3
            " pshs q\n"   // 4: bad list
            "dup nop\n"   // 5: duplicate
            " bra far\n"  // 6: out of range
            " fill 0,300\n"
            "far nop\n");
    EXPECT_EQ(Errors(out),
              "t.asm:1: undefined label 'nowhere'\n"
              "t.asm:4: bad register list: 'q'\n"
              "t.asm:5: duplicate label 'dup' (first defined at t.asm:3)\n"
              "t.asm:6: branch out of range (300 bytes)\n");
}

TEST(AsmErrors, ErrorsInIncludedFilesNameThatFile) {
    asm6809::Options options;
    options.Read = [](const std::string& path) -> std::optional<std::string> {
        if (path == "main.asm") return " nop\n include \"lib/part.asm\"\n bra nowhere\n";
        if (path == "lib/part.asm") return " nop\n lda #\n";
        return std::nullopt;
    };
    const auto out = asm6809::Assemble("main.asm", options);
    EXPECT_EQ(Errors(out),
              "lib/part.asm:2: bad operand: missing immediate value\n"
              "main.asm:3: undefined label 'nowhere'\n");
}

TEST(AsmErrors, IncludeCyclesAndRunawayIncludesStop) {
    asm6809::Options options;
    // self.asm includes itself directly, and a.asm does so through b.asm. The files f1.asm to
    // f9.asm form no cycle, since each one names only the next digit, so they need a limit on size
    // instead.
    options.Read = [](const std::string& path) -> std::optional<std::string> {
        if (path == "self.asm") return " nop\n include \"self.asm\"\n";
        if (path == "a.asm") return " include \"b.asm\"\n";
        if (path == "b.asm") return " include \"a.asm\"\n";
        // Each level includes the next ten times: 10^9 copies of the last.
        if (path.starts_with("f") && path.size() == 6) {
            // For f9.asm this gives the character after '9', so that file holds ten nops and the
            // chain ends.
            const char next = static_cast<char>(path[1] + 1);
            std::string text;
            for (int i = 0; i < 10; i++)
                text += next > '9' ? " nop\n" : " include \"f" + std::string(1, next) + ".asm\"\n";
            return text;
        }
        return std::nullopt;
    };
    EXPECT_EQ(Errors(asm6809::Assemble("self.asm", options)),
              "self.asm:2: include cycle: self.asm includes itself\n");
    // The error belongs to the line that closes the circle, which is in b.asm, but names the file
    // that would be entered again.
    EXPECT_EQ(Errors(asm6809::Assemble("a.asm", options)), "b.asm:1: include cycle: a.asm includes itself\n");
    options.MaxLines = 5000;
    const auto out = asm6809::Assemble("f1.asm", options);
    EXPECT_EQ(Errors(out), "f9.asm:6: source too long: over 5000 lines with its includes\n");
}

// Includes that multiply stop at the first bound they reach, lines or
// bytes, with one error at the line that passed it; each file is read once.
TEST(AsmErrors, IncludesThatMultiplyStopAtTheBoundOnTheExpandedSource) {
    // The function in options gets a pointer to this counter, so it is declared first and outlives
    // it.
    int reads = 0;
    asm6809::Options options;
    options.Read = MultiplyingIncludes(" fcc \"" + std::string(50, 'x') + "\"", &reads);
    // With the line limit left at its default, the limit on bytes is the one passed first.
    auto out = asm6809::Assemble("a.asm", options);
    EXPECT_EQ(Errors(out), "c.asm:1: source too long: over 16777216 bytes with its includes\n");
    // Checked before the second run, as nothing sets the count back to zero. Three reads for three
    // files show that a repeated include uses the text already read.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(out.Files, (std::vector<std::string>{"a.asm", "b.asm", "c.asm"}));
    // Low enough that the same includes now pass the line limit before the byte limit.
    options.MaxLines = 100000;
    out = asm6809::Assemble("a.asm", options);
    EXPECT_EQ(Errors(out), "b.asm:976: source too long: over 100000 lines with its includes\n");
}

TEST(AsmErrors, MissingMainFile) {
    asm6809::Options options;
    options.Read = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const auto out = asm6809::Assemble("gone.asm", options);
    // No line was read, so the message has only the file name, unlike a missing include, which is
    // reported at the line that asks for it.
    EXPECT_EQ(Errors(out), "gone.asm: cannot open source file\n");
}

// Whatever the text, the assembler answers: no crash, no hang, and either
// output or errors. Lines are cut from a valid program at every place.
TEST(AsmErrors, CutAndMangledLinesNeverCrash) {
    const std::string program =
        "start lds #$3400\n .l lda [$12,x]\n leax -5,pcr\n pshs a,b,x\n tfr a,b\n fcb \"a;b\",'c'\n"
        " ldd #<start+>start*2\n bne .l\n";
    // The last round cuts at the very end, which tries the whole program and the junk appended to
    // it; substr accepts a position equal to the size and throws beyond it.
    for (size_t cut = 0; cut <= program.size(); cut++) {
        // The junk mixes a control byte, a byte that is negative where char is signed, an opening
        // parenthesis, a quote, an opening bracket and a comma. A hex escape takes in all hex
        // digits that follow it, so a character such as a or 1 can't be put straight after \xff.
        std::string mangled = program.substr(0, cut) + "\x01\xff(\"[," + program.substr(cut);
        (void)Asm(program.substr(0, cut));
        (void)Asm(mangled);
    }
}

}  // namespace
}  // namespace asmtest
