// The passes: the first settles every statement's size (the longest form
// wherever a value is not yet known), the middle ones resolve constants that
// refer forward, the last emits bytes, the listing and every error.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asm.h"
#include "listing.h"
#include "opcodes.h"
#include "operand.h"
#include "source.h"
#include "syntax.h"

namespace asm6809 {

std::string Diagnostic::Text() const {
    if (Line <= 0) return File + ": " + Message;
    return File + ":" + std::to_string(Line) + ": " + Message;
}

namespace {

// Passes that only resolve constants; a chain of forward constants needs one
// pass per link, and longer chains are reported as unresolved.
constexpr int maxMiddlePasses = 16;

struct symbol {
    int64_t value = 0;
    bool known = false;
    int line = 0;  // the statement that defines it
    friend bool operator==(const symbol&, const symbol&) = default;
};

std::string hex4(int64_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%04X", static_cast<unsigned>(v & 0xFFFF));
    return buf;
}

bool fits8(int64_t v) { return v >= -128 && v <= 255; }

// What a line's operation asks for, told once from its name.
enum class action : uint8_t {
    none,  // a label alone
    equ,
    org,
    setdp,
    bytes,  // fcb db byte fcc text
    words,  // fdb dw word
    fill,
    reserve,  // rmb ds
    align,
    assert,
    nothing,  // include (read already) and end
    instruction,
    unknown,
    malformed,  // the line could not be split into its parts
};

// Of an operation (in any letter case) that is not an instruction.
action actionOf(std::string_view op) {
    const auto is = [op](std::string_view name) { return IsWord(op, name); };
    if (op.empty()) return action::none;
    if (is("equ")) return action::equ;
    if (is("org")) return action::org;
    if (is("setdp")) return action::setdp;
    if (is("fcb") || is("db") || is("byte") || is("fcc") || is("text")) return action::bytes;
    if (is("fdb") || is("dw") || is("word")) return action::words;
    if (is("fill")) return action::fill;
    if (is("rmb") || is("ds")) return action::reserve;
    if (is("align")) return action::align;
    if (is("assert")) return action::assert;
    if (is("include") || is("end")) return action::nothing;
    return action::unknown;
}

// A line with something to assemble, and what the passes learn of it once
// and keep: its text is the same in every pass. Lines with nothing to
// assemble (blank, or only a comment) have none: a large program is mostly
// such lines.
struct line {
    size_t Index = 0;  // its place in Source::Lines
    Statement St;      // views into the source's text; empty when malformed
    action What = action::none;
    const Instruction* Ins = nullptr;  // for an instruction
    int32_t Label = -1;                // the symbol its label defined in the first pass; -1 for none
    bool Wide = false;                 // the statement took its longest form in the first pass
    bool Early = false;                // a value that fixes addresses was unknown in the first pass
    int Size = 0;                      // bytes the statement took in the last pass
    // The items of its operand's list once split: their place in the store of all lines' items.
    bool Split = false;
    uint32_t FirstItem = 0, ItemCount = 0;
    // Its operand worked out in the first pass and kept: its form, or the
    // postbyte of a register list or pair.
    enum class worked : uint8_t { notYet, done, failed };
    worked Prepared = worked::notYet;
    uint8_t Post = 0;
    Operand Mode;
    // Where the error that stops it is in the store of such messages, when
    // it is malformed or its operand failed; -1 for none.
    int32_t Fault = -1;
    // Its expressions, parsed in the first pass in the order the statement
    // evaluates them, which is the same in every pass: their numbers in the
    // store of all.
    size_t FirstExpr = 0;
    uint32_t ExprCount = 0;
};
bool fits16(int64_t v) { return v >= -32768 && v <= 65535; }

class assembler final : public Names {
public:
    assembler(Source src, Output& out, bool listing) : src_(std::move(src)), out_(out) {
        if (listing) listing_.emplace();
    }

    void Run() {
        // A program cut short by the bound on its length is not worth
        // assembling: its one error says why.
        if (src_.TooLong) {
            for (auto& e : src_.Errors) out_.Errors.push_back(std::move(e.D));
            out_.Files = src_.Files;
            return;
        }
        const size_t n = src_.Lines.size();
        for (size_t i = 0; i < n; i++) {
            if (NothingToParse(src_.Lines[i].Text)) continue;
            auto st = ParseLine(src_.Lines[i].Text, IsKeyword);
            if (st && st->Label.empty() && st->Op.empty() && st->Operand.empty()) continue;
            line& l = lines_.emplace_back();
            l.Index = i;
            if (!st) {
                l.What = action::malformed;
                l.Fault = fault(std::move(st.error()));
                continue;
            }
            l.St = *st;
            l.Ins = FindInstruction(l.St.Op);
            l.What = l.Ins ? action::instruction : actionOf(l.St.Op);
        }
        // Most lines have an expression: room for one a line at once.
        exprs_.Reserve(lines_.size());

        pass(true, false);
        // When the first pass gave every constant its value, every label and
        // constant already has its final one (sizes never change after the
        // first pass), and a middle pass would only find that out.
        for (int i = 0; i < maxMiddlePasses && unsettled_; i++) {
            changed_ = false;
            pass(false, false);
            if (!changed_) break;
        }
        if (listing_) {
            size_t bytes = 0, symbols = 0;
            for (const auto& l : src_.Lines) bytes += l.Text.size();
            for (const auto& [name, slot] : index_) symbols += name.size();
            listing_->Reserve(n, bytes, index_.size(), symbols);
        }
        pass(false, true);

        // Each list is in source order already; merging keeps, on one line,
        // the reading errors first, then the first pass's, then the last's.
        const auto byLine = [](const Located& a, const Located& b) { return a.Index < b.Index; };
        std::vector<Located> early, all;
        std::merge(src_.Errors.begin(), src_.Errors.end(), firstErrors_.begin(), firstErrors_.end(),
                   std::back_inserter(early), byLine);
        std::merge(early.begin(), early.end(), errors_.begin(), errors_.end(), std::back_inserter(all),
                   byLine);
        for (auto& e : all) out_.Errors.push_back(std::move(e.D));
        for (const auto& [name, slot] : index_)
            if (const auto& s = table_[static_cast<size_t>(slot)]; s.known) out_.Symbols[name] = s.value;
        out_.Files = src_.Files;
        if (listing_) out_.Listing = std::move(*listing_).Text(out_.Symbols);
    }

    std::optional<int64_t> Symbol(std::string_view name) override {
        int32_t slot = -1;
        return Lookup(name, slot);
    }
    // Found once, a symbol stays where it is: a name in an expression is
    // looked up by its text only until it is found. A line's scope is the
    // same in every pass, so the name always means the same symbol.
    std::optional<int64_t> Lookup(std::string_view name, int32_t& slot) override {
        if (slot < 0) {
            auto it = index_.find(qualify(name));
            if (it == index_.end()) return std::nullopt;
            slot = it->second;
        }
        const auto& s = table_[static_cast<size_t>(slot)];
        if (!s.known) return std::nullopt;
        return s.value;
    }
    int64_t Here() override { return here_; }

private:
    Source src_;
    Output& out_;
    // Those with something to assemble, in source order; in small blocks,
    // which are never moved as the list grows and which the allocator
    // reuses, rather than one large block.
    std::deque<line> lines_;
    line* line_ = nullptr;                 // the current one; null for a line with nothing to assemble
    size_t evals_ = 0;                     // expressions the current statement has evaluated so far
    Expressions exprs_;                    // every line's
    std::vector<std::string_view> items_;  // every line's list items
    std::vector<std::string> faults_;      // the lines' errors found once
    std::vector<symbol> table_;            // every symbol, in the order defined
    std::unordered_map<std::string, int32_t> index_;  // each symbol's place in table_, by qualified name
    std::string key_;                   // a qualified name, kept to save an allocation per lookup
    std::vector<Located> firstErrors_;  // found in the first pass only (duplicate labels)
    std::vector<Located> errors_;       // found in the last pass
    std::optional<Listing> listing_;    // only when asked for

    bool first_ = false, final_ = false;
    size_t cur_ = 0;
    int64_t pc_ = 0, here_ = 0;
    int dp_ = 0;              // the direct page the program promised with setdp; -1 for none
    std::string_view scope_;  // the last global label, in the source's text
    bool failed_ = false;     // this statement already has its error
    bool changed_ = false;    // a symbol's value changed in this pass
    bool unsettled_ = false;  // the first pass defined a symbol without a value
    std::vector<uint8_t> bytes_;

    Located at(size_t line, const std::string& msg) const {
        const auto& l = src_.Lines[line];
        return {line, {src_.Files[static_cast<size_t>(l.File)], l.Number, msg}};
    }

    // Records the statement's first error, in the last pass only: earlier
    // passes see values that are not known yet.
    void error(const std::string& msg) {
        if (!final_ || failed_) return;
        failed_ = true;
        errors_.push_back(at(cur_, msg));
    }

    // The name a label is kept under: a local one belongs to the last
    // global label. The result lives until the next call.
    const std::string& qualify(std::string_view name) {
        key_.clear();
        if (!name.empty() && (name[0] == '.' || name[0] == '@')) {
            key_ += scope_;
            key_ += '.';
            name.remove_prefix(1);
        }
        key_ += name;
        return key_;
    }

    std::span<const std::string_view> items(std::string_view operand) {
        line& l = *line_;
        if (!l.Split) {
            l.Split = true;
            l.FirstItem = static_cast<uint32_t>(items_.size());
            std::string_view item;
            for (ListParts parts(operand); parts.Next(item);) items_.push_back(item);
            l.ItemCount = static_cast<uint32_t>(items_.size() - l.FirstItem);
        }
        return {items_.data() + l.FirstItem, l.ItemCount};
    }
    int32_t fault(std::string message) {
        faults_.push_back(std::move(message));
        return static_cast<int32_t>(faults_.size() - 1);
    }
    // Works out once, into into, what read gives for the line's operand;
    // whether it could, and when not, the reason is the line's fault.
    template <class Read, class T>
    bool workedOut(Read read, T& into) {
        line& l = *line_;
        if (l.Prepared == line::worked::notYet) {
            auto got = read();
            if (got)
                into = *got;
            else
                l.Fault = fault(std::move(got.error()));
            l.Prepared = got ? line::worked::done : line::worked::failed;
        }
        return l.Prepared == line::worked::done;
    }
    // The operand's form; null when it has none.
    const Operand* operand(std::string_view text) {
        return workedOut([&] { return ParseOperand(text); }, line_->Mode) ? &line_->Mode : nullptr;
    }
    const std::string& lineFault() const { return faults_[static_cast<size_t>(line_->Fault)]; }

    void define(std::string_view label, int64_t value, bool known) {
        if (first_) {
            if (!known) unsettled_ = true;
            const std::string& name = qualify(label);
            auto it = index_.find(name);
            if (it != index_.end()) {
                const auto& prev =
                    src_.Lines[static_cast<size_t>(table_[static_cast<size_t>(it->second)].line)];
                firstErrors_.push_back(at(cur_, "duplicate label '" + std::string(label) +
                                                    "' (first defined at " +
                                                    src_.Files[static_cast<size_t>(prev.File)] + ":" +
                                                    std::to_string(prev.Number) + ")"));
                return;
            }
            line_->Label = static_cast<int32_t>(table_.size());
            index_.emplace(name, line_->Label);
            table_.push_back({value, known, static_cast<int>(cur_)});
            return;
        }
        // Only the line that defined it in the first pass sets it again.
        if (line_->Label < 0) return;
        auto& s = table_[static_cast<size_t>(line_->Label)];
        const symbol now{value, known, s.line};
        if (!(s == now)) changed_ = true;
        s = now;
    }

    // Evaluates an expression; an unknown value is an error in the last pass.
    Value eval(std::string_view text) {
        line& l = *line_;
        if (first_) {
            const size_t added = exprs_.Add(text);
            if (l.ExprCount++ == 0) l.FirstExpr = added;
        }
        // Past the first pass a statement evaluates what it did then; were
        // it ever to ask for more, the text is read again.
        auto v = evals_ < l.ExprCount ? exprs_.Evaluate(l.FirstExpr + evals_, *this) : Evaluate(text, *this);
        evals_++;
        if (!v) {
            error(v.error());
            return Value{0, false, {}};
        }
        if (!v->Known) {
            if (first_) l.Wide = true;
            if (final_ && !failed_) {
                const std::string missing(v->Missing);
                if (index_.find(qualify(missing)) == index_.end())
                    error("undefined label '" + missing + "'");
                else
                    error("label '" + missing + "' has no value (circular definition?)");
            }
        }
        return *v;
    }

    // A value that fixes addresses must be known when the first pass reaches it.
    std::optional<int64_t> evalNow(std::string_view text) {
        const Value v = eval(text);
        if (first_ && !v.Known) line_->Early = true;
        if (!v.Known) return std::nullopt;
        if (line_->Early) {
            error("value must be defined above this line");
            return std::nullopt;
        }
        return v.V;
    }

    void emit8(int64_t v) { bytes_.push_back(static_cast<uint8_t>(v & 0xFF)); }
    void emit16(int64_t v) {
        emit8(v >> 8);
        emit8(v);
    }

    void pass(bool first, bool final) {
        first_ = first;
        final_ = final;
        pc_ = 0;
        dp_ = 0;
        scope_ = {};
        // Only the listing needs the lines with nothing to assemble.
        if (final_ && listing_) {
            size_t next = 0;
            for (cur_ = 0; cur_ < src_.Lines.size(); cur_++) {
                const bool has = next < lines_.size() && lines_[next].Index == cur_;
                step(has ? &lines_[next++] : nullptr);
            }
            return;
        }
        for (auto& l : lines_) {
            cur_ = l.Index;
            step(&l);
        }
    }

    // One line of a pass; l is null for a line with nothing to assemble.
    void step(line* l) {
        here_ = pc_;
        failed_ = false;
        bytes_.clear();
        int64_t reserve = 0;
        std::optional<int64_t> shown;  // value of an equ, for the listing
        line_ = l;
        evals_ = 0;
        if (l && l->What == action::malformed) {
            error(lineFault());
        } else if (l) {
            statement(l->St, reserve, shown);
        }
        const int size = static_cast<int>(bytes_.size());
        if (final_) {
            commit();
            if (listing_) {
                const bool addressed = l && (!l->St.Label.empty() || !l->St.Op.empty());
                listing_->Add(src_.Lines[cur_], src_.Files[static_cast<size_t>(src_.Lines[cur_].File)], here_,
                              bytes_, shown, addressed);
            }
        }
        if (l) l->Size = size;
        pc_ += size + reserve;
    }

    void commit() {
        for (size_t i = 0; i < bytes_.size(); i++) {
            const int64_t a = here_ + static_cast<int64_t>(i);
            if (a > 0xFFFF) return error("address beyond $FFFF");
            const auto ua = static_cast<size_t>(a);
            if (out_.Written[ua]) return error("overlaps earlier output at " + hex4(a));
            out_.Image[ua] = bytes_[i];
            out_.Written[ua] = true;
        }
    }

    void statement(const Statement& st, int64_t& reserve, std::optional<int64_t>& shown) {
        const action what = line_->What;
        if (what == action::equ) {
            if (st.Label.empty()) return error("equ needs a label");
            const Value v = eval(st.Operand);
            define(st.Label, v.V, v.Known);
            if (v.Known) shown = v.V;
            return;
        }
        // A label on an org line names the new address.
        if (what == action::org) directive(st, reserve);
        if (!st.Label.empty()) {
            const bool local = st.Label[0] == '.' || st.Label[0] == '@';
            if (!local) scope_ = st.Label;
            define(st.Label, pc_, true);
        }
        if (what == action::none || what == action::org) return;
        if (what == action::unknown) return error("unknown instruction '" + Lower(st.Op) + "'");
        if (what != action::instruction) return directive(st, reserve);
        instruction(*line_->Ins, st.Operand);
        // A failed statement keeps the size it had, so later addresses stay put.
        if (failed_ && !first_) bytes_.resize(static_cast<size_t>(line_->Size), 0);
    }

    void directive(const Statement& st, int64_t& reserve) {
        const action what = line_->What;
        if (what == action::nothing) return;
        if (what == action::org) {
            const auto v = evalNow(st.Operand);
            if (!v) return;
            if (*v < 0 || *v > 0xFFFF) return error("address out of range");
            pc_ = here_ = *v;
            return;
        }
        if (what == action::setdp) {
            if (st.Operand.empty()) {
                dp_ = -1;
                return;
            }
            const auto v = evalNow(st.Operand);
            if (!v) return;
            if (*v < -1 || *v > 0xFF) return error("direct page out of range");
            dp_ = static_cast<int>(*v);
            return;
        }
        if (what == action::bytes) {
            const auto& items = this->items(st.Operand);
            if (items.empty()) return error("missing data");
            for (const auto& item : items) {
                if (LooksLikeString(item)) {
                    auto s = ParseString(item);
                    if (!s) return error(s.error());
                    bytes_.insert(bytes_.end(), s->begin(), s->end());
                    continue;
                }
                if (item.empty()) return error("missing value");
                const Value v = eval(item);
                if (v.Known && !fits8(v.V)) error("value out of range for a byte");
                emit8(v.V);
            }
            return;
        }
        if (what == action::words) {
            const auto& items = this->items(st.Operand);
            if (items.empty()) return error("missing data");
            for (const auto& item : items) {
                if (item.empty()) return error("missing value");
                const Value v = eval(item);
                if (v.Known && !fits16(v.V)) error("value out of range for a word");
                emit16(v.V);
            }
            return;
        }
        if (what == action::fill) {
            const auto& items = this->items(st.Operand);
            if (items.size() != 2) return error("fill needs a value and a count");
            const Value v = eval(items[0]);
            if (v.Known && !fits8(v.V)) error("value out of range for a byte");
            const auto count = evalNow(items[1]);
            if (!count) return;
            if (*count < 0 || *count > 0x10000) return error("fill count out of range");
            bytes_.assign(static_cast<size_t>(*count), static_cast<uint8_t>(v.V & 0xFF));
            return;
        }
        if (what == action::reserve) {
            const auto count = evalNow(st.Operand);
            if (!count) return;
            if (*count < 0 || *count > 0x10000) return error("reserve count out of range");
            reserve = *count;
            return;
        }
        if (what == action::align) {
            const auto n = evalNow(st.Operand);
            if (!n) return;
            if (*n < 1 || *n > 0x10000) return error("alignment out of range");
            reserve = (*n - pc_ % *n) % *n;
            return;
        }
        if (what == action::assert) {
            const auto& items = this->items(st.Operand);
            if (items.empty() || items.size() > 2)
                return error("assert needs a condition and an optional message");
            const Value v = eval(items[0]);
            std::string msg(items[0]);
            if (items.size() == 2) {
                auto s = ParseString(items[1]);
                if (!s) return error(s.error());
                msg.assign(s->begin(), s->end());
            }
            if (v.Known && v.V == 0) error("assertion failed: " + msg);
            return;
        }
        error("unknown directive '" + Lower(st.Op) + "'");
    }

    void instruction(const Instruction& ins, std::string_view operandText) {
        const int prefixLen = ins.Prefix ? 1 : 0;
        if (ins.Prefix) emit8(ins.Prefix);
        switch (ins.kind) {
            case Kind::Inherent:
                emit8(ins.Op);
                if (!operandText.empty()) error("bad operand: '" + std::string(ins.Name) + "' takes none");
                return;
            case Kind::Transfer: {
                emit8(ins.Op);
                if (!workedOut([&] { return RegisterPair(operandText); }, line_->Post))
                    return error(lineFault());
                emit8(line_->Post);
                return;
            }
            case Kind::Stack: {
                emit8(ins.Op);
                const bool ontoU = ins.Op == 0x36 || ins.Op == 0x37;
                if (!workedOut([&] { return RegisterList(operandText, ontoU); }, line_->Post))
                    return error(lineFault());
                emit8(line_->Post);
                return;
            }
            case Kind::Branch:
            case Kind::LongBranch: {
                emit8(ins.Op);
                const bool isLong = ins.kind == Kind::LongBranch;
                if (operandText.empty() || operandText[0] == '#' ||
                    operandText.find(',') != std::string_view::npos)
                    return error("bad operand: a branch takes a target address");
                const Value target = eval(operandText);
                const int64_t end = here_ + prefixLen + (isLong ? 3 : 2);
                const int64_t off = target.V - end;
                if (target.Known && (target.V < 0 || target.V > 0xFFFF)) error("address out of range");
                if (isLong) {
                    emit16(off);
                } else {
                    if (target.Known && (off < -128 || off > 127))
                        error("branch out of range (" + std::to_string(off) + " bytes)");
                    emit8(off);
                }
                return;
            }
            case Kind::Immediate: {
                emit8(ins.Op);
                const Operand* operand = this->operand(operandText);
                if (!operand || operand->mode != Operand::Immediate)
                    return error("bad operand: '" + std::string(ins.Name) + "' takes an immediate byte");
                const Value v = eval(operand->Expr);
                if (v.Known && !fits8(v.V)) error("value out of range for a byte");
                emit8(v.V);
                return;
            }
            case Kind::Memory:
            case Kind::Alu:
            case Kind::Store:
            case Kind::Lea:
                break;
        }
        memoryInstruction(ins, operandText, prefixLen);
    }

    void memoryInstruction(const Instruction& ins, std::string_view operandText, int prefixLen) {
        const Operand* operand = this->operand(operandText);
        if (!operand) return error(lineFault());
        const bool rmw = ins.kind == Kind::Memory;
        const std::string_view name = ins.Name;
        switch (operand->mode) {
            case Operand::None:
                return error("bad operand: '" + std::string(name) + "' needs an operand");
            case Operand::Immediate: {
                if (ins.kind != Kind::Alu)
                    return error("bad operand: '" + std::string(name) + "' has no immediate form");
                emit8(ins.Op);
                const Value v = eval(operand->Expr);
                if (ins.Wide) {
                    if (v.Known && !fits16(v.V)) error("value out of range for a word");
                    emit16(v.V);
                } else {
                    if (v.Known && !fits8(v.V)) error("value out of range for a byte");
                    emit8(v.V);
                }
                return;
            }
            case Operand::Memory: {
                if (ins.kind == Kind::Lea)
                    return error("bad operand: '" + std::string(name) + "' needs an indexed operand");
                const Value v = eval(operand->Expr);
                if (v.Known && (v.V < 0 || v.V > 0xFFFF)) error("address out of range");
                bool direct = false;
                switch (operand->Force) {
                    case Size::Short:
                        direct = true;
                        break;
                    case Size::Long:
                        direct = false;
                        break;
                    case Size::Auto:
                        direct = !line_->Wide && v.Known && dp_ >= 0 && (v.V >> 8) == dp_;
                        break;
                }
                if (direct) {
                    emit8(rmw ? ins.Op : ins.Op + 0x10);
                    emit8(v.V);
                } else {
                    emit8(rmw ? ins.Op + 0x70 : ins.Op + 0x30);
                    emit16(v.V);
                }
                return;
            }
            case Operand::IndexedMode: {
                emit8(ins.kind == Kind::Lea ? ins.Op : rmw ? ins.Op + 0x60 : ins.Op + 0x20);
                const Indexed& ix = operand->Index;
                Value v{0, true, {}};
                if (!ix.Expr.empty()) v = eval(ix.Expr);
                auto post = EncodeIndexed(ix, v, line_->Wide || !v.Known, here_ + prefixLen + 1, bytes_);
                if (!post) return error(post.error());
                return;
            }
        }
    }
};

Output run(Source src, const Options& options) {
    Output out;
    assembler a(std::move(src), out, options.Listing);
    a.Run();
    return out;
}

}  // namespace

Output Assemble(const std::string& path, const Options& options) {
    return run(LoadSource(path, nullptr, options), options);
}

Output AssembleText(const std::string& name, const std::string& text, const Options& options) {
    return run(LoadSource(name, &text, options), options);
}

}  // namespace asm6809
