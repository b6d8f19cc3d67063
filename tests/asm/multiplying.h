#pragma once
// Sources that multiply through includes: a.asm includes b.asm a thousand
// times, which includes c.asm (one line, last) a thousand times, a million
// copies in all. For the tests of the bound on expanded source and its benchmark.
#include <optional>
#include <string>

#include "asm/asm.h"

namespace asmtest {

// Serves the three files; counts every read in reads when given.
inline asm6809::FileReader MultiplyingIncludes(std::string last, int* reads = nullptr) {
    return [last, reads](const std::string& path) -> std::optional<std::string> {
        if (reads) ++*reads;
        std::string text;
        if (path == "a.asm")
            for (int i = 0; i < 1000; i++) text += " include \"b.asm\"\n";
        else if (path == "b.asm")
            for (int i = 0; i < 1000; i++) text += " include \"c.asm\"\n";
        else if (path == "c.asm")
            text = last + "\n";
        else
            return std::nullopt;
        return text;
    };
}

}  // namespace asmtest
