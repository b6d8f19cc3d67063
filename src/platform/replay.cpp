#include "platform/replay.h"

#include <array>

#include "platform/held.h"

namespace platform {

void ReplayWindow::Advance() {
    script_.Apply(updates_, held_, next_);
    ApplyHeld(held_, scripted_);
    in_ = scripted_;
    // The user's way out: the real key while it is down, the script's otherwise.
    const Input& real = real_.In();
    for (Key k : std::array{Key::Escape, Key::F11})
        if (real.Held(k)) in_.Keys[static_cast<size_t>(k)] = real.Duration(k);
    ++updates_;
}

Status ReplayWindow::Run(Game& g) {
    ReplayGame replay(*this, g);
    return real_.Run(replay);
}

}  // namespace platform
