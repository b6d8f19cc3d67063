/*
 * Reads a square picture drawn in characters and scales it to any size by averaging. ParseIcon
 * goes over the text twice in effect: it first collects colours and rows, then looks up the
 * characters of the rows, so a colour line may stand below the picture. Faults are gathered, and
 * an Icon is returned only when there are none. Render takes such an Icon and weighs the art
 * pixels by how much of a target pixel they cover.
 */
#include "icon/icon.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>

#include "files/read.h"

namespace icontool {

namespace {

std::optional<canvas::RGBA> hexColour(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits leave the opacity at 255; eight set it with the last pair. "ff8000" gives 255,
    // 128, 0, 255.
    std::array<uint8_t, 4> v{0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int byte = 0;
        for (char c : hex.substr(i, 2)) {
            // The position in the string is the digit's value.
            const auto at = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(c)));
            if (at == std::string_view::npos) return std::nullopt;
            byte = byte * 16 + static_cast<int>(at);
        }
        v[i / 2] = static_cast<uint8_t>(byte);
    }
    return canvas::RGBA{v[0], v[1], v[2], v[3]};
}

}  // namespace

std::expected<Icon, std::vector<std::string>> ParseIcon(const std::string& file, const std::string& text) {
    std::array<std::optional<canvas::RGBA>, 256> colours{};
    // '.' is transparent unless a colour line gives it another colour.
    colours['.'] = canvas::RGBA{0, 0, 0, 0};
    std::vector<std::string> errors;
    std::vector<std::pair<int, std::string>> rows;  // line number, row
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto where = file + ":" + std::to_string(lineNo) + ": ";
        // Blank lines do not count as rows, even within the picture. A row cannot start with '#',
        // though '#' may stand further along in it.
        if (line.empty() || line[0] == '#') continue;
        if (line.starts_with("colour ")) {
            std::istringstream words(line.substr(7));
            std::string key, hex, extra;
            words >> key >> hex;
            const auto colour = hexColour(hex);
            if (key.size() != 1 || !colour || (words >> extra))
                errors.push_back(where + "expected \"colour C RRGGBB\"");
            else
                colours[static_cast<unsigned char>(key[0])] = *colour;
            continue;
        }
        rows.emplace_back(lineNo, line);
    }
    Icon icon;
    // The number of rows sets the size, and the loop below holds the width of each row to it.
    icon.Size = static_cast<int>(rows.size());
    if (rows.empty()) errors.push_back(file + ": no picture");
    for (const auto& [n, row] : rows) {
        const auto where = file + ":" + std::to_string(n) + ": ";
        if (row.size() != rows.size()) {
            errors.push_back(where + "a row of " + std::to_string(row.size()) + " pixels in a picture of " +
                             std::to_string(rows.size()) + " rows; the icon is square");
            continue;
        }
        for (char c : row) {
            const auto& colour = colours[static_cast<unsigned char>(c)];
            if (!colour) {
                errors.push_back(where + "'" + std::string(1, c) + "' has no colour");
                // One message per row is enough. The pixels are now incomplete, but the error
                // keeps the icon from being returned.
                break;
            }
            icon.Pixels.push_back(*colour);
        }
    }
    if (!errors.empty()) return std::unexpected(std::move(errors));
    return icon;
}

// A file that cannot be read gives a list of one message, so callers handle it like a parse fault.
std::expected<Icon, std::vector<std::string>> LoadIcon(const std::string& path) {
    auto text = files::ReadFile(path);
    if (!text) return std::unexpected(std::vector<std::string>{path + ": cannot read"});
    return ParseIcon(path, *text);
}

canvas::Canvas Render(const Icon& icon, int size) {
    canvas::Canvas out(size, size);
    const int n = icon.Size;
    // The loops below index n * n pixels, so an icon that does not have them gets the canvas back
    // undrawn.
    if (n <= 0 || icon.Pixels.size() != static_cast<size_t>(n) * static_cast<size_t>(n)) return out;
    // The art's span [from, to) that target pixel i covers, in art pixels.
    const double step = static_cast<double>(n) / size;
    for (int ty = 0; ty < size; ty++) {
        const double y0 = ty * step, y1 = (ty + 1) * step;
        for (int tx = 0; tx < size; tx++) {
            const double x0 = tx * step, x1 = (tx + 1) * step;
            // Colours weighted by opacity, so transparent pixels lend none of their colour.
            double r = 0, g = 0, b = 0, a = 0;
            // With 3 art pixels on 2 target pixels the step is 1.5: target 0 covers art pixel 0
            // whole and half of pixel 1, with weights 1 and 0.5. The limit n matters because
            // rounding can push the end just past the art.
            for (int sy = static_cast<int>(y0); sy < std::min(n, static_cast<int>(std::ceil(y1))); sy++) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(x0); sx < std::min(n, static_cast<int>(std::ceil(x1))); sx++) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const canvas::RGBA p = icon.Pixels[static_cast<size_t>(sy) * n + sx];
                    // If two of four covered pixels are opaque red and two transparent, a is 510
                    // and r is 510 * 255. The red comes out as 255, undimmed, and the opacity as
                    // 510 / 4 = 127.5, rounded to 128.
                    const double wa = w * p.A;
                    r += wa * p.R;
                    g += wa * p.G;
                    b += wa * p.B;
                    a += wa;
                }
            }
            const double area = step * step;
            const auto level = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            // Where nothing opaque is covered, the divisions by a below would be by zero.
            if (a <= 0) {
                out.Set(tx, ty, {0, 0, 0, 0});
                continue;
            }
            out.Set(tx, ty, {level(r / a), level(g / a), level(b / a), level(a / area)});
        }
    }
    return out;
}

}  // namespace icontool
