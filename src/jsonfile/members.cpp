#include "jsonfile/members.h"

#include <exception>
#include <string>

namespace jsonfile {

namespace {

using json = nlohmann::json;

// SAX events turned into the wanted members. Only the depth is tracked below
// the top level, so skipped values cost the parse and nothing more.
class memberPicker {
public:
    memberPicker(std::span<const std::string_view> names, std::vector<Member>& into)
        : names_(names), into_(into) {}

    bool null() { return scalar(nullptr); }
    bool boolean(bool v) { return scalar(v); }
    bool number_integer(json::number_integer_t v) { return scalar(v); }
    bool number_unsigned(json::number_unsigned_t v) { return scalar(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return scalar(v); }
    bool string(json::string_t& v) { return scalar(std::move(v)); }
    bool binary(json::binary_t&) { return false; }  // not in JSON text

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& name) {
        if (depth_ != 1) return true;
        pending_ = names_.size();
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (SameIgnoringCase(name, names_[i])) pending_ = i;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const std::exception&) { return false; }

private:
    template <typename T>
    bool scalar(T&& v) {
        if (depth_ == 0) return false;  // the text is not an object
        if (depth_ == 1 && pending_ < names_.size()) into_.push_back({pending_, json(std::forward<T>(v))});
        pending_ = names_.size();
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0 && !object) return false;
        pending_ = names_.size();
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::span<const std::string_view> names_;
    std::vector<Member>& into_;
    std::size_t depth_ = 0;
    std::size_t pending_ = names_.size();  // the name of the member whose value comes next
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::optional<std::vector<Member>> ReadMembers(std::string_view text,
                                               std::span<const std::string_view> names) {
    // The parser takes a NUL byte for the end of its input, which would let
    // anything after one pass unseen.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<Member> members;
    memberPicker picker(names, members);
    try {
        if (!json::sax_parse(text.begin(), text.end(), &picker)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory: as good as unreadable
    }
    return members;
}

}  // namespace jsonfile
