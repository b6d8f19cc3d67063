#pragma once
// A 16-bit stereo WAV file written as the sound arrives, so a long headless
// run never holds its whole sound in memory.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <span>
#include <string>

namespace torvik {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates the file with a header for 16-bit stereo at rate.
    std::expected<void, std::string> Open(const std::string& path, int rate);
    // Appends bytes of 16-bit little-endian stereo frames.
    std::expected<void, std::string> Append(std::span<const uint8_t> bytes);
    // Writes the final sizes into the header and closes the file.
    std::expected<void, std::string> Close();

private:
    std::string path_;
    std::FILE* f_ = nullptr;
    uint64_t data_ = 0;  // bytes of sound written
    int rate_ = 0;
};

}  // namespace torvik
