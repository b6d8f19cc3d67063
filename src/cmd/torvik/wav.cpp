/*
 * Writes a WAV file whose length is unknown until the end. Open puts down a header with a data
 * size of 0, Append adds sound behind it and counts the bytes, and Close goes back to rewrite the
 * header with the real sizes. The three share one file handle, and a null handle means not open.
 */
#include "cmd/torvik/wav.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "files/path.h"

namespace torvik {

namespace {

// 12 bytes of RIFF preamble, 24 of format chunk and 8 of data chunk header.
constexpr int headerSize = 44;
// The RIFF sizes are 32-bit: the sound data must leave room for the header.
constexpr uint64_t maxData = 0xFFFFFFFFull - headerSize;

// Lowest byte first whatever the host's byte order: 0x1234 is stored as 34 12 00 00.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

std::array<uint8_t, headerSize> header(int rate, uint32_t data) {
    std::array<uint8_t, headerSize> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36; 400 bytes of
    // sound give 436.
    put32(h.data() + 4, 36 + data);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(h.data() + 16, 16);  // format chunk size
    put16(h.data() + 20, 1);   // PCM
    put16(h.data() + 22, 2);   // channels
    put32(h.data() + 24, static_cast<uint32_t>(rate));
    put32(h.data() + 28, static_cast<uint32_t>(rate) * 4);  // bytes per second
    put16(h.data() + 32, 4);                                // bytes per frame
    put16(h.data() + 34, 16);                               // bits per sample
    std::memcpy(h.data() + 36, "data", 4);
    put32(h.data() + 40, data);
    return h;
}

}  // namespace

WavWriter::~WavWriter() {
    // Only releases the handle: without Close the header keeps the data size of 0.
    if (f_) std::fclose(f_);
}

std::expected<void, std::string> WavWriter::Open(const std::string& path, int rate) {
    path_ = path;
    f_ = files::OpenFile(files::Utf8Path(path), "wb");
    if (!f_) return std::unexpected(path + ": " + std::strerror(errno));
    auto h = header(rate, 0);
    if (std::fwrite(h.data(), 1, h.size(), f_) != h.size()) return std::unexpected(path + ": write failed");
    rate_ = rate;
    return {};
}

std::expected<void, std::string> WavWriter::Append(std::span<const uint8_t> bytes) {
    if (!f_) return std::unexpected(path_ + ": not open");
    if (bytes.empty()) return {};
    // Tested before writing, so data_ still fits the 32-bit cast in Close.
    if (data_ + bytes.size() > maxData)
        return std::unexpected(path_ + ": more sound than a WAV file can hold");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
        return std::unexpected(path_ + ": write failed");
    data_ += bytes.size();
    return {};
}

std::expected<void, std::string> WavWriter::Close() {
    if (!f_) return std::unexpected(path_ + ": not open");
    auto h = header(rate_, static_cast<uint32_t>(data_));
    bool ok = std::fseek(f_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), f_) == h.size();
    // fclose stands first so that it runs even when the rewrite failed. Clearing f_ afterwards
    // keeps the destructor from closing the file again.
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (!ok) return std::unexpected(path_ + ": write failed");
    return {};
}

}  // namespace torvik
