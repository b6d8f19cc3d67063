/*
 * Turns the machine's DIP description into front-end options and converts between their text
 * values and Choices. The constructor completes the option list first, then fills one table per
 * interface version with pointers into its strings, so the list must not change afterwards.
 * Announce offers the newest table the front-end accepts. Read takes values from text to index to
 * Choices, while Value and Tell go the other way. The description is held by reference and has to
 * outlive the object.
 */
#include "libretro/options.h"

#include <cctype>

namespace libretro {

namespace {

// Negative, so that they share option::field with the DIP field indices, which start at 0.
constexpr int viewOption = -1, plusOption = -2;
constexpr const char* dipCategory = "dip";

// "COIN A" -> "torvik_dip_coin_a": option keys are lower case words.
std::string dipKey(std::string_view name) {
    // Field names must differ in more than case and punctuation: "COIN A" and "coin-a" would give
    // the same key.
    std::string key = "torvik_dip_";
    for (char ch : name) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char may
        // hold.
        const auto u = static_cast<unsigned char>(ch);
        key += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
    }
    return key;
}

}  // namespace

Options::Options(const dipui::Spec& spec) : spec_(spec) {
    // The order of the values matters: apply and Value use index 0 as landscape and 1 as classic,
    // and for plus mode below 0 as on and 1 as off.
    opts_.push_back({"torvik_view", "View",
                     "Landscape: 384 x 216 with the statistics panels and the DIP button. Classic: the upright "
                     "224 x 256 picture. L switches it while playing.",
                     {"landscape", "classic"}, {"Landscape", "Classic"}, viewOption, "landscape", ""});
    opts_.push_back({"torvik_plus", "Plus mode",
                     "The play statistics beside the landscape picture. R switches it while playing.",
                     {"on", "off"}, {"On", "Off"}, plusOption, "on", ""});
    for (size_t f = 0; f < spec.Fields.size(); f++) {
        const dipui::Field& field = spec.Fields[f];
        option o{dipKey(field.Name), field.Name,
                 "A DIP switch setting. The machine reads its switches when it starts: reset (R3) to apply.",
                 {}, {}, static_cast<int>(f), "", ""};
        const uint8_t factory = spec.Banks[static_cast<size_t>(field.Bank)].Default;
        for (const dipui::Setting& s : field.Settings) {
            o.values.push_back(s.Name);
            o.labels.push_back(s.Name);
        }
        if (const dipui::Setting* s = field.match(factory)) o.defaultValue = s->Name;
        // When no setting matches the factory byte, the first one becomes the default, so a field
        // with named settings still has one.
        if (o.defaultValue.empty() && !o.values.empty()) o.defaultValue = o.values.front();
        opts_.push_back(std::move(o));
    }

    // The oldest interface lists the default first.
    for (option& o : opts_) {
        // With values a, b, c and default b this gives "desc; b|a|c".
        o.legacy = o.desc + "; " + o.defaultValue;
        for (const std::string& v : o.values)
            if (v != o.defaultValue) o.legacy += "|" + v;
        keys_.push_back(o.key);
    }

    categories_.push_back({dipCategory, "DIP switches",
                           "The machine's switches, as the DIP screen shows them (L3 opens it)."});
    categories_.push_back({nullptr, nullptr, nullptr});
    // One entry more than there are options: the last stays zeroed and its null key ends the
    // table.
    v2_.resize(opts_.size() + 1);
    v1_.resize(opts_.size() + 1);
    for (size_t i = 0; i < opts_.size(); i++) {
        const option& o = opts_[i];
        lr::OptionV2Definition& d2 = v2_[i];
        d2 = {};
        d2.key = o.key.c_str();
        d2.desc = o.desc.c_str();
        d2.info = o.info.c_str();
        // View and plus mode get no category and so stay at the top level of the menu.
        d2.category_key = o.field >= 0 ? dipCategory : nullptr;
        d2.default_value = o.defaultValue.c_str();
        lr::OptionDefinition& d1 = v1_[i];
        d1 = {};
        d1.key = o.key.c_str();
        d1.desc = o.desc.c_str();
        d1.info = o.info.c_str();
        d1.default_value = o.defaultValue.c_str();
        // Stops one short of the array's size, so that a null entry is left to end the values.
        for (size_t v = 0; v < o.values.size() && v + 1 < lr::optionValuesMax; v++) {
            d2.values[v] = {o.values[v].c_str(), o.labels[v].c_str()};
            d1.values[v] = d2.values[v];
        }
        v0_.push_back({o.key.c_str(), o.legacy.c_str()});
    }
    v0_.push_back({nullptr, nullptr});
}

void Options::Announce(lr::EnvironmentFn env) {
    unsigned version = 0;
    // A front-end that doesn't know the query counts as version 0 and gets the oldest form.
    if (!env(lr::envGetCoreOptionsVersion, &version)) version = 0;
    if (version >= 2) {
        lr::OptionsV2 all{categories_.data(), v2_.data()};
        // A refusal falls through to the next older form.
        if (env(lr::envSetCoreOptionsV2, &all)) return;
    }
    if (version >= 1 && env(lr::envSetCoreOptions, v1_.data())) return;
    env(lr::envSetVariables, v0_.data());
}

std::optional<size_t> Options::find(const option& o, std::string_view value) const {
    for (size_t v = 0; v < o.values.size(); v++)
        if (o.values[v] == value) return v;
    return std::nullopt;
}

void Options::apply(const option& o, size_t index, Choices& c) const {
    if (o.field == viewOption) {
        // The index serves directly as the view number.
        c.view = static_cast<int>(index);
    } else if (o.field == plusOption) {
        c.plus = index == 0;
    } else {
        const dipui::Field& f = spec_.Fields[static_cast<size_t>(o.field)];
        uint8_t& bank = c.banks[static_cast<size_t>(f.Bank)];
        // Replaces only the bits under the field's mask, since several fields can share a bank:
        // bank 0xFF, mask 0x03 and value 0x02 give 0xFC | 0x02 = 0xFE.
        bank = static_cast<uint8_t>((bank & ~f.Mask) | (f.Settings[index].Value & f.Mask));
    }
}

Choices Options::Read(lr::EnvironmentFn env, const Choices& was) const {
    Choices c = was;
    for (const option& o : opts_) {
        lr::Variable var{o.key.c_str(), nullptr};
        if (!env(lr::envGetVariable, &var) || !var.value) continue;
        // Each option is applied on top of the ones before it, so fields of one bank add up in c.
        if (auto index = find(o, var.value)) apply(o, *index, c);
    }
    return c;
}

std::string_view Options::Value(size_t which, const Choices& c) const {
    const auto& o = opts_[which];
    if (o.field == viewOption) return o.values[c.view == 0 ? 0 : 1];
    if (o.field == plusOption) return o.values[c.plus ? 0 : 1];
    const dipui::Field& f = spec_.Fields[static_cast<size_t>(o.field)];
    const dipui::Setting* s = f.match(c.banks[static_cast<size_t>(f.Bank)]);
    // Empty when the bank's bits match none of the field's settings; Tell then skips the option.
    return s ? std::string_view(s->Name) : std::string_view();
}

void Options::Tell(lr::EnvironmentFn env, const Choices& was, const Choices& now) const {
    for (size_t i = 0; i < opts_.size(); i++) {
        const std::string_view v = Value(i, now);
        // Compares by option, not by bank, so a changed bank byte reports only the fields whose
        // setting changed.
        if (v.empty() || v == Value(i, was)) continue;
        // The value is one of the option's own strings, which outlive the call.
        lr::Variable var{opts_[i].key.c_str(), v.data()};
        env(lr::envSetVariable, &var);
    }
}

Choices Options::Defaults() const {
    Choices c;
    c.view = 0;
    c.plus = true;
    // Bounded by both sizes; a bank the description lacks stays 0.
    for (size_t b = 0; b < c.banks.size() && b < spec_.Banks.size(); b++) c.banks[b] = spec_.Banks[b].Default;
    return c;
}

}  // namespace libretro
