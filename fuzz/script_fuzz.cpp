// Input scripts: parsed, written back event by event and parsed again to
// the same events, then played on a cabinet for a bounded number of updates.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine.h"
#include "platform/script.h"

namespace {
// Enough updates for the pad, pointer and DIP screen to act; a longer run
// only repeats them at a high cost per input.
constexpr int64_t maxUpdates = 24;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto s = platform::ParseScript({reinterpret_cast<const char*>(data), size});
    if (!s) return 0;
    std::string again;
    for (const auto& e : s->Events) again += platform::FormatEvent(e) + "\n";
    auto back = platform::ParseScript(again);
    if (!back || back->Events != s->Events) __builtin_trap();

    fuzzing::Machine m(s->StartDips());
    m.win.SetDrawing(true);
    const int64_t updates = std::min(maxUpdates, s->Events.empty() ? 1 : s->Events.back().Update + 2);
    platform::Held held;
    size_t next = 0;
    for (int64_t u = 0; u < updates; u++) {
        s->Apply(u, held, next);
        m.win.HoldAll(held);
        if (!m.win.Step(*m.cab).IsOk()) break;
    }
    return 0;
}
