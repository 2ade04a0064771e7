#pragma once
// Building blocks of the binary records: fixed-capacity CP932 strings, one-byte Booleans and 1-based arrays.
// Records are byte images of the files, so every type here has a fixed size and no padding of its own.

#include "platform/core/cp932.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "the data files are little-endian images");

#pragma pack(push, 1)

// A length-prefixed string of at most N bytes of CP932 (N + 1 bytes in all).
// Bytes after the length are kept as found; they carry no meaning.
template <int N>
struct ShortString {
    static constexpr int Capacity = N;
    uint8_t length;
    char bytes[N];

    QByteArray raw() const { return QByteArray(bytes, used()); }
    QString text() const { return cp932::decode(raw()); }
    // True when both hold the same bytes (raw() == other.raw()), compared in place.
    bool sameRaw(const ShortString& other) const {
        return used() == other.used() && std::memcmp(bytes, other.bytes, static_cast<size_t>(used())) == 0;
    }

    // Stores the text cut at the capacity without splitting a double-byte character.
    void setText(const QString& value) { setRaw(cp932::encode(value)); }
    void setRaw(const QByteArray& value) {
        QByteArray clipped = cp932::clipBytes(value, N);
        length = static_cast<uint8_t>(clipped.size());
        std::memcpy(bytes, clipped.constData(), static_cast<size_t>(clipped.size()));
    }
    // Zeroes the bytes after the text (the stored text is unchanged).
    void zeroTail() { std::memset(bytes + used(), 0, static_cast<size_t>(N - used())); }
    bool isEmpty() const { return length == 0; }

private:
    // The bytes of the text: a length byte above the capacity counts as the capacity.
    int used() const { return length <= N ? length : N; }
};

// A Boolean of one byte: 0 is False, anything else True.
struct Bool8 {
    uint8_t value;
    operator bool() const { return value != 0; }
    Bool8& operator=(bool b) {
        value = b ? 1 : 0;
        return *this;
    }
};

// A number stored in a packed record, where it may sit at any address. It is read and written by value
// (memcpy): a reference to a double or an integer that is not aligned for its type is undefined behaviour.
template <typename T>
class Unaligned {
public:
    operator T() const {
        T value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    Unaligned& operator=(T value) {
        std::memcpy(bytes_, &value, sizeof value);
        return *this;
    }
    Unaligned& operator+=(T value) { return *this = static_cast<T>(*this + value); }
    Unaligned& operator-=(T value) { return *this = static_cast<T>(*this - value); }

private:
    unsigned char bytes_[sizeof(T)];
};

#pragma pack(pop)

// A fixed array indexed from 1, as the records number their items. Numbers are kept as Unaligned, so that
// an array of them packs into a record without gaps and its items are never reached through a misaligned
// reference; other items (records, strings, flags) keep their own type.
template <typename T, int N>
struct Array1 {
    using Item = std::conditional_t<std::is_arithmetic_v<T> && (alignof(T) > 1), Unaligned<T>, T>;
    Item items[N];
    Item& operator[](int i) { return items[i - 1]; }
    const Item& operator[](int i) const { return items[i - 1]; }
    static constexpr int size() { return N; }
};
