#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/password.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Values computed with an independent PBKDF2-HMAC-SHA-256 (Python's hashlib).
const QString PasswordOneIteration = QStringLiteral("pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=");
// "給与ﾊﾟｽ" hashed over its CP932 bytes, salt 00 01 .. 0f, 1000 iterations.
const QString JapanesePassword =
    QStringLiteral("pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$XFrZaYG2RzVZ4kCFuY3abMXClSDMM5uQw7Xg6gUREBM=");

}  // namespace

TEST(Password, ProtectedFormIsAStandardPbkdf2Hash) {
    EXPECT_TRUE(PasswordMatches(PasswordOneIteration, QStringLiteral("password")));
    EXPECT_TRUE(PasswordMatches(JapanesePassword, QStringLiteral("給与ﾊﾟｽ")));
    EXPECT_FALSE(PasswordMatches(JapanesePassword, QStringLiteral("給与パス")));
}

// The digest against published PBKDF2-HMAC-SHA-256 values (RFC 7914 and the RFC 6070 inputs): keys of one
// block, of several blocks, cut within a block, and inputs with zero bytes.
TEST(Password, DigestIsPbkdf2HmacSha256) {
    const struct {
        QByteArray password;
        QByteArray salt;
        int iterations;
        const char* key;
    } cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a0"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "89b69d0516f829893c696226650a8687"},
    };
    for (const auto& c : cases) {
        const QByteArray expected = QByteArray::fromHex(c.key);
        EXPECT_EQ(Pbkdf2HmacSha256(c.password, c.salt, c.iterations, int(expected.size())).toHex(), QByteArray(c.key))
            << c.password.constData() << " " << c.iterations;
    }
}

TEST(Password, ProtectedFormAcceptsOnlyTheExactText) {
    const QString stored = ProtectPassword(QStringLiteral("Secret1"), 1000);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(IsProtectedPassword(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret1"), Qt::CaseInsensitive));
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("Secret1")));
    for (const char* wrong : {"secret1", "SECRET1", "Secret", "Secret1 ", " Secret1", ""}) {
        EXPECT_FALSE(PasswordMatches(stored, QString::fromUtf8(wrong))) << wrong;
    }
}

TEST(Password, EverySettingHasAFreshSalt) {
    const QString first = ProtectPassword(QStringLiteral("same"), 1000);
    const QString second = ProtectPassword(QStringLiteral("same"), 1000);
    EXPECT_NE(first.section(u'$', 2, 2), second.section(u'$', 2, 2));
    EXPECT_EQ(QByteArray::fromBase64(first.section(u'$', 2, 2).toLatin1()).size(), 16);
    EXPECT_TRUE(PasswordMatches(second, QStringLiteral("same")));
}

TEST(Password, DamagedProtectedValuesMatchNothing) {
    const QString hash = PasswordOneIteration.section(u'$', 3, 3);
    const QString cases[] = {
        QStringLiteral("pbkdf2-sha256$"),
        QStringLiteral("pbkdf2-sha256$1$c2FsdA=="),
        QStringLiteral("pbkdf2-sha256$x$c2FsdA==$") + hash,
        QStringLiteral("pbkdf2-sha256$0$c2FsdA==$") + hash,
        QStringLiteral("pbkdf2-sha256$-1$c2FsdA==$") + hash,
        QStringLiteral("pbkdf2-sha256$2147483647$c2FsdA==$") + hash,
        QStringLiteral("pbkdf2-sha256$1$$") + hash,
        QStringLiteral("pbkdf2-sha256$1$c2F*dA==$") + hash,
        QStringLiteral("pbkdf2-sha256$1$c2FsdA==$") + hash.left(20),
        QStringLiteral("pbkdf2-sha256$1$c2FsdA==$") + hash + QStringLiteral("$x"),
    };
    for (const QString& stored : cases) EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("password"))) << stored.toStdString();
}

// A stored value may not ask for more work than twice what this program writes: one that does is refused
// before any hashing, even when its hash is right. The hash of "pw" with 1,200,001 iterations was computed
// with Python's hashlib, so the test hashes nothing when the limit holds.
TEST(Password, AValueAskingForTooManyIterationsMatchesNothing) {
    ASSERT_EQ(MaxPasswordIterations + 1, 1200001);
    const QString stored =
        QStringLiteral("pbkdf2-sha256$1200001$AAECAwQFBgcICQoLDA0ODw==$t3u8dQ791XJ2IdB6ZibUF+M/h/XKSLxirTOa5+1ngxI=");
    EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("pw")));
}

TEST(Password, EarlierFormIsReadShiftedBack) {
    const QString stored = QStringLiteral("Sdvv534");  // "Pass201" as the earlier form stores it
    EXPECT_FALSE(IsProtectedPassword(stored));
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("Pass201")));
    for (const char* wrong : {"pass201", "Pass20", "Pass2011", "Sdvv534", ""}) {
        EXPECT_FALSE(PasswordMatches(stored, QString::fromUtf8(wrong))) << wrong;
    }
}

TEST(Password, NoStoredValueMatchesNothing) {
    EXPECT_FALSE(PasswordMatches(QString(), QString()));
    EXPECT_FALSE(PasswordMatches(QString(), QStringLiteral("x")));
    EXPECT_EQ(ProtectPassword(QString()), QString());
}

// The one test that stores with the program's own work factor: the full one.
TEST(Password, TheProgramStoresWithTheFullWorkFactor) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Tavenor.ini")));
    ASSERT_TRUE(StorePassword(ini, QStringLiteral("Pass201")));
    EXPECT_TRUE(ReadStoredPassword(ini).startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
}

TEST(Password, StoringNeverWritesThePasswordItself) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tavenor.ini"));
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("Sdvv534")));
    EXPECT_EQ(ReadStoredPassword(ini), QStringLiteral("Sdvv534"));

    const QString password = QStringLiteral("給与Pass201");
    ASSERT_TRUE(StorePassword(ini, password));
    const QByteArray bytes = readFileIfExists(path);
    EXPECT_FALSE(bytes.contains(cp932::encode(password)));
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains("Pass201"));
    EXPECT_FALSE(bytes.contains("Sdvv534"));  // the earlier form is replaced

    const QString stored = ReadStoredPassword(ini);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(PasswordMatches(stored, password));
    EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("給与pass201")));
}

TEST(Password, StoringAnEmptyTextClearsThePassword) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Tavenor.ini")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("Sdvv534")));
    ASSERT_TRUE(StorePassword(ini, QString()));
    EXPECT_TRUE(iniKeys(ini.FileName(), QStringLiteral("Option")).contains(QStringLiteral("ListFile"), Qt::CaseInsensitive));
    EXPECT_EQ(ReadStoredPassword(ini), QString());
}

TEST(Password, MissingSettingsFileMeansNoPassword) {
    QTemporaryDir dir;
    EXPECT_EQ(ReadStoredPassword(TIniFile(dir.filePath(QStringLiteral("Tavenor.ini")))), QString());
}

TEST(Password, StoringReportsAFileThatCannotBeWritten) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("missing/Tavenor.ini")));
    EXPECT_FALSE(StorePassword(ini, QStringLiteral("x")));
}

// A password is kept as typed or refused: a character without a CP932 code would be kept as "?", and then
// "????????" would open a password set as "éééééééé". Nothing is written for a refused password, so the one in
// force (here one stored before) stays valid.
TEST(Password, APasswordThatCannotBeKeptAsTypedIsRefused) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    for (const char16_t* text : {u"éééééééé", u"café2026", u"pass😀", u"한국어", u"\u301c"}) {
        EXPECT_FALSE(CanKeepPassword(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    }
    for (const char16_t* text : {u"Pass201", u"給与ﾊﾟｽ①～", u"髙橋 2026!?", u""}) {
        EXPECT_TRUE(CanKeepPassword(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tavenor.ini"));
    TIniFile ini(path);
    ASSERT_TRUE(StorePassword(ini, QStringLiteral("Pass201")));
    const QByteArray before = readFileIfExists(path);
    EXPECT_FALSE(StorePassword(ini, QStringLiteral("éééééééé")));
    EXPECT_EQ(readFileIfExists(path), before);
    EXPECT_TRUE(PasswordMatches(ReadStoredPassword(TIniFile(path)), QStringLiteral("Pass201")));
}

// The hash is taken over the typed text's CP932 bytes, where a character without a code would become "?". Such
// a text matches nothing: not a password holding "?" (in either form), nor one set before such passwords were
// refused, which opens with "?" typed in place of the lost character.
TEST(Password, ATypedTextWithoutCp932CodesMatchesNothing) {
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QString setBeforeAsCafe = QStringLiteral("pbkdf2-sha256$1000$") + QString::fromLatin1(salt.toBase64()) + u'$' +
                                    QString::fromLatin1(Pbkdf2HmacSha256("caf?2026", salt, 1000, 32).toBase64());
    const struct {
        QString stored;
        const char16_t* opens;
        const char16_t* refused;
    } cases[] = {
        {ProtectPassword(QStringLiteral("pass?word"), 1000), u"pass?word", u"passéword"},
        {ProtectPassword(QStringLiteral("pass?word"), 1000), u"pass?word", u"pass😀word"},
        {QStringLiteral("sdvvBzrug"), u"pass?word", u"passéword"},  // the earlier form of "pass?word"
        // An earlier form whose characters shifted back have no CP932 code: nothing that can be typed opens it.
        {QStringLiteral("ぃ4"), nullptr, u"\u30401"},
        {setBeforeAsCafe, u"caf?2026", u"café2026"},
    };
    for (const auto& c : cases) {
        const QString refused = QString::fromUtf16(c.refused);
        if (c.opens) {
            EXPECT_TRUE(PasswordMatches(c.stored, QString::fromUtf16(c.opens))) << c.stored.toStdString();
        }
        EXPECT_FALSE(PasswordMatches(c.stored, refused)) << c.stored.toStdString() << " " << refused.toStdString();
    }
}
