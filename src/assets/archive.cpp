// Member reading with libzip, bounded so that a hostile archive cannot make us
// inflate more than MaxMemberSize bytes per member, nor more than
// MaxArchiveWork bytes in all.
#include "assets/archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "files/path.h"

namespace assets {

namespace {

struct archiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }  // read-only: nothing to write back
};
struct memberCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using archivePtr = std::unique_ptr<zip_t, archiveCloser>;
using memberPtr = std::unique_ptr<zip_file_t, memberCloser>;

std::string libzipMessage(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string msg = zip_error_strerror(&err);
    zip_error_fini(&err);
    return msg;
}

// libzip would block on a FIFO and gives a puzzling message for a folder, so
// anything that is not a plain file is refused before it is opened.
std::optional<std::string> notAFile(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::status(files::Utf8Path(path), ec);
    // Named here: libzip on Windows reports a missing file as a read error.
    if (st.type() == std::filesystem::file_type::not_found) return "No such file";
    if (ec) return std::nullopt;  // libzip names the failure
    if (std::filesystem::is_directory(st)) return "Is a folder";
    if (!std::filesystem::is_regular_file(st)) return "Not a regular file";
    return std::nullopt;
}

enum class outcome { read, skipped, overBudget };

// Reads the member whole, keeping its first `keep` bytes in data, and charges
// budget with its compressed size and every byte it inflates to. Reads until
// libzip reports the end, because only then does it compare the checksum,
// whatever size the header states.
outcome readMember(zip_t* z, zip_uint64_t index, std::size_t keep, std::size_t& budget,
                   std::vector<uint8_t>& data) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, index, 0, &st) != 0) return outcome::skipped;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > MaxMemberSize) return outcome::skipped;
    // libzip reads no more of the member's data than its stated compressed size.
    if (st.valid & ZIP_STAT_COMP_SIZE) {
        if (st.comp_size > budget) return outcome::overBudget;
        budget -= static_cast<std::size_t>(st.comp_size);
    }

    memberPtr f(zip_fopen_index(z, index, 0));
    if (!f) return outcome::skipped;
    data.clear();
    std::size_t total = 0;
    std::array<uint8_t, 16384> chunk;
    for (;;) {
        zip_int64_t got = zip_fread(f.get(), chunk.data(), chunk.size());
        if (got < 0) return outcome::skipped;
        if (got == 0) return outcome::read;
        const auto n = static_cast<std::size_t>(got);
        if (n > budget) return outcome::overBudget;
        budget -= n;
        total += n;
        if (total > MaxMemberSize) return outcome::skipped;
        if (data.size() < keep) {
            const std::size_t take = std::min(n, keep - data.size());
            data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(take));
        }
    }
}

}  // namespace

std::string memberKey(std::string_view name) {
    auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string key;
    key.reserve(name.size());
    for (char c : name) {
        if (c == '-') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

std::expected<void, OpenError> readArchive(const std::string& path, const Wanted& wanted, Contents& into) {
    auto fail = [&](std::string cause) {
        return std::unexpected(OpenError{BaseName(path), std::move(cause)});
    };
    if (auto why = notAFile(path)) return fail(*why);
    if (auto why = directoryTooLarge(path)) return fail(*why);
    int code = 0;
    archivePtr z(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!z) return fail(libzipMessage(code));

    zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count > static_cast<zip_int64_t>(MaxEntries)) return fail(tooManyMembers());
    std::size_t budget = MaxArchiveWork;
    std::vector<uint8_t> data;
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(z.get(), index, ZIP_FL_ENC_RAW);
        if (!name) continue;
        // Only a needed chip can change the result, so nothing else is inflated.
        auto key = memberKey(name);
        auto want = wanted.find(key);
        if (want == wanted.end()) continue;
        switch (readMember(z.get(), index, want->second, budget, data)) {
            case outcome::read:
                into[key] = data;
                break;
            case outcome::skipped:
                break;
            case outcome::overBudget:
                return fail(tooMuchToInflate());
        }
    }
    return {};
}

}  // namespace assets
