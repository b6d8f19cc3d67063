#include "board/board.h"
#include "board/gfx.h"

// Placeholder until the renderer lands.
namespace board {
std::unique_ptr<Gfx> NewGfx(std::span<const uint8_t>, std::span<const uint8_t>, std::span<const uint8_t>) {
    return std::make_unique<Gfx>();
}
std::vector<std::vector<uint8_t>> decode(std::span<const uint8_t>, int) { return {}; }
void Rotate(const canvas::Canvas&, canvas::Canvas&) {}
void Board::Render(const Gfx& gfx, canvas::Canvas& dst) const { render(gfx, dst, false); }
void Board::RenderHUD(const Gfx& gfx, canvas::Canvas& dst) const { render(gfx, dst, true); }
void Board::render(const Gfx&, canvas::Canvas&, bool) const {}
}  // namespace board
