#pragma once
// The assembler include file that gives the art's and colour tables' names
// to the program: tile_NAME and spr_NAME codes, grp_NAME and sgrp_NAME
// look-up groups.
#include <string>

#include "art.h"
#include "palette.h"

namespace carttools {

std::string NamesInclude(const Art& art, const Palette& palette);

}  // namespace carttools
