#pragma once
// A key's or button's press duration, counted in updates from the events
// seen between them, so that a tap shorter than one update still shows as a
// press and a release and press within one update as a new press.
#include <limits>

namespace platform {

class PressCounter {
public:
    void Down() {
        if (down_) return;  // auto-repeat is no new press
        down_ = true;
        pressed_ = true;
    }
    void Up() {
        if (!down_) return;
        down_ = false;
        released_ = true;
    }
    // The duration for the update about to run: 0 up, 1 newly pressed, then counting.
    int Next() {
        if (pressed_ && (duration_ == 0 || released_)) {
            duration_ = 1;
        } else if (down_) {
            if (duration_ < std::numeric_limits<int>::max()) duration_++;
        } else {
            duration_ = 0;
        }
        pressed_ = released_ = false;
        return duration_;
    }

private:
    bool down_ = false;
    bool pressed_ = false;   // went down since the last update
    bool released_ = false;  // went up since the last update
    int duration_ = 0;
};

}  // namespace platform
