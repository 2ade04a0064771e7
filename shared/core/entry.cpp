#include "shared/core/entry.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int MaxNumberBuffer = 32;    // characters that ParseNumber reads at most
constexpr int MaxValidatedLength = 9;  // characters of an entry that ValidateNumericEdit looks at

const QString InputError = QStringLiteral("入力エラー");

// A refused entry: no text, and the message that says why.
TCheckedText Refused(const QString& message) {
    return {QString(), message};
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The strict whole-number conversion: an optional sign and decimal digits that fit 32 bits.
bool TryStrictInt(const QString& text, int& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && IsSign(text.at(i))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size()) return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text.at(i))) return false;
        magnitude = magnitude * 10 + (text.at(i).unicode() - '0');
        if (magnitude > 2147483648LL) return false;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(signedValue);
    return true;
}

int StrictInt(const QString& text) {
    int value = 0;
    if (!TryStrictInt(text, value)) {
        throw EConvertError(QStringLiteral("'%1' は正しい整数値ではありません。").arg(text).toStdString());
    }
    return value;
}

// The strict decimal conversion: an optional sign, digits and at most one point, with at least one digit.
double StrictFloat(const QString& text) {
    qsizetype i = (!text.isEmpty() && IsSign(text.at(0))) ? 1 : 0;
    int digits = 0;
    int points = 0;
    bool valid = i < text.size();
    for (; valid && i < text.size(); ++i) {
        QChar c = text.at(i);
        if (IsAsciiDigit(c)) ++digits;
        else if (c == QLatin1Char('.')) valid = ++points == 1;
        else valid = false;
    }
    if (!valid || digits == 0) {
        throw EConvertError(QStringLiteral("'%1' は正しい浮動小数点値ではありません。").arg(text).toStdString());
    }
    // Read as QString::toDouble reads it (correctly rounded), without its locale machinery: the grid's
    // recalculation reads every cell through here.
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData() + (latin.startsWith('+') ? 1 : 0);
    double value = 0;
    if (std::from_chars(first, latin.constData() + latin.size(), value).ec != std::errc()) return text.toDouble();
    return value;
}

// True when the value lies exactly halfway between two numbers of the given decimals.
// printf writes the exact binary value, so a tie shows as a 5 followed by nothing but zeros.
bool IsDecimalTie(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 4.5e15) return false;  // no fraction is left up there
    char digits[96];
    std::snprintf(digits, sizeof digits, "%.*f", decimals + 30, std::fabs(value));
    const char* rest = std::strchr(digits, '.') + 1 + decimals;
    if (*rest != '5') return false;
    for (const char* p = rest + 1; *p; ++p) {
        if (*p != '0') return false;
    }
    return true;
}

// Puts "," between the thousands of a text of decimal digits.
QString GroupThousands(const QString& digits) {
    QString grouped = digits;
    for (qsizetype pos = grouped.size() - 3; pos > 0; pos -= 3) grouped.insert(pos, QLatin1Char(','));
    return grouped;
}

}  // namespace

QString FormatAmount(int width, double value) {
    double rounded = std::round(value);
    QString digits = QString::asprintf("%.0f", std::fabs(rounded));
    QString text = GroupThousands(digits);
    if (rounded < 0) text.prepend(QLatin1Char('-'));
    return text.rightJustified(width);
}

QString FormatFixed(int width, int decimals, double value) {
    if (IsDecimalTie(value, decimals)) {
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    int size = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%*.*f", width, decimals, value);
    return QString::fromLatin1(text.c_str());
}

QChar HalfWidthChar(QChar c) {
    constexpr char16_t FirstFullWidth = u'\uFF01';  // the full-width "!"
    constexpr char16_t LastFullWidth = u'\uFF5E';   // the full-width "~"
    constexpr char16_t Offset = FirstFullWidth - u'!';
    if (c.unicode() < FirstFullWidth || c.unicode() > LastFullWidth) return c;
    return QChar(static_cast<char16_t>(c.unicode() - Offset));
}

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20) ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20) --last;
    return text.mid(first, last - first);
}

QString StripCommasSpaces(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char(','));
    result.remove(QLatin1Char(' '));
    return result;
}

int ParseIntTrimmed(const QString& text) {
    if (TrimBlanks(text).isEmpty()) return 0;
    return StrictInt(StripCommasSpaces(text));
}

int ParseIntStripped(const QString& text) {
    QString stripped = TrimBlanks(StripCommasSpaces(text));
    if (stripped.isEmpty()) return 0;
    return StrictInt(stripped);
}

int64_t ParseMyNumber(const QString& text) {
    const int64_t high = ParseIntStripped(text.left(6));
    const int64_t low = ParseIntStripped(text.mid(6, 6));
    return high * 1000000 + low;
}

double ParseHoursMinutes(const QString& text) {
    QString s = TrimBlanks(text);
    qsizetype colon = s.indexOf(QLatin1Char(':'));
    if (colon < 0) return ParseNumber(s);
    if (s.indexOf(QLatin1Char(':'), colon + 1) >= 0) {
        throw EConvertError(InputError.toStdString());
    }
    QString hoursText = s.left(colon);
    QString minutesText = s.mid(colon + 1);
    if (minutesText.isEmpty()) minutesText = QStringLiteral("0");
    double minutes = ParseNumber(minutesText) / 60;
    if (hoursText.startsWith(QLatin1Char('-'))) return -(StrictInt(hoursText.mid(1)) + minutes);
    return StrictInt(hoursText) + minutes;
}

double ParseNumber(const QString& text) {
    if (text.contains(QLatin1Char(':'))) return ParseHoursMinutes(text);
    QString buffer;
    buffer.reserve(MaxNumberBuffer);
    bool hasSign = false;
    bool hasPoint = false;
    for (QChar c : StripCommasSpaces(text)) {
        if (buffer.size() >= MaxNumberBuffer) break;
        if (IsSign(c)) {
            if (hasSign) throw EConvertError(InputError.toStdString());
            hasSign = true;
        } else if (c == QLatin1Char('.')) {
            if (hasPoint) throw EConvertError(InputError.toStdString());
            hasPoint = true;
        } else if (!IsAsciiDigit(c)) {
            break;
        }
        buffer += c;
    }
    if (buffer.isEmpty() || buffer == QLatin1String("+") || buffer == QLatin1String("-")) return 0;
    if (IsSign(buffer.back())) buffer.chop(1);
    return StrictFloat(buffer);
}

// The whole hours are written from the real value itself, never through an integer that could not hold them:
// a damaged value (1e300 hours) shows as it is, as decimal hours and amounts do, and one that is no number at
// all shows as the decimal form gives it (nan, inf).
QString FormatHours(double hours) {
    if (Settings.TimeStyle == 0 || !std::isfinite(hours)) return FormatFixed(6, 2, hours);
    double wholeHours = std::fabs(std::trunc(hours));
    const long double fraction = std::fabs(static_cast<long double>(hours) - std::trunc(hours));
    const long double minutes = std::nearbyint(fraction * 60);  // halves to even
    const bool fullHour = minutes == 60;  // 2.995 hours are 3:00, never 2:60
    if (fullHour) wholeHours += 1;
    QString text = QString::asprintf("%.0f:%02d", wholeHours, fullHour ? 0 : static_cast<int>(minutes));
    if (hours < 0) text.prepend(QLatin1Char('-'));
    return text.rightJustified(6);
}

TCheckedText CheckNumericEntry(const QString& text, int tag) {
    QString s = TrimBlanks(StripCommasSpaces(text)).left(MaxValidatedLength);
    if (s.isEmpty()) return {};

    int separators = static_cast<int>(s.count(QLatin1Char('.')) + s.count(QLatin1Char(':')));
    int signs = static_cast<int>(s.count(QLatin1Char('-')));
    if (separators > 1 || signs > 1) {
        return Refused(QStringLiteral("．や：又は符号(－)が重複しています。"));
    }

    qsizetype colon = s.indexOf(QLatin1Char(':'));
    int minutes = 0;
    if (colon >= 0 && TryStrictInt(s.mid(colon + 1, MaxValidatedLength), minutes) && minutes > 59) {
        return Refused(QStringLiteral("分の入力が59を超えています。"));
    }

    if (s.lastIndexOf(QLatin1Char('-')) > 0) {
        return Refused(QStringLiteral("符号(－)の位置が不正です。"));
    }

    bool negative = s.startsWith(QLatin1Char('-'));
    QString body = negative ? s.mid(1) : s;
    qsizetype sep = 0;
    while (sep < body.size() && body.at(sep) != QLatin1Char('.') && body.at(sep) != QLatin1Char(':')) ++sep;
    int decimals = tag % 10;
    QString integerText = (negative ? QStringLiteral("-0") : QStringLiteral("0")) + body.left(sep);
    QString separator = body.mid(sep, 1);
    QString fractionText = body.mid(sep + 1).left(decimals);

    int allowedDigits;
    if (tag == 70) allowedDigits = 6;
    else if (tag == 90) allowedDigits = 7;
    else allowedDigits = tag / 10 - decimals - (decimals > 0 ? 1 : 0);
    int integerValue = StrictInt(integerText);
    qsizetype digits = QString::number(std::abs(static_cast<long long>(integerValue))).size();
    if (digits > allowedDigits) {
        return Refused(QStringLiteral("入力した数値が上限を超えました。"));
    }
    return {integerText + separator + fractionText, QString()};
}

bool IsTimeItemLabel(const QString& label) {
    for (int n = 1; n <= ItemLabelCount; ++n) {
        if (Settings.ItemLabels[n] == label && IsHoursItemLabel(n)) return true;
    }
    return false;
}

TCsvFields SplitCsvLine(const QString& line) {
    return SplitCsvLineChecked(line).Fields;
}

QList<QByteArray> SplitCsvFileLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();  // what follows the end of the last line
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

TCsvLine SplitCsvLineChecked(const QString& line) {
    TCsvLine split;
    const qsizetype length = line.size();
    qsizetype pos = 0;  // where the rest of the line begins; each character is looked at once
    bool separatorEnds = false;
    for (int i = 1;; ++i) {
        QString field;
        separatorEnds = false;
        if (pos >= length || line.at(pos) != QLatin1Char('"')) {
            const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            field = line.mid(pos, comma < 0 ? length - pos : comma - pos);
            separatorEnds = comma >= 0;
            pos = comma < 0 ? length : comma + 1;
        } else {
            ++pos;
            qsizetype quote = line.indexOf(QLatin1Char('"'), pos);
            // Each doubled quote gives one quote; this is its only unescaping.
            while (quote >= 0 && quote + 1 < length && line.at(quote + 1) == QLatin1Char('"')) {
                field += QStringView(line).mid(pos, quote + 1 - pos);
                pos = quote + 2;
                quote = line.indexOf(QLatin1Char('"'), pos);
            }
            if (quote < 0) {  // no closing quote: the field runs to the end of the line
                field += QStringView(line).mid(pos);
                pos = length;
                split.WellFormed = false;
            } else {  // skip the closing quote and the separator after it
                if (quote + 1 < length && line.at(quote + 1) != QLatin1Char(',')) split.WellFormed = false;
                field += QStringView(line).mid(pos, quote - pos);
                separatorEnds = quote + 1 < length;
                pos = quote + 2;
            }
        }
        if (i <= split.Fields.size()) split.Fields[i] = field;
        if (pos >= length) {
            split.Count = separatorEnds ? i + 1 : i;
            return split;
        }
    }
}
