/*
 * Tests the shown form of a typed postal code and its seven-digit lookup key. It also tests
 * address lookup in a CP932 file of code,address lines, where the first matching line wins and an
 * unknown code or a missing file gives an empty string.
 */
#include "yearend/core/postal_code.h"

#include "common/test_files.h"
#include "platform/core/cp932.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(PostalCode, ShownForm) {
    // For 12a3b4567 only the first eight characters, 12a3b456, count; their digits 123456 give
    // 123-456.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"12", "12"},           {"123", "123"},         {"1234", "123-4"},
        {"1234567", "123-4567"}, {"123-4567", "123-4567"}, {"12a3b4567", "123-456"},  // first 8 characters only
        {"1234567890", "123-4567"},
    };
    for (const auto& [typed, shown] : cases) EXPECT_EQ(FormatPostalCode(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

TEST(PostalCode, LookupKey) {
    EXPECT_EQ(PostalLookupKey(QStringLiteral("123-4567")), QStringLiteral("1234567"));
    // The dash is dropped and the five digits 12345 are padded with zeros to 1234500.
    EXPECT_EQ(PostalLookupKey(QStringLiteral("123-45")), QStringLiteral("1234500"));
}

TEST(PostalCode, AddressOfTheFirstMatchingLine) {
    FreshHome home;
    const QString path = home.path() + QStringLiteral("/YubinNo.dat");
    writeFile(path, cp932::encode(QStringLiteral("1000001,東京都千代田区千代田\r\n"
                                                 "1234567,静岡県浜松市中区\r\n"
                                                 "1234567,二つ目の行\r\n"
                                                 "1234500,静岡県浜松市\r\n") +
                                  QStringLiteral("9999999,") + QString(120, QChar(0x3042)) + QStringLiteral("\r\n")));

    EXPECT_EQ(LookupPostalAddress(path, QStringLiteral("1234567")), QStringLiteral("静岡県浜松市中区"));
    EXPECT_EQ(LookupPostalAddress(path, QStringLiteral("1234500")), QStringLiteral("静岡県浜松市"));
    // The file's line holds 120 characters of address, but only the first 99 come back.
    EXPECT_EQ(LookupPostalAddress(path, QStringLiteral("9999999")), QString(99, QChar(0x3042)));
    EXPECT_EQ(LookupPostalAddress(path, QStringLiteral("7654321")), QString());
    EXPECT_EQ(LookupPostalAddress(home.path() + QStringLiteral("/none.dat"), QStringLiteral("1234567")), QString());
}

}  // namespace
