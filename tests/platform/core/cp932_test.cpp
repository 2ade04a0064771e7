/*
 * Checks the CP932 codec: text and its bytes, written in hexadecimal, round-trip both ways, and
 * characters outside the code page encode as "?". Further checks cover byte counts, the lead-byte
 * ranges, which byte strings are valid, the replacement of broken characters on decoding, and
 * clipping to a byte limit without splitting a double-byte character. Each test calls the cp932
 * functions directly, and encoding the same text twice must give the same bytes.
 */
#include "platform/core/cp932.h"

#include <gtest/gtest.h>

namespace {

// Turns the tables' hexadecimal strings into bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

struct RoundTrip {
    const char16_t* text;
    const char* bytes;  // hexadecimal
};

class Cp932RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Cp932RoundTrip, EncodesToTheWindowsBytesAndBack) {
    const QString text = QString::fromUtf16(GetParam().text);
    // Hexadecimal forms are compared so that a failure prints readable bytes.
    EXPECT_EQ(cp932::encode(text).toHex(), hex(GetParam().bytes).toHex());
    // A second encode of the same text must give the same bytes as the first.
    EXPECT_EQ(cp932::encode(text).toHex(), hex(GetParam().bytes).toHex()) << "the characters met before";
    EXPECT_EQ(cp932::decode(hex(GetParam().bytes)), text);
    // Every table's byte string must also pass isValid.
    EXPECT_TRUE(cp932::isValid(hex(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp932RoundTrip, ::testing::Values(
    RoundTrip{u"Tavenor.ini 123", "546176656e6f722e696e6920313233"},
    RoundTrip{u"ﾌﾘｶﾞﾅ", "ccd8b6dec5"},
    RoundTrip{u"株式会社　給与", "8a948eae89ef8ed081408b8b975e"},
    RoundTrip{u"①", "8740"},
    RoundTrip{u"㈱", "878a"},
    RoundTrip{u"｢｣", "a2a3"},
    RoundTrip{u"髙", "fbfc"},
    RoundTrip{u"﨑", "fab1"},
    RoundTrip{u"～", "8160"},
    RoundTrip{u"－", "817c"},
    RoundTrip{u"", ""}));

TEST(Cp932, CharacterOutsideTheCodePageBecomesQuestionMark) {
    // Each character missing from the code page becomes one "?" and the characters around it
    // encode as usual.
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"a한b")), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"한한")), QByteArray("??"));  // the second one met before
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"x😀y")), QByteArray("x?y"));  // one "?" for a surrogate pair
    // The surrogate pair counts as one byte, matching the single "?" it encodes to.
    EXPECT_EQ(cp932::byteLength(QString::fromUtf16(u"😀")), 1);
}

TEST(Cp932, CanEncodeTellsWhetherEveryCharacterIsHeld) {
    EXPECT_TRUE(cp932::canEncode(QStringLiteral("髙橋ｶﾀｶﾅ①～－abc?")));
    EXPECT_TRUE(cp932::canEncode(QString()));
    EXPECT_FALSE(cp932::canEncode(QString::fromUtf16(u"Müller")));
    EXPECT_FALSE(cp932::canEncode(QString::fromUtf16(u"x😀")));
}

TEST(Cp932, ByteLengthCountsCodePageBytes) {
    EXPECT_EQ(cp932::byteLength(QString()), 0);
    EXPECT_EQ(cp932::byteLength(QStringLiteral("ABC")), 3);
    EXPECT_EQ(cp932::byteLength(QStringLiteral("ﾌﾘｶﾞﾅ")), 5);
    // Half-width katakana and ASCII take one byte each and the kanji two: 2 + 2 + 1 + 1 + 1 + 1 =
    // 8.
    EXPECT_EQ(cp932::byteLength(QStringLiteral("給与ﾃｽﾄ1")), 8);
}

TEST(Cp932, LeadBytes) {
    struct Case { unsigned char byte; bool lead; };
    // Lead bytes lie in 0x81–0x9F and 0xE0–0xFC; 0x80, 0xA0–0xDF and 0xFD are not lead bytes.
    const Case cases[] = {{0x41, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
                          {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}};
    for (const Case& c : cases) EXPECT_EQ(cp932::isLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(Cp932, IsValidRejectsBrokenDoubleByteCharacters) {
    EXPECT_TRUE(cp932::isValid(QByteArray()));
    EXPECT_TRUE(cp932::isValid(hex("4182a0")));   // Aあ
    EXPECT_FALSE(cp932::isValid(hex("82")));      // lead byte cut off
    EXPECT_FALSE(cp932::isValid(hex("4182")));
    // A lead byte must be followed by a trail byte; a line feed does not count as one.
    EXPECT_FALSE(cp932::isValid(hex("820a")));    // lead byte before a line end
    EXPECT_FALSE(cp932::isValid(hex("8540")));    // unassigned
}

TEST(Cp932, DecodeReplacesABrokenCharacterOnly) {
    // Only the cut-off character becomes U+FFFD; the "A" before it decodes as usual.
    EXPECT_EQ(cp932::decode(hex("4182")), QString::fromUtf16(u"A\uFFFD"));
    // The line end after a stray lead byte stays a line end.
    EXPECT_EQ(cp932::decode(hex("820d0a41")), QString::fromUtf16(u"\uFFFD\r\nA"));
}

struct Clip {
    int maxBytes;
    const char16_t* expected;
};

class Cp932Clip : public ::testing::TestWithParam<Clip> {};

// "A給与B" is 41 8B8B 975E 42: a limit inside a double-byte character drops the whole character.
TEST_P(Cp932Clip, NeverSplitsADoubleByteCharacter) {
    const QString text = QStringLiteral("A給与B");
    const QString expected = QString::fromUtf16(GetParam().expected);
    EXPECT_EQ(cp932::clipText(text, GetParam().maxBytes), expected);
    // Clipping the text and clipping its encoded bytes must agree for every limit.
    EXPECT_EQ(cp932::clipBytes(cp932::encode(text), GetParam().maxBytes), cp932::encode(expected));
}

INSTANTIATE_TEST_SUITE_P(Limits, Cp932Clip, ::testing::Values(
    Clip{-1, u""}, Clip{0, u""}, Clip{1, u"A"}, Clip{2, u"A"}, Clip{3, u"A給"}, Clip{4, u"A給"},
    Clip{5, u"A給与"}, Clip{6, u"A給与B"}, Clip{100, u"A給与B"}));

TEST(Cp932, ClipCountsHalfWidthKatakanaAsOneByte) {
    // Each half-width katakana is one byte, so three bytes keep three characters.
    EXPECT_EQ(cp932::clipText(QStringLiteral("ﾌﾘｶﾞﾅ"), 3), QStringLiteral("ﾌﾘｶ"));
    EXPECT_EQ(cp932::clipBytes(hex("ccd8b6dec5"), 3), hex("ccd8b6"));
}

TEST(Cp932, LeadByteRanges) {
    const struct {
        unsigned char byte;
        bool lead;
    } cases[] = {{0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
                 {0xE0, true},  {0xFC, true}, {0xFD, false}, {'A', false}};
    for (const auto& c : cases) EXPECT_EQ(cp932::isLeadByte(c.byte), c.lead) << int(c.byte);
}

}  // namespace
