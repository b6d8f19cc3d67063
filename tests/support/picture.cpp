/*
 * Hashes a canvas and writes a PNG only when the hash is not the expected one.
 */
#include "support/picture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "canvas/png.h"

namespace testsupport {

std::string SavePicture(const canvas::Canvas& c, const std::string& name) {
    std::string path = name + ".png";
    canvas::WritePNG(c, path);
    return path;
}

void ExpectPicture(const canvas::Canvas& c, uint64_t want, const std::string& name) {
    uint64_t got = canvas::Hash(c);
    if (got == want) return;
    char hex[32];
    // Formatted as a C++ literal with all sixteen digits, ready to paste in as an expected value.
    std::snprintf(hex, sizeof hex, "0x%016llxULL", static_cast<unsigned long long>(got));
    ADD_FAILURE() << "picture " << name << " has hash " << hex << "; written to " << SavePicture(c, name);
}

}  // namespace testsupport
