/*
 * Tests the entry helpers: lenient number parsing and its conversion errors, integer parsing,
 * hour, amount and fixed-point formatting, the numeric field check, the hours-item lookups,
 * full-width to half-width mapping and CSV line splitting. Table-driven parts use
 * value-parameterised suites, with PrintTo overloads so a failing case prints its text.
 * FormatHours reads the global Settings.TimeStyle and IsTimeItemLabel reads the global labels, so
 * tests that change either one restore it before they end, through TimeStyleScope or a saved copy.
 */
#include "shared/core/entry.h"

#include "shared/core/period_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The time display setting for the length of a test.
class TimeStyleScope {
public:
    // Saves the global style when built and puts it back when destroyed, even after a failing
    // expectation; scopes nest, as the second one in ADamagedValueShowsAsItIs restores the style
    // the first one set.
    explicit TimeStyleScope(int style) : saved_(Settings.TimeStyle) { Settings.TimeStyle = style; }
    ~TimeStyleScope() { Settings.TimeStyle = saved_; }

private:
    int saved_;
};

struct ParseCase {
    const char* text;
    double value;
    const char* message;  // nullptr: read without refusal
};

// Found by gtest for the parameter type, so a failing case is named by its text.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsLenientlyAndRefusesRepeatedSignsAndPoints) {
    const ParseCase& c = GetParam();
    // A null message means the text must parse to the value; otherwise the parse must throw
    // EConvertError carrying exactly that message.
    if (!c.message) {
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromUtf8(c.text)), c.value);
        return;
    }
    try {
        ParseNumber(QString::fromUtf8(c.text));
        ADD_FAILURE() << "not refused";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
    }
}

// Separators, blanks and other characters such as 円 are skipped, and so are full-width digits; an
// empty text or a lone sign reads as 0. A sign after the digits is dropped, so 5- gives 5. h:mm
// gives hours plus minutes / 60, with minutes above 59 allowed: 1:90 is 1 + 90 / 60 = 2.5. The
// sign covers both parts, so -0:30 gives -0.5.
INSTANTIATE_TEST_SUITE_P(Entry, ParseNumberTest, ::testing::Values(
    ParseCase{"", 0, nullptr},
    ParseCase{"-", 0, nullptr},
    ParseCase{"+", 0, nullptr},
    ParseCase{"--1", 0, "入力エラー"},
    ParseCase{"-5-", 0, "入力エラー"},
    ParseCase{"1..2", 0, "入力エラー"},
    ParseCase{"1,234.5", 1234.5, nullptr},
    ParseCase{"1,234", 1234, nullptr},
    ParseCase{" 1 234 ", 1234, nullptr},
    ParseCase{"12円", 12, nullptr},
    ParseCase{"5-", 5, nullptr},
    ParseCase{"-5", -5, nullptr},
    ParseCase{"+5", 5, nullptr},
    ParseCase{".5", 0.5, nullptr},
    ParseCase{"7.", 7, nullptr},
    ParseCase{"１２", 0, nullptr},  // full-width digits are not digits of a number
    ParseCase{"3:45", 3.75, nullptr},
    ParseCase{"-0:30", -0.5, nullptr},
    ParseCase{"1:90", 2.5, nullptr},
    ParseCase{"1:", 1, nullptr},
    ParseCase{"2", 2, nullptr},
    ParseCase{"1:2:3", 0, "入力エラー"}));

TEST(ParseNumber, ReadsAtMostThirtyTwoCharacters) {
    // Only the first 32 characters are read, so the three 9s after 32 ones are lost.
    EXPECT_DOUBLE_EQ(ParseNumber(QString(32, QLatin1Char('1')) + QStringLiteral("999")), 11111111111111111111111111111111.0);
}

TEST(ParseNumber, TextsThatAreStillNotNumbersRaiseAConversionError) {
    // These texts pass the check for repeated signs and points yet still fail the conversion.
    for (const char* text : {"1-2", ".", "-.", "1+2"}) {
        EXPECT_THROW(ParseNumber(QString::fromUtf8(text)), EConvertError) << text;
    }
    EXPECT_THROW(ParseHoursMinutes(QStringLiteral("a:30")), EConvertError);
    EXPECT_THROW(ParseHoursMinutes(QStringLiteral(":30")), EConvertError);
}

TEST(ParseNumber, AConversionErrorCarriesAMessageToShow) {
    try {
        ParseNumber(QStringLiteral("1-2"));
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        // The message includes the refused text itself.
        EXPECT_TRUE(e.text().contains(QStringLiteral("1-2")));
    }
}

// A lone comma shows the difference: ParseIntTrimmed refuses it while ParseIntStripped reads 0.
// Otherwise both skip blanks, and commas are skipped as well.
TEST(ParseInt, TrimmedAndStrippedDifferOnlyInWhatCountsAsEmpty) {
    EXPECT_EQ(ParseIntTrimmed(QString()), 0);
    EXPECT_EQ(ParseIntTrimmed(QStringLiteral("   ")), 0);
    EXPECT_EQ(ParseIntTrimmed(QStringLiteral("  1,234,567")), 1234567);
    EXPECT_EQ(ParseIntTrimmed(QStringLiteral("-5")), -5);
    EXPECT_EQ(ParseIntStripped(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(ParseIntStripped(QStringLiteral(",")), 0);
    EXPECT_THROW(ParseIntTrimmed(QStringLiteral(",")), EConvertError);
    EXPECT_THROW(ParseIntTrimmed(QStringLiteral("12a")), EConvertError);
    EXPECT_THROW(ParseIntStripped(QStringLiteral("1.5")), EConvertError);
    EXPECT_THROW(ParseIntStripped(QStringLiteral("3000000000")), EConvertError);
    // Written as -2147483647 - 1 because 2147483648 alone does not fit an int; the lowest int must
    // parse, while 3000000000, beyond the highest, is refused.
    EXPECT_EQ(ParseIntStripped(QStringLiteral("-2147483648")), -2147483647 - 1);
}

TEST(FormatHours, HoursAndMinutesAreRightAlignedInSixCharacters) {
    TimeStyleScope style(1);
    // Minutes are the fraction times 60: 1.75 h is 1 h and 0.75 × 60 = 45 min.
    EXPECT_EQ(FormatHours(1.75), QStringLiteral("  1:45"));
    EXPECT_EQ(FormatHours(0.25), QStringLiteral("  0:15"));
    EXPECT_EQ(FormatHours(-1.5), QStringLiteral(" -1:30"));
    EXPECT_EQ(FormatHours(-0.5), QStringLiteral(" -0:30"));
    EXPECT_EQ(FormatHours(0), QStringLiteral("  0:00"));
    EXPECT_EQ(FormatHours(160 + 20.0 / 60), QStringLiteral("160:20"));
    EXPECT_EQ(FormatHours(1000.5), QStringLiteral("1000:30"));  // wider texts are not cut
}

TEST(FormatHours, SixtyMinutesCarryIntoTheHour) {
    TimeStyleScope style(1);
    // 2.995 h is 2 h and 59.7 min, which rounds to 60 and carries into the hour, giving 3:00
    // rather than 2:60.
    EXPECT_EQ(FormatHours(2.995), QStringLiteral("  3:00"));
    EXPECT_EQ(FormatHours(-2.995), QStringLiteral(" -3:00"));
    EXPECT_EQ(FormatHours(0.9999), QStringLiteral("  1:00"));
    EXPECT_EQ(FormatHours(-0.9999), QStringLiteral(" -1:00"));
}

// Hours from a damaged file: whole hours beyond every integer type show as they are, as decimal hours do, and
// no conversion of them is undefined.
TEST(FormatHours, ADamagedValueShowsAsItIs) {
    TimeStyleScope style(1);
    // Hours beyond every integer type print with %.0f: 1e19 exceeds the largest 64-bit integer,
    // about 9.22e18, and -9.3e18 lies below the smallest.
    EXPECT_EQ(FormatHours(1e300), QString::asprintf("%.0f:00", 1e300));
    EXPECT_EQ(FormatHours(-1e300), QString::asprintf("-%.0f:00", 1e300));
    EXPECT_EQ(FormatHours(1e19 + 0.0), QStringLiteral("10000000000000000000:00"));
    EXPECT_EQ(FormatHours(-9.3e18), QStringLiteral("-9300000000000000000:00"));
    // The largest double has 309 integer digits, and with :00 that makes 312 characters.
    EXPECT_EQ(FormatHours(std::numeric_limits<double>::max()).size(), 312);
    // NaN and the infinities keep the six-character right alignment.
    EXPECT_EQ(FormatHours(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("   nan"));
    EXPECT_EQ(FormatHours(std::numeric_limits<double>::infinity()), QStringLiteral("   inf"));
    EXPECT_EQ(FormatHours(-std::numeric_limits<double>::infinity()), QStringLiteral("  -inf"));
    TimeStyleScope decimal(0);
    EXPECT_EQ(FormatHours(1e300), QString::asprintf("%.2f", 1e300));
}

TEST(FormatHours, DecimalHoursWithTimeStyleZero) {
    TimeStyleScope style(0);
    // Decimal hours show two places, right-aligned in six characters.
    EXPECT_EQ(FormatHours(1.75), QStringLiteral("  1.75"));
    EXPECT_EQ(FormatHours(-1.5), QStringLiteral(" -1.50"));
    EXPECT_EQ(FormatHours(0.125), QStringLiteral("  0.13"));  // halves away from zero
    EXPECT_EQ(FormatHours(2.675), QStringLiteral("  2.67"));  // the Double lies below the half
}

TEST(FormatHours, ReadsBackThroughParseHoursMinutes) {
    TimeStyleScope style(1);
    // 12 + 59 / 60 is 12:59, the largest minute count an hour holds.
    for (double hours : {0.0, 0.25, 1.75, 7.5, 12.0 + 59.0 / 60, -1.5}) {
        EXPECT_NEAR(ParseHoursMinutes(FormatHours(hours)), hours, 1e-9) << hours;
    }
}

TEST(FormatAmount, ThousandsSeparatorsInAFieldThatNeverCuts) {
    // FormatAmount(width, value) pads on the left but never cuts, so the nine characters of
    // 1,234,567 overflow width 7, and width 0 gives the bare text.
    EXPECT_EQ(FormatAmount(7, 1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(FormatAmount(7, -5), QStringLiteral("     -5"));
    EXPECT_EQ(FormatAmount(9, 0), QStringLiteral("        0"));
    EXPECT_EQ(FormatAmount(9, 999), QStringLiteral("      999"));
    EXPECT_EQ(FormatAmount(9, 1000), QStringLiteral("    1,000"));
    EXPECT_EQ(FormatAmount(10, -1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(FormatAmount(0, 2147483647), QStringLiteral("2,147,483,647"));
}

TEST(FormatAmount, RoundsHalvesAwayFromZero) {
    // Halves round away from zero both ways; -0.4 rounds to 0 and shows with no sign.
    EXPECT_EQ(FormatAmount(3, 2.5), QStringLiteral("  3"));
    EXPECT_EQ(FormatAmount(3, -2.5), QStringLiteral(" -3"));
    EXPECT_EQ(FormatAmount(3, 2.4), QStringLiteral("  2"));
    EXPECT_EQ(FormatAmount(3, -0.4), QStringLiteral("  0"));
}

TEST(FormatFixed, FormatsLikeTheFixedPointFormat) {
    // FormatFixed(width, decimals, value): -0.125 to two places rounds away from zero to -0.13.
    EXPECT_EQ(FormatFixed(6, 3, 1.5), QStringLiteral(" 1.500"));
    EXPECT_EQ(FormatFixed(2, 0, 7), QStringLiteral(" 7"));
    EXPECT_EQ(FormatFixed(2, 0, 2.5), QStringLiteral(" 3"));
    EXPECT_EQ(FormatFixed(6, 2, -0.125), QStringLiteral(" -0.13"));
}

struct ValidateCase {
    int tag;
    const char* text;
    const char* result;
    const char* message;  // nullptr: no message
};

void PrintTo(const ValidateCase& c, std::ostream* os) {
    *os << "Tag " << c.tag << " \"" << c.text << '"';
}

class CheckNumericEntryTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(CheckNumericEntryTest, NormalisesOrRefusesWithItsMessage) {
    const ValidateCase& c = GetParam();
    const TCheckedText checked = CheckNumericEntry(QString::fromUtf8(c.text), c.tag);
    EXPECT_EQ(checked.Text, QString::fromUtf8(c.result));
    EXPECT_EQ(checked.Message, c.message ? QString::fromUtf8(c.message) : QString());
}

// The integer part is limited and gains a leading 0, and extra decimals are cut, not rounded, so
// 123.456 gives 0123.45. A minute above 59 is refused, a sign may only lead, and a second point,
// colon or sign is refused. A refused entry gives an empty text; an empty or comma-and-blank entry
// gives an empty text with no message.
INSTANTIATE_TEST_SUITE_P(Entry, CheckNumericEntryTest, ::testing::Values(
    ValidateCase{62, "123.456", "0123.45", nullptr},
    ValidateCase{62, "1234", "", "入力した数値が上限を超えました。"},
    ValidateCase{62, "1.5", "01.5", nullptr},
    ValidateCase{62, ".5", "0.5", nullptr},
    ValidateCase{62, "1:30", "01:30", nullptr},
    ValidateCase{62, "1:59", "01:59", nullptr},
    ValidateCase{62, "1:75", "", "分の入力が59を超えています。"},
    ValidateCase{62, "-12", "-012", nullptr},
    ValidateCase{62, "-0:30", "-00:30", nullptr},
    ValidateCase{62, "1-", "", "符号(－)の位置が不正です。"},
    ValidateCase{62, "1.2.3", "", "．や：又は符号(－)が重複しています。"},
    ValidateCase{62, "1.2:3", "", "．や：又は符号(－)が重複しています。"},
    ValidateCase{62, "--1", "", "．や：又は符号(－)が重複しています。"},
    ValidateCase{62, "", "", nullptr},
    ValidateCase{62, " , ", "", nullptr},
    ValidateCase{90, "1,234,567", "01234567", nullptr},
    ValidateCase{90, "12345678", "", "入力した数値が上限を超えました。"},
    ValidateCase{90, "-1234567", "-01234567", nullptr},
    ValidateCase{70, "999999", "0999999", nullptr},
    ValidateCase{70, "1000000", "", "入力した数値が上限を超えました。"},
    ValidateCase{52, "12.34", "012.34", nullptr},
    ValidateCase{52, "123", "", "入力した数値が上限を超えました。"},
    ValidateCase{63, "12.3456", "012.345", nullptr},
    ValidateCase{20, "7.5", "07.", nullptr},
    ValidateCase{20, "123", "", "入力した数値が上限を超えました。"},
    ValidateCase{50, "12345", "012345", nullptr},
    ValidateCase{100, "1234567890", "0123456789", nullptr}));  // only the first nine characters count

TEST(CheckNumericEntry, AnIntegerPartThatIsNotANumberRaisesAConversionError) {
    // A letter in the integer part gets no message; it raises EConvertError instead.
    EXPECT_THROW(CheckNumericEntry(QStringLiteral("12a"), 62), EConvertError);
}

TEST(IsTimeItemLabel, HoursRowsAreTheHoursItemsByTheirCurrentLabels) {
    EXPECT_TRUE(IsTimeItemLabel(QStringLiteral("実働時間")));
    EXPECT_TRUE(IsTimeItemLabel(QStringLiteral("休日普通残業")));
    EXPECT_FALSE(IsTimeItemLabel(QStringLiteral("出勤日数")));
    EXPECT_FALSE(IsTimeItemLabel(QStringLiteral("遅刻早退回数")));
    EXPECT_FALSE(IsTimeItemLabel(QStringLiteral("残業手当")));  // no item's label

    // IsTimeItemLabel goes by the current labels in the global Settings, which are saved here and
    // put back at the end.
    const TCommonSettings saved = Settings;
    Settings.ItemLabels[9] = QStringLiteral("早出");              // 普通残業時間
    Settings.ItemLabels[13] = QStringLiteral("遅刻早退時間数");    // 遅刻早退回数, a count
    // A renamed hours item counts under its new name, a count item does not whatever its new name
    // says, and an hours item's old label no longer matches.
    EXPECT_TRUE(IsTimeItemLabel(QStringLiteral("早出")));
    EXPECT_FALSE(IsTimeItemLabel(QStringLiteral("遅刻早退時間数")));
    EXPECT_FALSE(IsTimeItemLabel(QStringLiteral("普通残業時間")));
    Settings = saved;
}

TEST(IsHoursItemKey, TheSevenHoursItemsOfTheAttendanceWhateverTheirPrefix) {
    // A key is a prefix letter plus a label; a bare F or an empty key carries no label and is no
    // hours item.
    for (const char* key : {"F所定労働時間", "V実働時間", "V普通残業時間", "V深夜残業時間", "V休日普通残業", "V休日深夜残業",
                            "V遅刻早退時間", "F遅刻早退時間"}) {
        EXPECT_TRUE(IsHoursItemKey(QString::fromUtf8(key))) << key;
    }
    for (const char* key : {"F所定労働日数", "V出勤日数", "V遅刻早退回数", "V有休残日数", "F", ""}) {
        EXPECT_FALSE(IsHoursItemKey(QString::fromUtf8(key))) << key;
    }
}

TEST(IsHoursItemLabel, TheLabelsOfTheAttendanceHoursItemsOnly) {
    const QList<int> hoursLabels{7, 8, 9, 10, 11, 12, 14};
    // Every number from 0 to 42 is tried, and only these seven must answer true.
    for (int label = 0; label <= 42; ++label) EXPECT_EQ(IsHoursItemLabel(label), hoursLabels.contains(label)) << label;
}

TEST(HalfWidthChar, FullWidthDigitsLettersAndSignsBecomeHalfWidth) {
    const std::pair<const char*, const char*> cases[] = {
        {"０", "0"}, {"９", "9"}, {"－", "-"}, {"．", "."}, {"：", ":"}, {"Ａ", "A"}, {"！", "!"}, {"～", "~"},
        {"1", "1"}, {"あ", "あ"}, {"ｱ", "ｱ"}, {"ー", "ー"}, {"　", "　"},
    };
    // Full-width ASCII forms map to their half-width counterparts; kana, half-width katakana, the
    // long vowel mark and the ideographic space stay as typed.
    for (const auto& [typed, taken] : cases) {
        EXPECT_EQ(QString(HalfWidthChar(QString::fromUtf8(typed).at(0))), QString::fromUtf8(taken)) << typed;
    }
}

struct CsvCase {
    const char* line;
    std::vector<const char*> fields;  // fields 1.. as expected; the rest must be empty
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.line;
}

class SplitCsvLineTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(SplitCsvLineTest, FillsTheFieldsAndEmptiesTheRest) {
    const CsvCase& c = GetParam();
    const TCsvFields fields = SplitCsvLine(QString::fromUtf8(c.line));
    // Fields are numbered from 1; any field past the expected list must be empty.
    for (int i = 1; i <= fields.size(); ++i) {
        QString expected = i <= static_cast<int>(c.fields.size()) ? QString::fromUtf8(c.fields[i - 1]) : QString();
        EXPECT_EQ(fields[i], expected) << "field " << i;
    }
}

// A quoted field drops its quotes and reads each doubled quote as one, an unclosed quote runs to
// the end of the line, and blanks around unquoted fields stay. The sixteenth field of a long line
// is not kept.
INSTANTIATE_TEST_SUITE_P(Entry, SplitCsvLineTest, ::testing::Values(
    CsvCase{"a,b,c", {"a", "b", "c"}},
    CsvCase{"\"1,234\",山田 太郎", {"1,234", "山田 太郎"}},
    CsvCase{"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
    CsvCase{"\"a\"\"\"\"b\"", {"a\"\"b"}},
    CsvCase{"\"word\"", {"word"}},
    CsvCase{"a,", {"a", ""}},
    CsvCase{"\"a\",", {"a"}},
    CsvCase{"a,,c", {"a", "", "c"}},
    CsvCase{" a , b ", {" a ", " b "}},
    CsvCase{"", {""}},
    CsvCase{"\"open,end", {"open,end"}},
    CsvCase{"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16",
            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}}));

// A line whose quoted field has no closing quote, or text between its closing quote and the next comma, is
// split as before but marked as not well formed.
TEST(SplitCsvLineChecked, MarksLinesWhoseQuotesAreNotClosedProperly) {
    const struct {
        const char* line;
        bool wellFormed;
        const char* field2;
    } cases[] = {
        {"\"001\",\"山田\",\"営業\"", true, "山田"},
        {"\"a\"\"b\",c", true, "c"},
        {"a\"b,c", true, "c"},  // a quote inside an unquoted field is text
        {"\"a\",", true, ""},
        {"\"001\"x,\"山田\",\"営業\"", false, ""},  // the character after the quote is dropped, the rest shifts
        {"\"001,山田,営", false, ""},
        {"a,\"b", false, "b"},
        {"a,\"b\" ,c", false, "b"},
    };
    for (const auto& c : cases) {
        const TCsvLine split = SplitCsvLineChecked(QString::fromUtf8(c.line));
        EXPECT_EQ(split.WellFormed, c.wellFormed) << c.line;
        EXPECT_EQ(split.Fields[2], QString::fromUtf8(c.field2)) << c.line;
        // For each of these lines, field 1 matches what SplitCsvLine gives, whatever the verdict
        // on its quotes.
        EXPECT_EQ(split.Fields[1], SplitCsvLine(QString::fromUtf8(c.line))[1]) << c.line;
    }
}

// The number of fields a line holds, beyond the fifteen kept too: a separator at the end begins one more.
TEST(SplitCsvLineChecked, CountsTheFieldsOfTheLine) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {"", 1},
        {"a", 1},
        {"a,", 2},
        {",", 2},
        {"\"a,b\"", 1},
        {"\"a\",", 2},
        {"\"a\",b", 2},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,", 15},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 16},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,", 18},
    };
    // Count goes past fifteen: 16 fields give 16, and a comma after 17 fields gives 18.
    for (const auto& c : cases) EXPECT_EQ(SplitCsvLineChecked(QString::fromUtf8(c.line)).Count, c.count) << c.line;
}

// A field of a million doubled quotes comes out whole, as one quote each.
TEST(SplitCsvLineChecked, SplitsAVeryLongLineOfQuotes) {
    constexpr int Quotes = 1000000;
    // An opening quote, then two million quotes, which make a million doubled pairs, then the
    // closing quote, a comma and x.
    const QString line = QLatin1Char('"') + QString(2 * Quotes, QLatin1Char('"')) + QStringLiteral("\",x");
    const TCsvLine split = SplitCsvLineChecked(line);
    EXPECT_TRUE(split.WellFormed);
    EXPECT_EQ(split.Count, 2);
    EXPECT_EQ(split.Fields[1], QString(Quotes, QLatin1Char('"')));
    EXPECT_EQ(split.Fields[2], QStringLiteral("x"));
}

}  // namespace
