#include "cmd/torvik/errapp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ErrorWindowText, FoldersFitTheWindowAndComeOnce) {
    const std::string demo = "\n\nTo try Torvik without a ROM set: torvik --demo";
    // Named archives: nothing was searched.
    EXPECT_EQ(torvik::errorWindowText("Problem.", {}, "/home/u"), "Problem." + demo);
    // 50 columns a line: a longer folder keeps its end; the home folder is "~".
    const std::string deep = "/srv/" + std::string(60, 'a') + "/roms";
    // Shown with the system's own separator.
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(torvik::errorWindowText("Problem.", {"/home/u/", "/home/u/bin/", deep, "/home/u"}, "/home/u/"),
              "Problem.\n\nSearched, in this order:\n  ~\n  ~" + sep + "bin\n  ..." + std::string(42, 'a') + sep +
                  "roms" + demo);
}

}  // namespace
