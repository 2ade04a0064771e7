#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/password.h"

#include <QFile>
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
// before any hashing, even when its hash is right.
TEST(Password, AValueAskingForTooManyIterationsMatchesNothing) {
    const QString stored = ProtectPassword(QStringLiteral("pw"), MaxPasswordIterations + 1);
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

TEST(Password, StoringNeverWritesThePasswordItself) {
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
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordIterations)));
    EXPECT_TRUE(PasswordMatches(stored, password));
    EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("給与pass201")));
}

TEST(Password, StoringAnEmptyTextClearsThePassword) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Tavenor.ini")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("Sdvv534")));
    ASSERT_TRUE(StorePassword(ini, QString()));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Option"), QStringLiteral("ListFile")));
    EXPECT_EQ(ReadStoredPassword(ini), QString());
}

TEST(Password, MissingSettingsFileMeansNoPassword) {
    QTemporaryDir dir;
    EXPECT_EQ(ReadStoredPassword(TIniFile(dir.filePath(QStringLiteral("Tavenor.ini")))), QString());
}

TEST(Password, StoringReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("missing/Tavenor.ini")));
    EXPECT_FALSE(StorePassword(ini, QStringLiteral("x")));
}
