/*
 * Checks and stores the start-up password kept in [Option] ListFile. New values are
 * PBKDF2-HMAC-SHA-256 hashes that ProtectPassword writes with a random 16-byte salt.
 * PasswordMatches uses the prefix to choose between parsing that form and comparing against the
 * earlier shifted-character form. AcceptStartupPassword checks first and only then rewrites an
 * earlier-form value. Every check refuses typed text that does not survive a CP932 round trip,
 * because the hash is taken over CP932 bytes.
 */
#include "shared/core/password.h"

#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

// StorePassword and AcceptStartupPassword read this at each call, while ProtectPassword's default
// argument stays the constant.
int StoredPasswordIterations = PasswordIterations;

namespace {

const QString Option = QStringLiteral("Option");
const QString ListFileKey = QStringLiteral("ListFile");
const QString ProtectedPrefix = QStringLiteral("pbkdf2-sha256$");

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// Shift of each character of the earlier stored form.
constexpr int EarlierFormShift = 3;

QByteArray DeriveHash(const QString& password, const QByteArray& salt, int iterations) {
    return Pbkdf2HmacSha256(cp932::encode(password), salt, iterations, HashBytes);
}

QByteArray RandomSalt() {
    // Four 32-bit words from the system generator make up the 16 salt bytes.
    std::array<quint32, SaltBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), SaltBytes);
}

// Compares without stopping at the first difference, so the time taken tells nothing about the hash.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray FromBase64(const QString& text) {
    // Any invalid base64 gives an empty array, which the checks below refuse as an empty salt or
    // as a hash that is not 32 bytes long.
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

bool ProtectedFormMatches(const QString& stored, const QString& typed) {
    // Once the prefix is dropped, the rest must split into exactly the iterations, the salt and
    // the hash. Base64 has no '$', so any other count of parts refuses the value.
    const QStringList parts = stored.mid(ProtectedPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3) return false;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    const QByteArray salt = FromBase64(parts[1]);
    const QByteArray hash = FromBase64(parts[2]);
    // Bounding the iterations keeps a stored value from making a single check run without limit.
    if (!numeric || iterations < 1 || iterations > MaxPasswordIterations || salt.isEmpty() || hash.size() != HashBytes) {
        return false;
    }
    return SameBytes(DeriveHash(typed, salt, iterations), hash);
}

bool EarlierFormMatches(const QString& stored, const QString& typed) {
    if (stored.size() != typed.size()) return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Each stored character is the typed one moved up by three code units: stored "def"
        // matches typed "abc".
        if (stored[i].unicode() - EarlierFormShift != typed[i].unicode()) return false;
    }
    return true;
}

}  // namespace

QString ReadStoredPassword(const TIniFile& ini) {
    return ini.ReadString(Option, ListFileKey, QString());
}

QString ProtectPassword(const QString& password, int iterations) {
    // The empty result is the no-password value, which PasswordMatches never accepts.
    if (password.isEmpty()) return QString();
    const QByteArray salt = RandomSalt();
    return ProtectedPrefix + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(DeriveHash(password, salt, iterations).toBase64());
}

bool IsProtectedPassword(const QString& stored) {
    return stored.startsWith(ProtectedPrefix);
}

bool PasswordMatches(const QString& stored, const QString& typed) {
    // A typed character without a CP932 code would be hashed as "?": "passéword" would open "pass?word".
    if (stored.isEmpty() || !CanKeepPassword(typed)) return false;
    return IsProtectedPassword(stored) ? ProtectedFormMatches(stored, typed) : EarlierFormMatches(stored, typed);
}

bool AcceptStartupPassword(TIniFile& ini, const QString& stored, const QString& typed) {
    if (!PasswordMatches(stored, typed)) return false;
    // Only an earlier-form value is rewritten; a protected value stays as it is, whatever its
    // iteration count.
    if (!IsProtectedPassword(stored)) {
        // Whether or not it is written, the password opens: the next start tries again.
        ini.ReplaceString(Option, ListFileKey, stored, ProtectPassword(typed, StoredPasswordIterations));
    }
    return true;
}

bool CanKeepPassword(const QString& password) {
    return cp932::decode(cp932::encode(password)) == password;
}

bool StorePassword(TIniFile& ini, const QString& password) {
    return CanKeepPassword(password) && ini.WriteString(Option, ListFileKey, ProtectPassword(password, StoredPasswordIterations));
}

// Block i of the key is U1 ^ U2 ^ ... ^ Uc, where U1 = HMAC(password, salt || i as 4 bytes, high byte first) and
// each further U is the HMAC of the one before.
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // SHA-256 gives 32 bytes per block, so the 32-byte hash takes one block, while a 40-byte key
    // would take two, cut to 40 bytes by truncate.
    for (quint32 block = 1; key.size() < length; ++block) {
        const char blockIndex[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        // reset clears the data but keeps the password as the HMAC key, so one object serves every
        // block and every iteration.
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(blockIndex, sizeof blockIndex);
        QByteArray u = hmac.result();
        QByteArray sum = u;
        // With a single iteration this loop does nothing, and the block is U1 alone.
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            char* const sumBytes = sum.data();
            for (qsizetype j = 0; j < sum.size(); ++j) sumBytes[j] = char(sumBytes[j] ^ u[j]);
        }
        key += sum;
    }
    key.truncate(length);
    return key;
}
