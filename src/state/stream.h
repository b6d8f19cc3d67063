#pragma once
// Machine state as bytes: fixed-size little-endian fields appended to a
// caller-owned buffer, and read back with every read checked against the
// end, so that a short or corrupted state is noticed rather than read past.
//
// Both sides share one spelling, Field(x), so each record lists its fields
// once for saving and loading. A record type joins in by declaring, in its
// own namespace, SaveState(const T&, state::Writer&) and
// LoadState(T&, state::Reader&).
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace state {

template <class T>
concept integer = std::integral<T> && !std::same_as<T, bool>;
template <class T>
concept number = integer<T> || std::floating_point<T>;

class Writer;
class Reader;

template <class T>
concept savable = requires(const T& t, Writer& w) {
    SaveState(t, w);
};
template <class T>
concept loadable = requires(T& t, Reader& r) {
    LoadState(t, r);
};

class Writer {
public:
    // Appends to out; with enough capacity reserved, no write allocates.
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    template <integer T>
    void Field(T v) {
        using U = std::make_unsigned_t<T>;
        std::array<uint8_t, sizeof(T)> b;
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<U>(v) >> (8 * i));
        Bytes(b);
    }
    void Field(bool v) { Field(uint8_t{v}); }
    void Field(float v) { Field(std::bit_cast<uint32_t>(v)); }
    void Field(double v) { Field(std::bit_cast<uint64_t>(v)); }
    template <integer T, size_t N>
    void Field(const std::array<T, N>& a) {
        if constexpr (std::endian::native == std::endian::little) {
            // Already in the stream's byte order: one copy (RAM is most of a state).
            Bytes(std::span(reinterpret_cast<const uint8_t*>(a.data()), N * sizeof(T)));
        } else {
            for (T e : a) Field(e);
        }
    }
    template <class T, size_t N>
    void Field(const std::array<T, N>& a) {
        for (const T& e : a) Field(e);
    }
    // A count, then the elements.
    template <class T>
    requires number<T>
    void Field(const std::vector<T>& v) {
        Field(static_cast<uint32_t>(v.size()));
        for (const T& e : v) Field(e);
    }
    template <savable T>
    void Field(const T& record) {
        SaveState(record, *this);
    }

    void Bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

private:
    std::vector<uint8_t>& out_;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}

    // False once any read ran past the end or met a value out of its range;
    // every read after that yields zeroes.
    bool Ok() const { return ok_; }
    size_t Left() const { return in_.size() - pos_; }
    // For the records' own range checks.
    void Fail() { ok_ = false; }

    template <integer T>
    void Field(T& v) {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        if (const uint8_t* p = take(sizeof(T)))
            for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(U{p[i]} << (8 * i)));
        v = static_cast<T>(u);
    }
    // Only 0 and 1 are booleans.
    void Field(bool& v) {
        uint8_t b = 0;
        Field(b);
        if (b > 1) Fail();
        v = b == 1;
    }
    void Field(float& v) {
        uint32_t u = 0;
        Field(u);
        v = std::bit_cast<float>(u);
    }
    void Field(double& v) {
        uint64_t u = 0;
        Field(u);
        v = std::bit_cast<double>(u);
    }
    template <integer T, size_t N>
    void Field(std::array<T, N>& a) {
        if constexpr (std::endian::native == std::endian::little) {
            if (const uint8_t* p = take(N * sizeof(T)))
                std::memcpy(a.data(), p, N * sizeof(T));
            else
                a.fill(0);
        } else {
            for (T& e : a) Field(e);
        }
    }
    template <class T, size_t N>
    void Field(std::array<T, N>& a) {
        for (T& e : a) Field(e);
    }
    // The count is checked against the bytes left before anything is
    // allocated, so a damaged count cannot ask for a huge buffer.
    template <class T>
    requires number<T>
    void Field(std::vector<T>& v) {
        uint32_t n = 0;
        Field(n);
        if (n > Left() / sizeof(T)) {
            Fail();
            n = 0;
        }
        v.resize(n);
        for (T& e : v) Field(e);
    }
    template <loadable T>
    void Field(T& record) {
        LoadState(record, *this);
    }

    // The next n bytes as they are; empty (and failed) when fewer are left.
    std::span<const uint8_t> Bytes(size_t n) {
        if (n == 0) return {};
        const uint8_t* p = take(n);
        return p ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
    }

private:
    const uint8_t* take(size_t n) {
        if (!ok_ || Left() < n) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = in_.data() + pos_;
        pos_ += n;
        return p;
    }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace state
