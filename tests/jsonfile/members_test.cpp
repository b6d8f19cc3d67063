/*
 * Checks the reader that picks known members with plain values out of a JSON object. The read()
 * helper flattens each result into short strings, so a case can state names, values and order at
 * once. Names match without regard to ASCII case, while the text as a whole must be strictly
 * valid, even in parts that are skipped.
 */
#include "jsonfile/members.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

// A found member refers to its name by position here, so "2=300" means DSW1 with the value 300.
constexpr std::array<std::string_view, 3> names = {"View", "Plus", "DSW1"};

// The members found, as "<name index>=<value as JSON>", or "invalid".
std::vector<std::string> read(std::string_view text) {
    auto members = jsonfile::ReadMembers(text, names);
    if (!members) return {"invalid"};
    std::vector<std::string> got;
    for (const auto& m : *members) got.push_back(std::to_string(m.Name) + "=" + m.Value.dump());
    return got;
}

using Got = std::vector<std::string>;

TEST(ReadMembers, KnownTopLevelScalarsInFileOrder) {
    struct Case {
        std::string text;
        Got want;
    };
    // Repeated names are kept, one entry each, and choosing between them is left to the caller.
    // 18446744073709551615 is the largest unsigned 64-bit number and must come through exactly.
    // Names are compared at full length, so a trailing space or NUL makes a different name.
    const Case cases[] = {
        {R"({"View": 1, "Plus": false, "DSW1": 300})", {"0=1", "1=false", "2=300"}},
        {R"({"dsw1": null, "VIEW": "x", "pLuS": 1.5})", {"2=null", "0=\"x\"", "1=1.5"}},
        {R"({"View": 1, "view": -2, "View": 18446744073709551615})",
         {"0=1", "0=-2", "0=18446744073709551615"}},
        // Unknown names, names inside other values, and known names holding
        // an object or an array are all left out.
        {R"({"Other": {"View": 1}, "List": [{"Plus": true}], "View": [1], "Plus": {"Plus": true}, "DSW1": 2})",
         {"2=2"}},
        {R"({"View ": 1, "Vie": 1, "Viewx": 1, "DSW1\u0000": 1})", {}},
        {"{}", {}},
        {" \t\r\n{\"View\": 0} \n", {"0=0"}},
        {"\xef\xbb\xbf{\"View\": 0}", {"0=0"}},  // a leading byte order mark may be ignored
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.want) << c.text;
}

TEST(ReadMembers, AnythingButOneValidObjectIsInvalid) {
    // The s suffix keeps embedded NULs and what follows them; a plain literal would be cut at the
    // first one, leaving valid text in some cases.
    const std::string texts[] = {
        "",
        "   ",
        "null",
        "1",
        R"("View")",
        R"([{"View": 1}])",
        R"({"View": 1)",
        R"({"View": 1,})",
        R"({"View": 1} x)",
        R"({"View": 1}{})",
        R"({"View": 1} // note)",
        "{\"View\": 1}\0"s,
        "{\"View\": 1}\0garbage"s,
        "{\"View\": 1, \"\0\": 2}"s,
        "\0{\"View\": 1}"s,
        "{\"View\": 1, \"\xff\": 2}",
        R"({"View": 01})",
        R"({"View": NaN})",
    };
    for (const std::string& t : texts) EXPECT_EQ(read(t), Got{"invalid"}) << t;
}

TEST(ReadMembers, DeepNestingNeitherRecursesNorCounts) {
    // Deep enough that a parser calling itself for each bracket would be likely to run out of
    // stack.
    const std::size_t depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(read(R"({"Other": )" + deep + R"(, "View": 1})"), Got{"0=1"});
    // The skipped value is still checked: its brackets never close, so the whole text is invalid.
    EXPECT_EQ(read(R"({"Other": )" + std::string(depth, '[') + "}"), Got{"invalid"});
}

TEST(SameIgnoringCase, OnlyAsciiLettersFold) {
    EXPECT_TRUE(jsonfile::SameIgnoringCase("BestFoes", "bESTfOES"));
    EXPECT_FALSE(jsonfile::SameIgnoringCase("Games", "Game"));
    EXPECT_FALSE(jsonfile::SameIgnoringCase("[", "{"));  // 0x5B and 0x7B differ by the case bit
    // É and é in UTF-8 differ by just 0x20 in their second byte, 0x89 against 0xA9, so folding
    // that bit without checking for a letter would make them equal.
    EXPECT_FALSE(jsonfile::SameIgnoringCase("\xc3\x89", "\xc3\xa9"));
}

}  // namespace
