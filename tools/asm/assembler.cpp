// The passes: the first settles every statement's size (the longest form
// wherever a value is not yet known), the middle ones resolve constants that
// refer forward, the last emits bytes, the listing and every error.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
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
bool fits16(int64_t v) { return v >= -32768 && v <= 65535; }

class assembler final : public Names {
public:
    assembler(Source src, Output& out) : src_(std::move(src)), out_(out) {}

    void Run() {
        // A program cut short by the bound on its length is not worth
        // assembling: its one error says why.
        if (src_.TooLong) {
            for (auto& e : src_.Errors) out_.Errors.push_back(std::move(e.D));
            out_.Files = src_.Files;
            return;
        }
        const size_t n = src_.Lines.size();
        parsed_.resize(n);
        wide_.assign(n, false);
        early_.assign(n, false);
        sizes_.assign(n, 0);
        pieces_.resize(n);
        instructions_.assign(n, nullptr);
        for (size_t i = 0; i < n; i++) {
            auto st = ParseLine(src_.Lines[i].Text, IsKeyword);
            if (st && st->Label.empty() && st->Op.empty() && st->Operand.empty()) continue;
            if (st && !st->Op.empty() && !IsDirective(st->Op)) instructions_[i] = FindInstruction(st->Op);
            parsed_[i] = std::make_unique<const std::expected<Statement, std::string>>(std::move(st));
        }

        pass(true, false);
        for (int i = 0; i < maxMiddlePasses; i++) {
            changed_ = false;
            pass(false, false);
            if (!changed_) break;
        }
        pass(false, true);

        // Each list is in source order already; merging keeps, on one line,
        // the reading errors first, then the first pass's, then the last's.
        const auto byLine = [](const Located& a, const Located& b) { return a.Index < b.Index; };
        std::vector<Located> early, all;
        std::merge(src_.Errors.begin(), src_.Errors.end(), firstErrors_.begin(), firstErrors_.end(),
                   std::back_inserter(early), byLine);
        std::merge(early.begin(), early.end(), errors_.begin(), errors_.end(), std::back_inserter(all), byLine);
        for (auto& e : all) out_.Errors.push_back(std::move(e.D));
        for (const auto& [name, s] : syms_)
            if (s.known) out_.Symbols[name] = s.value;
        out_.Files = src_.Files;
        out_.Listing = std::move(listing_).Text(out_.Symbols);
    }

    std::optional<int64_t> Symbol(std::string_view name) override {
        auto it = syms_.find(qualify(name));
        if (it == syms_.end() || !it->second.known) return std::nullopt;
        return it->second.value;
    }
    int64_t Here() override { return here_; }

private:
    Source src_;
    Output& out_;
    // Null for a line with nothing to assemble (blank, or only a comment):
    // a large program is mostly such lines, and each costs only a pointer.
    std::vector<std::unique_ptr<const std::expected<Statement, std::string>>> parsed_;
    std::vector<const Instruction*> instructions_;  // each line's, looked up once; null for none
    std::vector<bool> wide_;  // the statement took its longest form in the first pass
    std::vector<int> sizes_;  // bytes the statement took in the last pass
    std::unordered_map<std::string, symbol> syms_;
    std::string key_;  // a qualified name, kept to save an allocation per lookup
    // Each line's operand split into its items or classified, once: the
    // text is the same in every pass.
    struct operandPieces {
        std::optional<std::vector<std::string>> Items;
        std::optional<std::expected<Operand, std::string>> Mode;
    };
    std::vector<std::unique_ptr<operandPieces>> pieces_;
    std::vector<bool> early_;           // a value that fixes addresses was unknown in the first pass
    std::vector<Located> firstErrors_;  // found in the first pass only (duplicate labels)
    std::vector<Located> errors_;       // found in the last pass
    Listing listing_;

    bool first_ = false, final_ = false;
    size_t cur_ = 0;
    int64_t pc_ = 0, here_ = 0;
    int dp_ = 0;  // the direct page the program promised with setdp; -1 for none
    std::string scope_;
    bool failed_ = false;   // this statement already has its error
    bool changed_ = false;  // a symbol's value changed in this pass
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

    operandPieces& pieces() {
        auto& p = pieces_[cur_];
        if (!p) p = std::make_unique<operandPieces>();
        return *p;
    }
    const std::vector<std::string>& items(const std::string& operand) {
        auto& p = pieces();
        if (!p.Items) p.Items = SplitList(operand);
        return *p.Items;
    }
    const std::expected<Operand, std::string>& operand(const std::string& text) {
        auto& p = pieces();
        if (!p.Mode) p.Mode = ParseOperand(text);
        return *p.Mode;
    }

    void define(const std::string& label, int64_t value, bool known) {
        const std::string name = qualify(label);
        auto it = syms_.find(name);
        if (first_) {
            if (it != syms_.end()) {
                const auto& prev = src_.Lines[static_cast<size_t>(it->second.line)];
                firstErrors_.push_back(at(cur_, "duplicate label '" + label + "' (first defined at " +
                                                    src_.Files[static_cast<size_t>(prev.File)] + ":" +
                                                    std::to_string(prev.Number) + ")"));
                return;
            }
            syms_[name] = {value, known, static_cast<int>(cur_)};
            return;
        }
        if (it != syms_.end() && it->second.line == static_cast<int>(cur_)) {
            const symbol now{value, known, it->second.line};
            if (!(it->second == now)) changed_ = true;
            it->second = now;
        }
    }

    // Evaluates an expression; an unknown value is an error in the last pass.
    Value eval(const std::string& text) {
        auto v = Evaluate(text, *this);
        if (!v) {
            error(v.error());
            return Value{0, false, {}};
        }
        if (!v->Known) {
            if (first_) wide_[cur_] = true;
            auto it = syms_.find(qualify(v->Missing));
            if (it == syms_.end())
                error("undefined label '" + v->Missing + "'");
            else
                error("label '" + v->Missing + "' has no value (circular definition?)");
        }
        return *v;
    }

    // A value that fixes addresses must be known when the first pass reaches it.
    std::optional<int64_t> evalNow(const std::string& text) {
        const Value v = eval(text);
        if (first_ && !v.Known) early_[cur_] = true;
        if (!v.Known) return std::nullopt;
        if (early_[cur_]) {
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
        scope_.clear();
        for (cur_ = 0; cur_ < src_.Lines.size(); cur_++) {
            here_ = pc_;
            failed_ = false;
            bytes_.clear();
            int64_t reserve = 0;
            std::optional<int64_t> shown;  // value of an equ, for the listing
            const auto* st = parsed_[cur_].get();
            if (st && !*st) {
                error(st->error());
            } else if (st) {
                statement(**st, reserve, shown);
            }
            const int size = static_cast<int>(bytes_.size());
            if (final_) {
                commit();
                const bool addressed = st && *st && (!(*st)->Label.empty() || !(*st)->Op.empty());
                listing_.Add(src_.Lines[cur_], src_.Files[static_cast<size_t>(src_.Lines[cur_].File)], here_,
                             bytes_, shown, addressed);
            }
            sizes_[cur_] = size;
            pc_ += size + reserve;
        }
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
        if (st.Op == "equ") {
            if (st.Label.empty()) return error("equ needs a label");
            const Value v = eval(st.Operand);
            define(st.Label, v.V, v.Known);
            if (v.Known) shown = v.V;
            return;
        }
        // A label on an org line names the new address.
        if (st.Op == "org") directive(st, reserve);
        if (!st.Label.empty()) {
            const bool local = st.Label[0] == '.' || st.Label[0] == '@';
            if (!local) scope_ = st.Label;
            define(st.Label, pc_, true);
        }
        if (st.Op.empty() || st.Op == "org") return;
        const Instruction* ins = instructions_[cur_];
        if (!ins && IsDirective(st.Op)) return directive(st, reserve);
        if (!ins) return error("unknown instruction '" + st.Op + "'");
        instruction(*ins, st.Operand);
        // A failed statement keeps the size it had, so later addresses stay put.
        if (failed_ && !first_) bytes_.resize(static_cast<size_t>(sizes_[cur_]), 0);
    }

    void directive(const Statement& st, int64_t& reserve) {
        const std::string& op = st.Op;
        if (op == "include" || op == "end") return;
        if (op == "org") {
            const auto v = evalNow(st.Operand);
            if (!v) return;
            if (*v < 0 || *v > 0xFFFF) return error("address out of range");
            pc_ = here_ = *v;
            return;
        }
        if (op == "setdp") {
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
        if (op == "fcb" || op == "db" || op == "byte" || op == "fcc" || op == "text") {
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
        if (op == "fdb" || op == "dw" || op == "word") {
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
        if (op == "fill") {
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
        if (op == "rmb" || op == "ds") {
            const auto count = evalNow(st.Operand);
            if (!count) return;
            if (*count < 0 || *count > 0x10000) return error("reserve count out of range");
            reserve = *count;
            return;
        }
        if (op == "align") {
            const auto n = evalNow(st.Operand);
            if (!n) return;
            if (*n < 1 || *n > 0x10000) return error("alignment out of range");
            reserve = (*n - pc_ % *n) % *n;
            return;
        }
        if (op == "assert") {
            const auto& items = this->items(st.Operand);
            if (items.empty() || items.size() > 2)
                return error("assert needs a condition and an optional message");
            const Value v = eval(items[0]);
            std::string msg = items[0];
            if (items.size() == 2) {
                auto s = ParseString(items[1]);
                if (!s) return error(s.error());
                msg.assign(s->begin(), s->end());
            }
            if (v.Known && v.V == 0) error("assertion failed: " + msg);
            return;
        }
        error("unknown directive '" + op + "'");
    }

    void instruction(const Instruction& ins, const std::string& operandText) {
        const int prefixLen = ins.Prefix ? 1 : 0;
        if (ins.Prefix) emit8(ins.Prefix);
        switch (ins.kind) {
            case Kind::Inherent:
                emit8(ins.Op);
                if (!operandText.empty()) error("bad operand: '" + std::string(ins.Name) + "' takes none");
                return;
            case Kind::Transfer: {
                emit8(ins.Op);
                auto post = RegisterPair(operandText);
                if (!post) return error(post.error());
                emit8(*post);
                return;
            }
            case Kind::Stack: {
                emit8(ins.Op);
                auto post = RegisterList(operandText, ins.Op == 0x36 || ins.Op == 0x37);
                if (!post) return error(post.error());
                emit8(*post);
                return;
            }
            case Kind::Branch:
            case Kind::LongBranch: {
                emit8(ins.Op);
                const bool isLong = ins.kind == Kind::LongBranch;
                if (operandText.empty() || operandText[0] == '#' ||
                    operandText.find(',') != std::string::npos)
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
                const auto& operand = this->operand(operandText);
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

    void memoryInstruction(const Instruction& ins, const std::string& operandText, int prefixLen) {
        const auto& operand = this->operand(operandText);
        if (!operand) return error(operand.error());
        const bool rmw = ins.kind == Kind::Memory;
        const std::string name(ins.Name);
        switch (operand->mode) {
            case Operand::None:
                return error("bad operand: '" + name + "' needs an operand");
            case Operand::Immediate: {
                if (ins.kind != Kind::Alu) return error("bad operand: '" + name + "' has no immediate form");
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
                    return error("bad operand: '" + name + "' needs an indexed operand");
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
                        direct = !wide_[cur_] && v.Known && dp_ >= 0 && (v.V >> 8) == dp_;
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
                auto post = EncodeIndexed(ix, v, wide_[cur_] || !v.Known, here_ + prefixLen + 1);
                if (!post) return error(post.error());
                bytes_.insert(bytes_.end(), post->begin(), post->end());
                return;
            }
        }
    }
};

Output run(Source src) {
    Output out;
    assembler a(std::move(src), out);
    a.Run();
    return out;
}

}  // namespace

Output Assemble(const std::string& path, const Options& options) {
    return run(LoadSource(path, nullptr, options));
}

Output AssembleText(const std::string& name, const std::string& text, const Options& options) {
    return run(LoadSource(name, &text, options));
}

}  // namespace asm6809
