#include "cmd/torvik/errapp.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorWindowText, FoldersFitTheWindowAndComeOnce) {
    const std::string demo = "\n\nTo try Torvik without a ROM set: torvik --demo";
    // Named archives: nothing was searched.
    EXPECT_EQ(torvik::errorWindowText("Problem.", {}, "/home/u"), "Problem." + demo);
    // 50 columns a line: a longer folder keeps its end; the home folder is "~".
    const std::string deep = "/srv/" + std::string(60, 'a') + "/roms";
    EXPECT_EQ(torvik::errorWindowText("Problem.", {"/home/u/", "/home/u/bin/", deep, "/home/u"}, "/home/u/"),
              "Problem.\n\nSearched, in this order:\n  ~\n  ~/bin\n  ..." + std::string(42, 'a') + "/roms" + demo);
}

}  // namespace
