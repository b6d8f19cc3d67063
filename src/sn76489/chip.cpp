#include "sn76489/chip.h"

// Placeholder until the chip model lands.
namespace sn76489 {
void Chip::Reset() { reg = {}; }
void Chip::Write(uint8_t) {}
int32_t Chip::Tick() { return 0; }
}  // namespace sn76489
