#pragma once
// The core's options: the view, plus mode and every DIP setting under its own
// name, with the values the DIP screen shows. Built once from the machine's
// DIP description, in the forms of each version of the options interface,
// and translated between option values and the cabinet's view, plus mode and
// switch banks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dipui/spec.h"
#include "libretro/abi.h"

namespace libretro {

// What the options decide.
struct Choices {
    int view = 0;  // cabinet::landscapeView or classicView
    bool plus = true;
    std::array<uint8_t, 3> banks{};
    friend bool operator==(const Choices&, const Choices&) = default;
};

class Options {
public:
    // The options of a DIP description whose banks are the machine's three.
    explicit Options(const dipui::Spec& spec);
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // Offers the options to the front-end in the newest form it takes.
    void Announce(lr::EnvironmentFn env);

    // The choices the front-end's values give, starting from was: a key the
    // front-end does not answer, or answers with an unknown value, keeps
    // was's part; bits of a bank no option covers are kept too.
    Choices Read(lr::EnvironmentFn env, const Choices& was) const;
    // Tells the front-end the values of every option that differs between
    // was and now (a front-end without that command keeps its own).
    void Tell(lr::EnvironmentFn env, const Choices& was, const Choices& now) const;

    // The defaults: landscape, plus on, the factory switches.
    Choices Defaults() const;

    // For tests and the help text: every key, and the value an option has under c.
    const std::vector<std::string>& Keys() const { return keys_; }
    std::string_view Value(size_t which, const Choices& c) const;

private:
    struct option {
        std::string key, desc, info;
        std::vector<std::string> values, labels;
        int field = -1;  // index into the DIP fields; negative: the view or plus mode
        std::string defaultValue;
        std::string legacy;  // "desc; a|b|c" for the oldest interface
    };
    // The value name's index in o, or nullopt.
    std::optional<size_t> find(const option& o, std::string_view value) const;
    void apply(const option& o, size_t index, Choices& c) const;

    const dipui::Spec& spec_;
    std::vector<option> opts_;
    std::vector<std::string> keys_;
    // The tables the interfaces take, pointing into opts_.
    std::vector<lr::OptionCategory> categories_;
    std::vector<lr::OptionV2Definition> v2_;
    std::vector<lr::OptionDefinition> v1_;
    std::vector<lr::Variable> v0_;
};

}  // namespace libretro
