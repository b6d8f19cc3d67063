/*
 * Makes the files and reference results the libretro tests compare: it runs the program headless
 * and reads back its picture, sound and memory, encodes a Frontend's last picture as PNG, and
 * writes a ROM set as a zip.
 */
#include "libretro/runs.h"

#include "cabinet/machines.h"
#include "canvas/png.h"
#include "program/process.h"

namespace lrtest {

namespace fs = std::filesystem;

HeadlessResult RunHeadless(const fs::path& dir, const std::string& content, const std::string& script, int frames) {
    const fs::path in = dir / "in.txt", png = dir / "out.png", wav = dir / "out.wav", ram = dir / "ram.bin";
    testsupport::WriteBytes(in, std::vector<uint8_t>(script.begin(), script.end()));
    std::vector<std::string> args{program, "--headless", "--frames", std::to_string(frames), "--input", in.string(),
                                  "--png", png.string(), "--wav", wav.string(), "--ram", ram.string()};
    if (content.empty()) {
        args.push_back("--demo");
    } else {
        args.push_back(content);
    }
    // Home and config point into dir, so the user's own settings cannot affect the result.
    const programtest::EnvChanges env{{"XDG_CONFIG_HOME", (dir / "config").string()}, {"HOME", dir.string()}};
    auto ran = programtest::RunToEnd(args, env, std::chrono::seconds(120));
    HeadlessResult r;
    r.status = ran.Status;
    r.err = ran.Err;
    // After a failure the output files may not exist, so only status and err are filled.
    if (r.status != 0) return r;
    r.png = testsupport::ReadBytes(png);
    r.ram = testsupport::ReadBytes(ram);
    auto bytes = testsupport::ReadBytes(wav);
    // A plain PCM WAV header takes 44 bytes; what remains is sample data in the layout Bytes
    // produces.
    if (bytes.size() >= 44) r.sound.assign(bytes.begin() + 44, bytes.end());
    return r;
}

std::vector<uint8_t> PNGOf(const Frontend& fe, const fs::path& file) {
    canvas::Canvas c(static_cast<int>(fe.width), static_cast<int>(fe.height));
    c.Pix = RGBA(fe.picture);
    if (!canvas::WritePNG(c, file.string())) return {};
    return testsupport::ReadBytes(file);
}

void WriteEchoSet(const fs::path& path) { testsupport::WriteZip(path, cabtest::ChipImages(*cabtest::EchoROMs())); }

}  // namespace lrtest
