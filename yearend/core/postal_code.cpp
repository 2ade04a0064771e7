/*
 * Turns a typed postal code into its shown form, builds the seven-character key from that shown
 * form, and scans the CP932 postal file line by line for the first line whose first seven bytes
 * equal the encoded key, returning that line's address part decoded.
 */
#include "yearend/core/postal_code.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QFile>

namespace {

constexpr int MaxCodeCharacters = 8;
constexpr int CodeLength = 7;
constexpr int AddressStart = 8;    // 0-based: character 9
constexpr int AddressLength = 99;

}  // namespace

QString FormatPostalCode(const QString& text) {
    QString digits;
    for (QChar c : text.left(MaxCodeCharacters)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    if (digits.size() <= 3) return digits;
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 4);
}

QString PostalLookupKey(const QString& shownCode) {
    // Skips the hyphen at position 3: "123-4567" gives "1234567", and "123-45" gives "12345", then
    // "1234500".
    QString key = shownCode.left(3) + shownCode.mid(4, 4);
    if (key.size() == 5) key += QStringLiteral("00");
    return key;
}

QString LookupPostalAddress(const QString& filePath, const QString& key) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray wanted = cp932::encode(key);
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.left(CodeLength) != wanted) continue;
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        return cp932::decode(line).mid(AddressStart, AddressLength);
    }
    return {};
}

QString PostalCodeFilePath() {
    return DataFolder + QStringLiteral("YubinNo.dat");
}
