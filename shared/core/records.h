#pragma once
// Building blocks of the binary records: fixed-capacity CP932 strings, one-byte Booleans and 1-based arrays.
// Records are byte images of the files, so every type here has a fixed size and no padding of its own.

#include "platform/core/cp932.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the data files are little-endian images");

#pragma pack(push, 1)

// A length-prefixed string of at most N bytes of CP932 (N + 1 bytes in all).
// Bytes after the length are kept as found; they carry no meaning.
template <int N>
struct ShortString {
    static constexpr int Capacity = N;
    uint8_t length;
    char bytes[N];

    QByteArray raw() const { return QByteArray(bytes, length <= N ? length : N); }
    QString text() const { return cp932::decode(raw()); }

    // Stores the text cut at the capacity without splitting a double-byte character.
    void setText(const QString& value) { setRaw(cp932::encode(value)); }
    void setRaw(const QByteArray& value) {
        QByteArray clipped = cp932::clipBytes(value, N);
        length = static_cast<uint8_t>(clipped.size());
        std::memcpy(bytes, clipped.constData(), static_cast<size_t>(clipped.size()));
    }
    // Zeroes the bytes after the text (the stored text is unchanged).
    void zeroTail() {
        int used = length <= N ? length : N;
        std::memset(bytes + used, 0, static_cast<size_t>(N - used));
    }
    bool isEmpty() const { return length == 0; }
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

// A fixed array indexed from 1, as the records number their items.
template <typename T, int N>
struct Array1 {
    T items[N];
    T& operator[](int i) { return items[i - 1]; }
    const T& operator[](int i) const { return items[i - 1]; }
    static constexpr int size() { return N; }
};

#pragma pack(pop)
