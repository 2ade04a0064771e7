#include "platform/core/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace cp932 {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-16");
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one unit of input; false when it cannot be converted.
    bool convert(const char* in, size_t inSize, QByteArray& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* src = const_cast<char*>(in);
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(handle_, &src, &inSize, &dst, &dstLeft) == static_cast<size_t>(-1) || inSize != 0) {
            return false;
        }
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        return true;
    }

private:
    iconv_t handle_;
};

Converter& toCp932() {
    static Converter converter("CP932", "UTF-16LE");
    return converter;
}

Converter& fromCp932() {
    static Converter converter("UTF-16LE", "CP932");
    return converter;
}

// One character of the text (a surrogate pair counts as one) as UTF-16LE bytes.
QByteArray utf16Char(const QString& text, qsizetype& i) {
    qsizetype count = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    QByteArray bytes(reinterpret_cast<const char*>(text.constData() + i), count * 2);
    i += count;
    return bytes;
}

// The CP932 bytes of one UTF-16 code unit outside the surrogates, packed: a single byte b as 0x100 + b, a
// double-byte character as its lead byte (0x81 or more) and trail byte; "?" when CP932 does not hold it.
uint16_t packedUnit(char16_t unit) {
    QByteArray bytes;
    if (!toCp932().convert(reinterpret_cast<const char*>(&unit), sizeof unit, bytes)) return 0x100 + '?';
    const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes.at(i)); };
    return bytes.size() == 2 ? static_cast<uint16_t>(byte(0) << 8 | byte(1)) : static_cast<uint16_t>(0x100 + byte(0));
}

// Appends the CP932 bytes of a code unit outside the surrogates. Each unit asks the converter once; the
// answers are kept for the run (0 while not yet asked).
void appendUnit(char16_t unit, QByteArray& out) {
    static std::array<uint16_t, 0x10000> packed{};
    uint16_t& bytes = packed[unit];
    if (bytes == 0) bytes = packedUnit(unit);
    if (bytes >= 0x8100) out.append(static_cast<char>(bytes >> 8));
    out.append(static_cast<char>(bytes & 0xFF));
}

bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        if (!text.at(i).isSurrogate()) {
            appendUnit(text.at(i).unicode(), out);
            ++i;
            continue;
        }
        // CP932 holds no character beyond the basic plane: a surrogate pair, or a surrogate alone, is one "?".
        utf16Char(text, i);
        out.append('?');
    }
    return out;
}

bool canEncode(const QString& text) {
    QByteArray scratch;
    for (qsizetype i = 0; i < text.size();) {
        const QByteArray ch = utf16Char(text, i);
        if (!toCp932().convert(ch.constData(), static_cast<size_t>(ch.size()), scratch)) return false;
    }
    return true;
}

QString decode(const QByteArray& bytes) {
    QByteArray utf16;
    utf16.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes.at(i));
        // A lead byte without a trail byte after it is one bad character; the next byte is read on its own.
        bool pair = isLeadByte(b) && i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes.at(i + 1)));
        qsizetype count = pair ? 2 : 1;
        if (!fromCp932().convert(bytes.constData() + i, static_cast<size_t>(count), utf16)) {
            const char16_t replacement = 0xFFFD;
            utf16.append(reinterpret_cast<const char*>(&replacement), 2);
        }
        i += count;
    }
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

bool isValid(const QByteArray& bytes) {
    QByteArray scratch;
    for (qsizetype i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes.at(i));
        qsizetype count = isLeadByte(b) ? 2 : 1;
        if (i + count > bytes.size()) return false;
        if (!fromCp932().convert(bytes.constData() + i, static_cast<size_t>(count), scratch)) return false;
        i += count;
    }
    return true;
}

int byteLength(const QString& text) {
    return static_cast<int>(encode(text).size());
}

QByteArray clipBytes(const QByteArray& bytes, int maxBytes) {
    if (maxBytes <= 0) return {};
    if (bytes.size() <= maxBytes) return bytes;
    qsizetype end = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype next = i + (isLeadByte(static_cast<unsigned char>(bytes.at(i))) ? 2 : 1);
        if (next > maxBytes) break;
        end = next;
        i = next;
    }
    return bytes.left(end);
}

QString clipText(const QString& text, int maxBytes) {
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype start = i;
        QByteArray ch = utf16Char(text, i);
        used += byteLength(QString(reinterpret_cast<const QChar*>(ch.constData()), ch.size() / 2));
        if (used > maxBytes) return text.left(start);
    }
    return text;
}

}  // namespace cp932
