// Encodings of every addressing mode on all three opcode pages, against
// bytes worked out by hand from the 6809's opcode map. Each case is one
// source text assembled at address 0 (unless it says otherwise) with the
// direct page at 0.
#include <gtest/gtest.h>

#include "asm_helpers.h"

namespace asmtest {
namespace {

// Assembles short sources and compares the image with bytes given as hex text. The table drives
// one test that takes the first run of written bytes of each case; the tests after it cover what a
// single line can't show: labels, several passes, includes, reserved space and the listing. Asm,
// BytesAt and Hex form the common path from source to text, so an expected string needs upper-case
// digits and single spaces. Each test asserts that assembly succeeded before it looks at bytes or
// symbols, and prints the errors if it did not.
struct Case {
    const char* source;
    const char* bytes;
};

// clang-format off
constexpr Case kCases[] = {
    // Inherent, both prefix pages.
    {" nop", "12"}, {" sync", "13"}, {" daa", "19"}, {" sex", "1D"}, {" rts", "39"}, {" abx", "3A"},
    {" rti", "3B"}, {" mul", "3D"}, {" swi", "3F"}, {" swi2", "10 3F"}, {" swi3", "11 3F"},
    {" nega", "40"}, {" coma", "43"}, {" lsla", "48"}, {" asla", "48"}, {" rola", "49"}, {" tsta", "4D"},
    {" negb", "50"}, {" lsrb", "54"}, {" asrb", "57"}, {" decb", "5A"}, {" incb", "5C"}, {" clrb", "5F"},
    {" orcc #$50", "1A 50"}, {" andcc #$EF", "1C EF"}, {" cwai #$FF", "3C FF"},

    // Immediate, 8 and 16 bits.
    {" lda #1", "86 01"}, {" ldb #-1", "C6 FF"}, {" adca #9", "89 09"}, {" sbcb #10", "C2 0A"},
    {" bita #$80", "85 80"}, {" eorb #'A'", "C8 41"}, {" ora #%1010", "8A 0A"}, {" addb #0x10", "CB 10"},
    {" cmpa #255", "81 FF"}, {" andb #$0F", "C4 0F"}, {" suba #2", "80 02"},
    {" ldd #$1234", "CC 12 34"}, {" ldx #0", "8E 00 00"}, {" ldu #1", "CE 00 01"},
    {" cmpx #6", "8C 00 06"}, {" subd #7", "83 00 07"}, {" addd #-1", "C3 FF FF"},
    {" ldy #$ABCD", "10 8E AB CD"}, {" lds #$3400", "10 CE 34 00"}, {" cmpd #2", "10 83 00 02"},
    {" cmpy #5", "10 8C 00 05"}, {" cmpu #3", "11 83 00 03"}, {" cmps #4", "11 8C 00 04"},

    // Direct (the page is 0 until setdp says otherwise).
    {" lda $12", "96 12"}, {" stb $34", "D7 34"}, {" std $20", "DD 20"}, {" ldx $30", "9E 30"},
    {" stu $31", "DF 31"}, {" sty $10", "10 9F 10"}, {" sts $11", "10 DF 11"}, {" ldy $12", "10 9E 12"},
    {" lds $13", "10 DE 13"}, {" cmpu $13", "11 93 13"}, {" cmps $14", "11 9C 14"}, {" jsr $40", "9D 40"},
    {" neg $05", "00 05"}, {" com $06", "03 06"}, {" clr $FF", "0F FF"}, {" jmp $80", "0E 80"},
    {" tst $01", "0D 01"}, {" inc <$1234", "0C 34"},
    {" setdp $28\n lda $2830", "96 30"}, {" setdp $28\n lda $2930", "B6 29 30"},
    {" setdp\n lda $0010", "B6 00 10"},

    // Extended.
    {" lda $1234", "B6 12 34"}, {" sta $2800", "B7 28 00"}, {" jsr $C000", "BD C0 00"},
    {" clr $0300", "7F 03 00"}, {" jmp $6000", "7E 60 00"}, {" lds $4000", "10 FE 40 00"},
    {" sts $4000", "10 FF 40 00"}, {" cmps $4000", "11 BC 40 00"}, {" cmpd $4000", "10 B3 40 00"},
    {" lda >$12", "B6 00 12"}, {" stx fwd\nfwd", "BF 00 03"},

    // Indexed: registers, auto increment and decrement, accumulator offsets.
    {" lda ,x", "A6 84"}, {" lda ,y", "A6 A4"}, {" lda ,u", "A6 C4"}, {" lda ,s", "A6 E4"},
    {" lda ,x+", "A6 80"}, {" lda ,x++", "A6 81"}, {" lda ,-x", "A6 82"}, {" lda ,--x", "A6 83"},
    {" sta ,u+", "A7 C0"}, {" stx ,--s", "AF E3"},
    {" lda b,y", "A6 A5"}, {" lda a,u", "A6 C6"}, {" lda d,s", "A6 EB"},
    // Constant offsets: none, 5, 8 and 16 bits, and the size markers.
    {" lda 0,x", "A6 84"}, {" lda 15,x", "A6 0F"}, {" lda -16,x", "A6 10"}, {" lda -1,y", "A6 3F"},
    {" lda 16,x", "A6 88 10"}, {" lda -128,x", "A6 88 80"}, {" lda 127,u", "A6 C8 7F"},
    {" lda 128,x", "A6 89 00 80"}, {" lda -129,s", "A6 E9 FF 7F"}, {" lda <1,x", "A6 88 01"},
    {" lda >1,x", "A6 89 00 01"}, {" lda off,x\noff equ 2", "A6 89 00 02"},
    // Indirect.
    {" lda [,x]", "A6 94"}, {" lda [,x++]", "A6 91"}, {" lda [,--u]", "A6 D3"}, {" lda [a,x]", "A6 96"},
    {" lda [b,y]", "A6 B5"}, {" lda [d,u]", "A6 DB"}, {" lda [1,x]", "A6 98 01"},
    {" lda [300,x]", "A6 99 01 2C"}, {" lda [$1234]", "A6 9F 12 34"}, {" jmp [,x]", "6E 94"},
    // Program-counter relative: n,PCR is a target, n,PC an offset.
    {" lda *,pcr", "A6 8C FD"}, {" lda 2,pc", "A6 8C 02"}, {" lda [*,pcr]", "A6 9C FD"},
    {" leax 1000,pcr", "30 8D 03 E4"}, {" lda >*,pcr", "A6 8D FF FC"}, {" leay -300,pc", "31 8D FE D4"},
    // Indexed on the prefix pages.
    {" ldy ,x", "10 AE 84"}, {" sty 1,x", "10 AF 01"}, {" cmpu [,s]", "11 A3 F4"},
    {" lds -5,u", "10 EE 5B"}, {" cmpd 100,y", "10 A3 A8 64"}, {" cmps ,x", "11 AC 84"},
    {" sts ,y++", "10 EF A1"},
    // Load effective address and memory read-modify-write.
    {" leax 1,x", "30 01"}, {" leay -1,y", "31 3F"}, {" leas -2,s", "32 7E"}, {" leau ,u", "33 C4"},
    {" leax [,x]", "30 94"}, {" neg ,x", "60 84"}, {" clr 5,y", "6F 25"}, {" tst ,s+", "6D E0"},
    {" inc $0300", "7C 03 00"}, {" asl $2830", "78 28 30"}, {" jsr ,x", "AD 84"},

    // Relative branches, short and long.
    {" bra *", "20 FE"}, {" bsr *+2", "8D 00"}, {" beq *+129", "27 7F"}, {" org $100\n bne *-126", "26 80"},
    {" brn *", "21 FE"}, {" bhs *", "24 FE"}, {" blo *", "25 FE"}, {" bhi *", "22 FE"}, {" ble *", "2F FE"},
    {" lbra *", "16 FF FD"}, {" lbsr *+3", "17 00 00"}, {" lbeq *", "10 27 FF FC"},
    {" lbrn *+4", "10 21 00 00"}, {" lblo *", "10 25 FF FC"}, {" lbgt $8000", "10 2E 7F FC"},

    // Register lists and register pairs.
    {" pshs cc,a,b,dp,x,y,u,pc", "34 FF"}, {" puls d", "35 06"}, {" pshu s", "36 40"},
    {" pulu pc,y", "37 A0"}, {" pshs d,x", "34 16"}, {" puls ccr,dpr", "35 09"},
    {" tfr d,x", "1F 01"}, {" tfr x,d", "1F 10"}, {" exg a,b", "1E 89"}, {" tfr cc,a", "1F A8"},
    {" tfr s,u", "1F 43"}, {" exg pc,x", "1E 51"}, {" tfr a,dp", "1F 8B"}, {" TFR Y,S", "1F 24"},

    // Data.
    {" fcb 1,$ff,-1", "01 FF FF"}, {" fdb $1234,-2", "12 34 FF FE"}, {" fcc /AB/", "41 42"},
    {" text \"a\\n\"", "61 0A"}, {" fill $EA,3", "EA EA EA"}, {" db 'x'", "78"}, {" dw 1", "00 01"},
    {" byte \"\\x41;\",2", "41 3B 02"}, {" word *", "00 00"}, {" fcb \"A\",'B',\"\"", "41 42"},

    // Expressions.
    {" fcb 2+3*4", "0E"}, {" fcb (2+3)*4", "14"}, {" fcb 1<<4|1", "11"}, {" fcb $F0>>4", "0F"},
    {" fcb 7%3", "01"}, {" fcb ~0&$FF", "FF"}, {" fcb 10/3", "03"}, {" fcb -7/2", "FD"},
    {" fcb lo($1234),hi($1234)", "34 12"}, {" fcb <$1234,>$1234", "34 12"}, {" fcb %1010_0101", "A5"},
    {" fcb 0b11", "03"}, {" fcb 3==3,3!=3,2<3,2>3", "01 00 01 00"}, {" fcb 2<=2,3>=4", "01 00"},
    {" fcb 'A'+1", "42"}, {" fcb 1&&0,1||0,!5", "00 01 00"}, {" fcb 6^3", "05"},
    {" lda #>$ABCD", "86 AB"}, {" ldd #-(1+2)", "CC FF FD"}, {" fcb 1-2-3", "FC"}, {" fcb 2*3%4", "02"},
    {" fcb 1+1<<1", "04"}, {" fcb a+b\na equ 1\nb equ a*2", "03"}, {" fcb 'a'-'A', '\\''", "20 27"},
};
// clang-format on

TEST(AsmEncoding, EveryModeOfEveryPage) {
    // A case that fails to assemble ends the loop, while wrong bytes are only noted and the next
    // case still runs.
    for (const Case& c : kCases) {
        const auto out = Asm(c.source);
        ASSERT_TRUE(out.OK()) << c.source << "\n" << Errors(out);
        // Searching for the lowest written address lets a case carry its own org. " bne *-126" at
        // $100 is found there: the next instruction is at $102 and the target at $82, so the
        // offset is -128, or 80. If nothing was written the search ends at $FFFF, where BytesAt
        // returns nothing and the comparison fails.
        int first = 0;
        while (first < 0xFFFF && !out.Written[static_cast<size_t>(first)]) first++;
        // Relative cases count from the end of the instruction. " lda *,pcr" is three bytes long
        // at address 0, so reaching 0 takes -3, or FD, while " lda 2,pc" stores its 2 unchanged.
        // BytesAt stops at the first gap, so bytes that a case places after one would not be
        // compared.
        EXPECT_EQ(Hex(BytesAt(out, first)), c.bytes) << c.source;
    }
}

TEST(AsmEncoding, LabelsAndOrgPlaceCode) {
    // A label on an org line takes the new address, so here is $7000 and not $6005. The colon
    // after loop is not part of its name.
    const auto out =
        Asm("        org $6000\n"
            "start   lda #1\n"
            "loop:   deca\n"
            "        bne loop\n"
            "here    org $7000\n"
            "        fdb start,loop,here\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    // bne sits at $6003 and ends at $6005, so going back to loop at $6002 takes -3, or FD.
    EXPECT_EQ(Hex(BytesAt(out, 0x6000)), "86 01 4A 26 FD");
    EXPECT_EQ(Hex(BytesAt(out, 0x7000)), "60 00 60 02 70 00");
    EXPECT_EQ(out.Symbols.at("here"), 0x7000);
}

// A local label may start with . or @, and both are stored as the global label above, a dot and
// the name. That full name also reaches a local label from under another global one, as the last
// line does.
TEST(AsmEncoding, LocalLabelsBelongToTheLabelAboveThem) {
    const auto out =
        Asm("first   nop\n"
            ".again  bra .again\n"
            "second  nop\n"
            "@again  bra @again\n"
            "        bra first.again\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    // The last branch is at 6 and ends at 8; first.again is at 1, so the offset is -7, or F9.
    EXPECT_EQ(Hex(BytesAt(out, 0)), "12 20 FE 12 20 FE 20 F9");
    EXPECT_EQ(out.Symbols.at("first.again"), 1);
    EXPECT_EQ(out.Symbols.at("second.again"), 4);
}

// Keeping the long form matters because a shorter one chosen later would move every label after
// it, and with them the offsets already worked out.
TEST(AsmEncoding, ForwardReferencesTakeTheLongFormAndKeepIt) {
    // In the first pass "late" is unknown, so the load is extended and the
    // offset 16-bit, even though the values would fit the short forms.
    const auto out =
        Asm(" lda late\n"
            " lda late,x\n"
            " leax data,pcr\n"
            "late equ 5\n"
            "data fcb 9\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    // The three instructions take 3, 4 and 4 bytes, so data is at 11, just where leax ends, and
    // its 16-bit offset is 0.
    EXPECT_EQ(Hex(BytesAt(out, 0)), "B6 00 05 A6 89 00 05 30 8D 00 00 09");
}

TEST(AsmEncoding, EachExpressionMeansTheSameSymbolsInEveryPass) {
    // c1 is known only in the third pass, so the first line's value changes
    // from pass to pass; the same text ".x" means a different label under
    // each global one.
    const auto out =
        Asm("first   fdb c1*2,.x\n"
            ".x      fcb c1,.x-first\n"
            "second  fdb .x\n"
            ".x      fcb c3\n"
            "c1      equ c2+1\n"
            "c2      equ c3+1\n"
            "c3      equ 5\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    // c3 is 5, c2 is 6 and c1 is 7, so the first word is 14, or 00 0E. The first .x is at 4, after
    // two words, and the second at 8, after the word at 6; each fdb must pick the one under its
    // own global label.
    EXPECT_EQ(Hex(BytesAt(out, 0)), "00 0E 00 04 07 04 00 08 05");
}

// a takes $100 to $102 and b takes $103, which leaves the address at $104; align 8 moves it up to
// $108. The skipped bytes stay unwritten, so they take the fill byte in an output file and don't
// count as program bytes.
TEST(AsmEncoding, ReserveAndAlignMoveWithoutWriting) {
    const auto out =
        Asm(" org $100\n"
            "a rmb 3\n"
            "b ds 1\n"
            " align 8\n"
            "c fdb *\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    EXPECT_EQ(out.Symbols.at("b"), 0x103);
    EXPECT_EQ(out.Symbols.at("c"), 0x108);
    EXPECT_FALSE(out.Written[0x100]);
    // The * in an fdb is the address where the statement starts, here $0108.
    EXPECT_EQ(Hex(BytesAt(out, 0x108)), "01 08");
}

TEST(AsmEncoding, IncludedFilesAreFoundBesideTheirIncluderThenOnThePath) {
    asm6809::Options options;
    options.IncludeDirs = {"lib"};
    // Files come from this function instead of the disk. An empty result means there is no such
    // file, which sends the search on to the next place: common.asm is not beside main.asm, so it
    // is found as lib/common.asm.
    options.Read = [](const std::string& path) -> std::optional<std::string> {
        if (path == "main.asm") return " include \"sub/one.asm\"\n fcb 1\n include common.asm\n";
        if (path == "sub/one.asm") return " include \"two.asm\"\n fcb 2\n";
        if (path == "sub/two.asm") return "two fcb 3\n";
        if (path == "lib/common.asm") return " fdb two\n";
        return std::nullopt;
    };
    const auto out = asm6809::Assemble("main.asm", options);
    ASSERT_TRUE(out.OK()) << Errors(out);
    // Included text is assembled where its include stands, so the innermost file comes first: 3,
    // then 2, then 1. The last two bytes are the address of two, which is 0, and show that labels
    // are shared between files.
    EXPECT_EQ(Hex(BytesAt(out, 0)), "03 02 01 00 00");
    // Files are listed in the order they are first opened, so an includer comes before what it
    // includes.
    EXPECT_EQ(out.Files,
              (std::vector<std::string>{"main.asm", "sub/one.asm", "sub/two.asm", "lib/common.asm"}));
}

TEST(AsmEncoding, ListingShowsAddressesBytesSourceAndSymbols) {
    const auto out =
        Asm(" org $6000\n"
            "go lda #1 ; one\n"
            "k = 7\n"
            " fcc \"ABCDEFGH\"\n");
    ASSERT_TRUE(out.OK()) << Errors(out);
    const std::string& l = out.Listing;
    // These searches include the exact spacing, so changing a column's width breaks them even if
    // the content is right.
    EXPECT_NE(l.find("6000  86 01                 2  go lda #1 ; one\n"), std::string::npos) << l;
    // A line that sets a symbol without producing bytes shows the value after = where others show
    // an address.
    EXPECT_NE(l.find("=0007                       3  k = 7\n"), std::string::npos) << l;
    // A row holds six bytes. The eight of the string start at $6002, so the last two go on a
    // second row, which has its own address, $6008.
    EXPECT_NE(l.find("6002  41 42 43 44 45 46     4   fcc \"ABCDEFGH\"\n6008  47 48 "), std::string::npos)
        << l;
    EXPECT_NE(l.find("  6000  go\n"), std::string::npos) << l;
}

}  // namespace
}  // namespace asmtest
