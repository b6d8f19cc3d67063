#include "platform/presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Each case is a sequence of updates; in each, the events that came before
// it: 'd' down, 'u' up, 'r' a repeated down from the keyboard's auto-repeat.
TEST(PressCounter, CountsUpdatesFromTheEventsBetweenThem) {
    struct pressCase {
        const char* name;
        std::vector<std::string> updates;
        std::vector<int> want;
    };
    const pressCase cases[] = {
        {"held for three updates", {"d", "", "", "u", ""}, {1, 2, 3, 0, 0}},
        {"auto-repeat is no new press", {"d", "r", "rr", ""}, {1, 2, 3, 4}},
        {"a tap within one update is seen once", {"du", "", ""}, {1, 0, 0}},
        {"released and pressed again within one update", {"d", "", "ud", ""}, {1, 2, 1, 2}},
        {"tapped twice within one update", {"dudu", ""}, {1, 0}},
        {"pressed while held counts on", {"d", "d", ""}, {1, 2, 3}},
        {"up without down", {"u", ""}, {0, 0}},
    };
    for (const auto& c : cases) {
        PressCounter p;
        std::vector<int> got;
        for (const auto& events : c.updates) {
            for (char e : events) {
                if (e == 'u')
                    p.Up();
                else
                    p.Down();
            }
            got.push_back(p.Next());
        }
        EXPECT_EQ(got, c.want) << c.name;
    }
}

}  // namespace
}  // namespace platform
