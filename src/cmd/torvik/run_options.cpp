/*
 * Turns the argument list into RunOptions in one pass, then checks the combinations. The program's
 * own options are consumed as they are met, while archive paths and the cabinet's switches collect
 * in a list that cabinet::ParseOptions reads afterwards. Rules that involve several options wait
 * until the end, so the order of the arguments does not matter to them.
 */
#include "cmd/torvik/run_options.h"

#include <array>
#include <charconv>
#include <utility>

namespace torvik {

namespace {

// Pairs a switch with the RunOptions member it fills, so that one table serves both the parsing
// loop and the later check for --headless.
struct valueOption {
    const char* name;
    std::string RunOptions::*field;
};

constexpr std::array<valueOption, 8> fileOptions{{
    {"--input", &RunOptions::Input},
    {"--png", &RunOptions::PNG},
    {"--wav", &RunOptions::WAV},
    {"--ram", &RunOptions::RAM},
    {"--record", &RunOptions::Record},
    {"--replay", &RunOptions::Replay},
    {"--load-state", &RunOptions::LoadState},
    {"--save-state", &RunOptions::SaveState},
}};

bool isCabinetSwitch(const std::string& a) {
    return a == "-classic" || a == "--classic" || a == "-plus" || a == "--plus";
}

}  // namespace

std::expected<RunOptions, std::string> ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions o;
    std::vector<std::string> rest;
    // Declared outside the loop because the archive loop further down goes on from where this one
    // stops.
    size_t i = 0;
    for (; i < args.size(); i++) {
        const std::string& a = args[i];
        if (a == "--") {
            // The break skips the loop's own increment, so step past the "--" here. For a.zip --
            // -b.zip, i becomes 2 and "-b.zip" is taken as an archive.
            i++;
            break;
        }
        if (a == "--help" || a == "-h") {
            o.Help = true;
            return o;
        }
        if (a == "--version") {
            o.Version = true;
            return o;
        }
        if (a == "--check-roms") {
            o.CheckROMs = true;
            continue;
        }
        if (a == "--headless") {
            o.Headless = true;
            continue;
        }
        if (a == "--demo") {
            o.Demo = true;
            continue;
        }
        bool isFile = false;
        for (const valueOption& v : fileOptions) {
            if (a != v.name) continue;
            // An empty value is refused, so an empty field later means that the option was not
            // given.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return std::unexpected(std::string(v.name) + " needs a file name");
            o.*v.field = args[++i];
            isFile = true;
        }
        if (isFile) continue;
        if (a == "--frames") {
            if (i + 1 >= args.size()) return std::unexpected(std::string("--frames needs a number"));
            const std::string& n = args[++i];
            int64_t v = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            // The number must fill the whole argument: "60x" stops short of the end, "0" fails v <
            // 1, and a value too large for 64 bits sets ec.
            if (n.empty() || ec != std::errc() || end != n.data() + n.size() || v < 1)
                return std::unexpected("--frames needs a whole number of updates of 1 or more, not \"" + n +
                                       "\"");
            o.Frames = v;
            continue;
        }
        if (a.starts_with('-') && !isCabinetSwitch(a))
            return std::unexpected("unknown option " + a + " (see torvik --help)");
        rest.push_back(a);
    }
    o.Cabinet = cabinet::ParseOptions(rest);
    // After "--" every argument names an archive, dashes and all.
    for (; i < args.size(); i++)
        if (!args[i].empty()) o.Cabinet.Archives.push_back(args[i]);
    // Frames keeps its initial -1 unless --frames was given, as parsed values start at 1.
    if (o.Headless && o.Frames < 0) return std::unexpected(std::string("--headless needs --frames N"));
    if (!o.Headless) {
        for (const valueOption& v : fileOptions) {
            std::string_view name(v.name);
            bool windowed = name == "--record" || name == "--replay";
            if (!windowed && !(o.*v.field).empty())
                return std::unexpected(std::string(v.name) + " needs --headless");
        }
        if (o.Frames >= 0) return std::unexpected(std::string("--frames needs --headless"));
    }
    if (!o.Replay.empty() && !o.Input.empty())
        return std::unexpected(std::string("--replay and --input cannot be used together"));
    return o;
}

}  // namespace torvik
