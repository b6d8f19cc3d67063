#include "dipui/screen.h"

namespace dipui {

namespace {
// Three banks need the tighter layout; one or two get more room.
bool tight(const dipui::Spec& s) { return s.Banks.size() >= 3; }
}  // namespace

int Screen::bankY(int i) const { return 34 + (tight(*Spec) ? 45 : 78) * i; }

int Screen::bankBodyH() const { return tight(*Spec) ? 26 : 30; }

// The setting rows share 150 pixels, at a pitch of 15 down to 11.
int Screen::rowH() const {
    const int64_t m = int64_t(Spec->Fields.size());
    for (int h = 15; h > 11; --h)
        if (m * h <= 150) return h;
    return 11;
}

int Screen::resetY() const { return tight(*Spec) ? 172 : 164; }

std::vector<Hit> Screen::Hits() const {
    std::vector<Hit> hits;
    const int body = bankBodyH();
    for (int i = 0; i < int(Spec->Banks.size()); ++i)
        for (int j = 1; j <= 8; ++j) {
            const int k = Spec->Banks[i].bitFor(j);
            if (k < 0) continue;
            // The switches of a bank tile x 14 to 119 without gaps; the
            // height takes in the switch numbers under the body.
            const Rect r{j == 1 ? 14 : 12 * j + 7, bankY(i) + 4, j == 1 || j == 8 ? 17 : 12, body + 10};
            hits.push_back({r, hitSwitch, i, k, 0});
        }
    const int pitch = rowH();
    for (int f = 0; f < int(Spec->Fields.size()); ++f)
        hits.push_back({{136, 34 + pitch * f, 236, pitch - 2}, hitSetting, 0, 0, f});
    const int y = resetY();
    hits.push_back({{14, y, 112, 18}, hitReset});
    hits.push_back({{14, y + 24, 54, 14}, hitDefaults});
    hits.push_back({{72, y + 24, 54, 14}, hitClose});
    return hits;
}

int Screen::At(int x, int y) const {
    const auto hits = Hits();
    for (int i = 0; i < int(hits.size()); ++i)
        if (hits[i].R.Contains(x, y)) return i;
    return -1;
}

}  // namespace dipui
