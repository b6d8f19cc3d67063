#pragma once
// Finding the ROM set archives when none were named, and the text shown when
// loading them fails.
#include <string>
#include <string_view>
#include <vector>

#include "assets/loader.h"

namespace cabinet {

// Where the running program lives; an empty field could not be determined.
struct Locations {
    std::string Executable;  // path of the running executable
    std::string Home;        // the user's home folder
    std::string DataHome;    // the user's data folder (~/.local/share)
};

// The real process's locations: /proc/self/exe; $HOME or else the password
// database; $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
Locations ProcessLocations();

// The folders searched, in order: ".", then (with an executable path) its
// folder D, D/roms, D/../Resources and D/../../.., and for an installed
// program (D named "bin" or "games") D/../share/torvik/roms, then the user's data
// folder's torvik/roms, then the home folder.
std::vector<std::string> searchDirs(const Locations& where);
std::vector<std::string> searchDirs();

// Absolute paths of every existing "torvik.zip" and "valdrine.zip" in the
// search folders, in search order, each once.
std::vector<std::string> FindROMs(const Locations& where);
std::vector<std::string> FindROMs();

// The message for a failed load of `paths`.
std::string romProblem(const assets::LoadError& err, const std::vector<std::string>& paths);

// A message laid out for the error window as one line for a log: runs of
// blanks and line breaks become one space, none at either end.
std::string OneLine(std::string_view text);

}  // namespace cabinet
