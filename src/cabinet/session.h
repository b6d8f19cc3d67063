#pragma once
// How a front-end wants its cabinet: the one record the windowed run, the
// headless run and hosts build a cabinet from.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cabinet/options.h"
#include "platform/platform.h"

namespace cabinet {

// What the cabinet does with one of its files.
enum class FileUse {
    Ignore,     // neither read nor written
    Read,       // read at start, never written (a replay is not the user's session)
    ReadWrite,  // read at start and kept up to date
};

struct Session {
    // The archives to load; empty: searched for where the program lives.
    std::vector<std::string> Archives{};
    // The view and plus mode to start in; absent: the saved ones.
    std::optional<int> View{};
    std::optional<bool> Plus{};

    FileUse Settings = FileUse::ReadWrite;  // settings.json
    FileUse Stats = FileUse::ReadWrite;     // stats.json
    // The folder of the cabinet's files (settings, statistics, save state
    // slots, screenshots); empty: the per-user configuration folder.
    std::filesystem::path Folder{};
    // False: the cabinet has no folder at all; nothing is read or written,
    // and the slots and screenshots say so.
    bool HasFolder = true;

    // Machine frames per fast-forward update when positive; otherwise as
    // many as the time budget allows (at least two).
    int FastFrames = 0;
    // The three DIP banks the machine starts with, over the saved ones.
    std::optional<std::array<uint8_t, 3>> StartBanks{};

    // Run inside a host: a quit request during a game restarts the machine.
    bool Embedded = false;
    // The host's audio context, which must outlive the cabinet; null: the
    // cabinet opens its own at outputRate.
    platform::AudioContext* Audio = nullptr;
};

// The command line's choice: -classic gives the classic view without plus
// mode; otherwise -plus gives the landscape view with it.
Session SessionFor(const Options& opts);

// Turns s into a replay's or a recording's session: fast-forward runs the
// fixed frame count both need; a replay also starts from the recording's
// banks and writes neither settings nor statistics.
void ForRecording(Session& s);
void ForReplay(Session& s, std::optional<std::array<uint8_t, 3>> startBanks);

}  // namespace cabinet
