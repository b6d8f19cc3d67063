// Hostile files: a ROM archive whose thousands of directory entries all name
// one chip and share one member of 1 MiB of zeros, and a statistics file of
// many thousand unknown keys. Both must be answered in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/loader.h"
#include "stats/tracker.h"
#include "support/craftedzip.h"

namespace {

namespace fs = std::filesystem;

// A file under the temporary folder, removed when this goes.
struct scratchFile {
    fs::path path;
    explicit scratchFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : path(fs::temp_directory_path() / ("torvik-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~scratchFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

void BM_LoadSharedMemberArchive(benchmark::State& state) {
    testsupport::CraftedZip zip;
    zip.Members = {{"912r03.c4", std::vector<uint8_t>(std::size_t{1} << 20), true}};
    zip.Directory = testsupport::SharedEntries("912r03.c4", static_cast<std::size_t>(state.range(0)));
    zip.Zip64 = zip.Directory.size() > 0xFFFF;
    scratchFile file("shared.zip", zip.Bytes());
    const std::vector<std::string> paths = {file.path.string()};
    for (auto _ : state) {
        auto r = assets::Load(paths);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::to_string(fs::file_size(file.path)) + " bytes");
}
BENCHMARK(BM_LoadSharedMemberArchive)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A statistics file of `keys` distinct unknown keys of one to three letters
// and digits, the six known ones last: 131000 keys fill just under 1 MiB.
std::vector<uint8_t> manyKeys(std::size_t keys) {
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text = "{";
    for (std::size_t i = 0; i < keys; ++i) {
        std::string key;
        for (std::size_t n = i; key.empty() || n > 0; n /= alphabet.size())
            key += alphabet[n % alphabet.size()];
        text += "\"" + key + "\":0,";
    }
    text += R"("Games":1,"Kicks":2,"Jumps":3,"Foes":4,"BestScore":5,"BestFoes":6})";
    return {text.begin(), text.end()};
}

void BM_LoadStatsManyKeys(benchmark::State& state) {
    scratchFile file("stats.json", manyKeys(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        stats::Tracker t;
        t.Load(file.path);
        benchmark::DoNotOptimize(t.Life);
    }
    state.SetLabel(std::to_string(fs::file_size(file.path)) + " bytes");
}
BENCHMARK(BM_LoadStatsManyKeys)->Arg(10000)->Arg(60000)->Arg(131000)->Unit(benchmark::kMillisecond);

}  // namespace
