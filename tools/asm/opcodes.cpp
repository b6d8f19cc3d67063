/*
 * Keeps the 6809 instruction set as one constant table and tells whether a word of source is an
 * instruction, a directive or neither. A mnemonic is packed into a 64-bit number and found by
 * binary search in an index sorted by those numbers, which is built from the table on the first
 * lookup and shared by later ones. The table itself keeps its written order, so rows may be added
 * anywhere as long as each name is unique and has at most eight characters. Synonyms such as asla
 * and lsla, or bcc and bhs, have rows of their own with the same opcode, so an opcode does not
 * lead back to a single name.
 */
#include "opcodes.h"

#include <algorithm>
#include <array>

#include "syntax.h"

namespace asm6809 {

namespace {

using K = Kind;

// clang-format off
constexpr Instruction table[] = {
    {"abx", K::Inherent, 0, 0x3A, false},   {"daa", K::Inherent, 0, 0x19, false},
    {"mul", K::Inherent, 0, 0x3D, false},   {"nop", K::Inherent, 0, 0x12, false},
    {"rti", K::Inherent, 0, 0x3B, false},   {"rts", K::Inherent, 0, 0x39, false},
    {"sex", K::Inherent, 0, 0x1D, false},   {"swi", K::Inherent, 0, 0x3F, false},
    {"swi2", K::Inherent, 0x10, 0x3F, false}, {"swi3", K::Inherent, 0x11, 0x3F, false},
    {"sync", K::Inherent, 0, 0x13, false},

    {"nega", K::Inherent, 0, 0x40, false}, {"coma", K::Inherent, 0, 0x43, false},
    {"lsra", K::Inherent, 0, 0x44, false}, {"rora", K::Inherent, 0, 0x46, false},
    {"asra", K::Inherent, 0, 0x47, false}, {"asla", K::Inherent, 0, 0x48, false},
    {"lsla", K::Inherent, 0, 0x48, false}, {"rola", K::Inherent, 0, 0x49, false},
    {"deca", K::Inherent, 0, 0x4A, false}, {"inca", K::Inherent, 0, 0x4C, false},
    {"tsta", K::Inherent, 0, 0x4D, false}, {"clra", K::Inherent, 0, 0x4F, false},
    {"negb", K::Inherent, 0, 0x50, false}, {"comb", K::Inherent, 0, 0x53, false},
    {"lsrb", K::Inherent, 0, 0x54, false}, {"rorb", K::Inherent, 0, 0x56, false},
    {"asrb", K::Inherent, 0, 0x57, false}, {"aslb", K::Inherent, 0, 0x58, false},
    {"lslb", K::Inherent, 0, 0x58, false}, {"rolb", K::Inherent, 0, 0x59, false},
    {"decb", K::Inherent, 0, 0x5A, false}, {"incb", K::Inherent, 0, 0x5C, false},
    {"tstb", K::Inherent, 0, 0x5D, false}, {"clrb", K::Inherent, 0, 0x5F, false},

    {"orcc", K::Immediate, 0, 0x1A, false}, {"andcc", K::Immediate, 0, 0x1C, false},
    {"cwai", K::Immediate, 0, 0x3C, false},

    {"bra", K::Branch, 0, 0x20, false}, {"brn", K::Branch, 0, 0x21, false},
    {"bhi", K::Branch, 0, 0x22, false}, {"bls", K::Branch, 0, 0x23, false},
    {"bcc", K::Branch, 0, 0x24, false}, {"bhs", K::Branch, 0, 0x24, false},
    {"bcs", K::Branch, 0, 0x25, false}, {"blo", K::Branch, 0, 0x25, false},
    {"bne", K::Branch, 0, 0x26, false}, {"beq", K::Branch, 0, 0x27, false},
    {"bvc", K::Branch, 0, 0x28, false}, {"bvs", K::Branch, 0, 0x29, false},
    {"bpl", K::Branch, 0, 0x2A, false}, {"bmi", K::Branch, 0, 0x2B, false},
    {"bge", K::Branch, 0, 0x2C, false}, {"blt", K::Branch, 0, 0x2D, false},
    {"bgt", K::Branch, 0, 0x2E, false}, {"ble", K::Branch, 0, 0x2F, false},
    {"bsr", K::Branch, 0, 0x8D, false},

    {"lbra", K::LongBranch, 0, 0x16, false},    {"lbsr", K::LongBranch, 0, 0x17, false},
    {"lbrn", K::LongBranch, 0x10, 0x21, false}, {"lbhi", K::LongBranch, 0x10, 0x22, false},
    {"lbls", K::LongBranch, 0x10, 0x23, false}, {"lbcc", K::LongBranch, 0x10, 0x24, false},
    {"lbhs", K::LongBranch, 0x10, 0x24, false}, {"lbcs", K::LongBranch, 0x10, 0x25, false},
    {"lblo", K::LongBranch, 0x10, 0x25, false}, {"lbne", K::LongBranch, 0x10, 0x26, false},
    {"lbeq", K::LongBranch, 0x10, 0x27, false}, {"lbvc", K::LongBranch, 0x10, 0x28, false},
    {"lbvs", K::LongBranch, 0x10, 0x29, false}, {"lbpl", K::LongBranch, 0x10, 0x2A, false},
    {"lbmi", K::LongBranch, 0x10, 0x2B, false}, {"lbge", K::LongBranch, 0x10, 0x2C, false},
    {"lblt", K::LongBranch, 0x10, 0x2D, false}, {"lbgt", K::LongBranch, 0x10, 0x2E, false},
    {"lble", K::LongBranch, 0x10, 0x2F, false},

    {"neg", K::Memory, 0, 0x00, false}, {"com", K::Memory, 0, 0x03, false},
    {"lsr", K::Memory, 0, 0x04, false}, {"ror", K::Memory, 0, 0x06, false},
    {"asr", K::Memory, 0, 0x07, false}, {"asl", K::Memory, 0, 0x08, false},
    {"lsl", K::Memory, 0, 0x08, false}, {"rol", K::Memory, 0, 0x09, false},
    {"dec", K::Memory, 0, 0x0A, false}, {"inc", K::Memory, 0, 0x0C, false},
    {"tst", K::Memory, 0, 0x0D, false}, {"jmp", K::Memory, 0, 0x0E, false},
    {"clr", K::Memory, 0, 0x0F, false},

    {"suba", K::Alu, 0, 0x80, false}, {"cmpa", K::Alu, 0, 0x81, false},
    {"sbca", K::Alu, 0, 0x82, false}, {"anda", K::Alu, 0, 0x84, false},
    {"bita", K::Alu, 0, 0x85, false}, {"lda", K::Alu, 0, 0x86, false},
    {"eora", K::Alu, 0, 0x88, false}, {"adca", K::Alu, 0, 0x89, false},
    {"ora", K::Alu, 0, 0x8A, false},  {"adda", K::Alu, 0, 0x8B, false},
    {"subb", K::Alu, 0, 0xC0, false}, {"cmpb", K::Alu, 0, 0xC1, false},
    {"sbcb", K::Alu, 0, 0xC2, false}, {"andb", K::Alu, 0, 0xC4, false},
    {"bitb", K::Alu, 0, 0xC5, false}, {"ldb", K::Alu, 0, 0xC6, false},
    {"eorb", K::Alu, 0, 0xC8, false}, {"adcb", K::Alu, 0, 0xC9, false},
    {"orb", K::Alu, 0, 0xCA, false},  {"addb", K::Alu, 0, 0xCB, false},

    {"subd", K::Alu, 0, 0x83, true},    {"addd", K::Alu, 0, 0xC3, true},
    {"cmpx", K::Alu, 0, 0x8C, true},    {"ldx", K::Alu, 0, 0x8E, true},
    {"ldd", K::Alu, 0, 0xCC, true},     {"ldu", K::Alu, 0, 0xCE, true},
    {"cmpd", K::Alu, 0x10, 0x83, true}, {"cmpy", K::Alu, 0x10, 0x8C, true},
    {"ldy", K::Alu, 0x10, 0x8E, true},  {"lds", K::Alu, 0x10, 0xCE, true},
    {"cmpu", K::Alu, 0x11, 0x83, true}, {"cmps", K::Alu, 0x11, 0x8C, true},

    {"sta", K::Store, 0, 0x87, false},   {"stb", K::Store, 0, 0xC7, false},
    {"stx", K::Store, 0, 0x8F, false},   {"std", K::Store, 0, 0xCD, false},
    {"stu", K::Store, 0, 0xCF, false},   {"sty", K::Store, 0x10, 0x8F, false},
    {"sts", K::Store, 0x10, 0xCF, false}, {"jsr", K::Store, 0, 0x8D, false},

    {"leax", K::Lea, 0, 0x30, false}, {"leay", K::Lea, 0, 0x31, false},
    {"leas", K::Lea, 0, 0x32, false}, {"leau", K::Lea, 0, 0x33, false},

    {"pshs", K::Stack, 0, 0x34, false}, {"puls", K::Stack, 0, 0x35, false},
    {"pshu", K::Stack, 0, 0x36, false}, {"pulu", K::Stack, 0, 0x37, false},

    {"exg", K::Transfer, 0, 0x1E, false}, {"tfr", K::Transfer, 0, 0x1F, false},
};
// clang-format on

// A name of up to eight letters, in lower case, as one number that sorts as
// the name does.
constexpr uint64_t packed(std::string_view name) {
    // The first letter ends up in the highest byte and short names are filled with zero bytes, so
    // comparing numbers compares names from the left: "swi" gives 0x7377690000000000, which is
    // below "swi2" with 0x7377693200000000.
    uint64_t v = 0;
    // Always eight rounds, whatever the length, so that letters of the same position land in the
    // same byte. Anything past the eighth character is dropped, so callers must rule out longer
    // names first.
    for (size_t i = 0; i < 8; i++) {
        char c = i < name.size() ? name[i] : '\0';
        // Folding here is what makes the lookup ignore case: "LDA" and "lda" give the same key.
        // Only ASCII letters change.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
        // be sign-extended and overwrite the letters already packed above it.
        v = v << 8 | static_cast<uint8_t>(c);
    }
    return v;
}

// Walks the table at compile time, so a mnemonic too long for its key stops the build instead of
// being cut to eight letters and matching the wrong word.
constexpr bool namesFitPacked() {
    for (const auto& i : table)
        if (i.Name.size() > 8) return false;
    return true;
}
static_assert(namesFitPacked());

}  // namespace

// Returns the row for a mnemonic in either case, or nullptr when there is none. The pointer leads
// into the constant table, so it stays valid for the whole run and must not be freed.
const Instruction* FindInstruction(std::string_view name) {
    // Every line's first word is looked up, so by halving, on names packed
    // into numbers.
    struct entry {
        uint64_t key;
        const Instruction* ins;
    };
    // Built once, on the first call; the language makes that initialization safe even when threads
    // arrive together.
    static const auto byName = [] {
        std::array<entry, std::size(table)> sorted;
        // Only the key and a pointer are sorted, so the rows stay where they are.
        for (size_t i = 0; i < sorted.size(); i++) sorted[i] = {packed(table[i].Name), &table[i]};
        // Equal keys would leave it open which row is found, hence the need for unique names.
        std::sort(sorted.begin(), sorted.end(), [](const entry& a, const entry& b) { return a.key < b.key; });
        return sorted;
    }();
    // A NUL would pack as the end of a shorter name.
    if (name.size() > 8 || name.find('\0') != std::string_view::npos) return nullptr;
    const uint64_t key = packed(name);
    // Finds the first key not below the wanted one, which is a match only if it is equal. "zzz"
    // lies past the last key and gives end(), so that must be tested before the key is read; an
    // empty name packs to 0 and stops at the first entry, whose key differs.
    auto it = std::lower_bound(byName.begin(), byName.end(), key,
                               [](const entry& e, uint64_t k) { return e.key < k; });
    return it != byName.end() && it->key == key ? it->ins : nullptr;
}

// Gives the rows in table order, not sorted by name, and stores their number in count; the caller
// does not own them.
const Instruction* Instructions(size_t& count) {
    count = std::size(table);
    return table;
}

bool IsDirective(std::string_view name) {
    // Several spellings may stand for one directive, so a new one has to be listed here too for
    // IsKeyword to recognize it.
    static constexpr std::string_view names[] = {
        "org", "equ",  "setdp", "fcb", "db", "byte",  "fdb",     "dw",     "word",
        "fcc", "text", "fill",  "rmb", "ds", "align", "include", "assert", "end",
    };
    // A plain scan comparing through IsWord, not the packed keys, so the eight-letter limit does
    // not apply to directives.
    for (auto n : names)
        if (IsWord(name, n)) return true;
    return false;
}

// The short directive list is tried first, and the instruction index is consulted only when that
// fails.
bool IsKeyword(std::string_view name) { return IsDirective(name) || FindInstruction(name) != nullptr; }

}  // namespace asm6809
