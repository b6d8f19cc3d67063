#pragma once
// A stand-in for the DIP screen's host: bank bytes in memory, and a record of
// every callback the screen makes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dipui/screen.h"

namespace diptest {

struct FakeMachine {
    std::vector<uint8_t> banks;
    std::vector<std::pair<int, uint8_t>> writes;
    int gets = 0, changed = 0, resets = 0;
    std::vector<std::string> said;
    // Bank values the machine takes when it is reset, when set.
    std::vector<uint8_t> afterReset;

    explicit FakeMachine(std::vector<uint8_t> start) : banks(std::move(start)) {}
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // A screen wired to this machine; with hooks, also OnReset, Changed and Say.
    dipui::Screen screen(const dipui::Spec& spec, bool hooks = true) {
        auto s = dipui::Screen::New(
            spec,
            [this](int bank) {
                ++gets;
                return banks.at(size_t(bank));
            },
            [this](int bank, uint8_t v) {
                writes.emplace_back(bank, v);
                banks.at(size_t(bank)) = v;
            });
        if (hooks) {
            s.OnReset = [this] {
                ++resets;
                if (!afterReset.empty()) banks = afterReset;
            };
            s.Changed = [this] { ++changed; };
            s.Say = [this](std::string_view text) { said.emplace_back(text); };
        }
        return s;
    }
};

}  // namespace diptest
