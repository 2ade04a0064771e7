#include "platform/core/ini_file.h"

#include "platform/core/cp932.h"
#include "platform/core/file_errors.h"
#include "platform/core/folder_path.h"
#include "platform/core/lock_file.h"
#include "platform/core/new_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

std::function<void(const QString& fileName)> BeforeIniFileRead;

namespace {

// One line of the file: its bytes as found (without the line end) and what it holds.
struct IniLine {
    enum Kind { Other, Section, Key };
    QByteArray raw;
    Kind kind = Other;
    QString name;   // section name or key name
    QString value;  // text after "=", as found
};

using IniLines = QList<IniLine>;

// The lines of one section: the header at `header`, its body up to (not including) `end`.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Trims ASCII blanks only: a full-width space belongs to the value.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) ++begin;
    while (end > begin && isBlank(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isBlankLine(const IniLine& line) {
    return line.kind == IniLine::Other && trimBlanks(cp932::decode(line.raw)).isEmpty();
}

IniLine parseLine(const QByteArray& raw) {
    IniLine line{raw, IniLine::Other, {}, {}};
    const QString text = trimBlanks(cp932::decode(raw));
    if (text.isEmpty() || text.startsWith(u';')) return line;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.lastIndexOf(u']');
        if (close > 0) {
            line.kind = IniLine::Section;
            line.name = trimBlanks(text.mid(1, close - 1));
        }
        return line;
    }
    const qsizetype equals = text.indexOf(u'=');
    line.name = trimBlanks(equals < 0 ? text : text.left(equals));
    if (line.name.isEmpty()) return line;
    line.kind = IniLine::Key;
    if (equals >= 0) line.value = text.mid(equals + 1);
    return line;
}

enum class ReadResult { Read, Missing, Unreadable };

// Reads the lines of the file; a missing or unreadable one gives none.
ReadResult readLines(const QString& fileName, IniLines& lines) {
    lines.clear();
    if (BeforeIniFileRead) BeforeIniFileRead(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QFileInfo::exists(fileName) ? ReadResult::Unreadable : ReadResult::Missing;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return ReadResult::Unreadable;
    QList<QByteArray> raws = bytes.split('\n');
    if (raws.last().isEmpty()) raws.removeLast();  // the text after the last line end
    for (QByteArray& raw : raws) {
        if (raw.endsWith('\r')) raw.chop(1);
        lines.append(parseLine(raw));
    }
    return ReadResult::Read;
}

// How long a writer waits for the lock that another writer holds: a write takes milliseconds, and a lock
// whose holder is not running is taken over (TakeLockFile).
constexpr int LockWaitMs = 5000;
// A writer reads a file that it cannot read this many times more, this far apart, before it gives up.
constexpr int ReadRetries = 3;
constexpr int ReadRetryPauseMs = 10;

QString lockFileName(const QString& fileName) {
    return fileName + QStringLiteral(".lock");
}

// Takes the file's lock for a writer, waiting for another holder up to waitMs. False when it cannot be taken:
// in time, or at all (a missing or read-only folder, a folder or a link in its place); a lock path that cannot
// be used is reported, as no write can succeed until it is mended.
bool takeWritersLock(QLockFile& lock, int waitMs) {
    const TLockOutcome outcome = TakeLockFile(lock, waitMs);
    if (outcome == TLockOutcome::Unusable) ReportUnusableLockFile(lock.fileName());
    return outcome == TLockOutcome::Taken;
}

// Reads the file for a change, under its lock. A missing file is looked for once more at once: its name can be
// missing for a moment while a program that takes no lock puts a new copy in place. One still missing does not
// exist yet (a new settings folder), nothing waits for it, and the change makes it. A file that cannot be read
// is read again after a pause; false when it stays unreadable: taken as empty, the change would write a file
// with nothing but its own keys.
bool readForChange(const QString& fileName, IniLines& lines) {
    ReadResult result = readLines(fileName, lines);
    if (result == ReadResult::Missing) result = readLines(fileName, lines);
    for (int retry = 0; retry < ReadRetries && result == ReadResult::Unreadable; ++retry) {
        QThread::msleep(ReadRetryPauseMs);
        result = readLines(fileName, lines);
    }
    return result != ReadResult::Unreadable;
}

// A write's new copy is named after the file it replaces: a full stop, this many random letters and
// WritingSuffix, a name that no one gives a file by hand (IsIniWriteCopy).
constexpr int CopyNameLetters = 6;
const QString WritingSuffix = QStringLiteral(".writing");
// The letters are drawn again this many times at most while the name drawn is taken.
constexpr int CopyNameAttempts = 100;

QString randomLetters() {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString drawn;
    for (int i = 0; i < CopyNameLetters; ++i) drawn += letters.at(QRandomGenerator::global()->bounded(letters.size()));
    return drawn;
}

// Creates the new copy of target beside it, always a new file of its own (never through a name or a link that
// is there), and gives its name in copyName. A copy that is to take an existing file's permission bits is made
// readable by its owner alone until it has them; one for a new file gets a new file's bits (readable and
// writable by all, less the umask). False with the reason in error when it cannot be made.
bool createCopy(QFile& copy, QString& copyName, const QString& target, bool targetExists, QString& error) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (int attempt = 0; attempt < CopyNameAttempts; ++attempt) {
        copyName = target + u'.' + randomLetters() + WritingSuffix;
        if (OpenNewFile(copy, copyName, error, targetExists ? ownerOnly : DefaultNewFilePermissions)) return true;
        const QFileInfo taken(copyName);
        if (!taken.exists() && !taken.isSymLink()) return false;
    }
    return false;
}

// Replaces the file at target by bytes in one step: they go whole into a new copy beside it, forced to the
// disk, which then takes the file's name; an existing file keeps its permission bits. False with the reason in
// error when any step fails; the file is then as it was and the copy is removed.
bool replaceWhole(const QString& target, const QByteArray& bytes, QString& error) {
    const QFileInfo existing(target);
    QFile copy;
    QString copyName;
    if (!createCopy(copy, copyName, target, existing.exists(), error)) return false;
    const bool written = (!existing.exists() || copy.setPermissions(existing.permissions())) && WriteSynced(copy, bytes, error);
    copy.close();
    const QByteArray copyPath = QFile::encodeName(copyName);
    if (written) {
        if (std::rename(copyPath.constData(), QFile::encodeName(target).constData()) == 0) return true;
        error = WriteErrorText(errno);
    }
    QFile::remove(copyName);
    return false;
}

// Replaces the file by the lines, each ending in CR LF; a file that is a link is written through it, so the
// link stays. A file that its owner may not write is left alone, as Windows leaves a read-only file alone
// whoever runs the program. False when it is not written; error then holds the reason where the disk gave one.
bool saveLines(const QString& fileName, const IniLines& lines, QString& error) {
    const QFileInfo existing(fileName);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner)) return false;
    QByteArray bytes;
    for (const IniLine& line : lines) {
        bytes += line.raw;
        bytes += "\r\n";
    }
    return replaceWhole(WriteTargetOf(fileName), bytes, error);
}

// Changes the file's lines under its lock, from the file as it is on the disk at that moment; change returns
// false when it leaves the lines as they were, and the file is then not written. False when the lock cannot be
// taken, the file cannot be read or the new file cannot be written (error: the reason the disk gave).
bool changeFile(const QString& fileName, const std::function<bool(IniLines&)>& change, QString& error) {
    const TIniFileLock lock(fileName);
    if (!lock.Held()) return false;
    IniLines lines;
    if (!readForChange(fileName, lines)) return false;
    return !change(lines) || saveLines(fileName, lines, error);
}

std::optional<SectionRange> findSection(const IniLines& lines, const QString& section, qsizetype from = 0) {
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Section || !sameName(lines[i].name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && lines[end].kind != IniLine::Section) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const IniLines& lines, const SectionRange& range, const QString& ident) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (lines[i].kind == IniLine::Key && sameName(lines[i].name, ident)) return i;
    }
    return std::nullopt;
}

std::optional<QString> lookup(const IniLines& lines, const QString& section, const QString& ident) {
    const auto range = findSection(lines, section);
    if (!range) return std::nullopt;
    const auto key = findKey(lines, *range, ident);
    if (!key) return std::nullopt;
    QString value = trimBlanks(lines[*key].value);
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
    return value;
}

// The value as the file holds it, so that reading it gives the value again: reading trims blanks and takes
// off one pair of enclosing double quotes, so a value that would lose either is put inside double quotes.
QString storedForm(const QString& value) {
    const bool enclosedInQuotes = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (trimBlanks(value) != value || enclosedInQuotes) return u'"' + value + u'"';
    return value;
}

IniLine newLine(const QString& text) {
    return parseLine(cp932::encode(text));
}

// Replaces the key's line, or adds it after the last line of its section that is not blank, or adds the
// section with the key at the end. False when the key's line already reads so and nothing changed.
bool setValue(IniLines& lines, const QString& section, const QString& ident, const QString& value) {
    const auto range = findSection(lines, section);
    if (!range) {
        lines.append(newLine(u'[' + section + u']'));
        lines.append(newLine(ident + u'=' + value));
    } else if (const auto key = findKey(lines, *range, ident)) {
        IniLine replaced = newLine(lines[*key].name + u'=' + value);
        if (replaced.raw == lines[*key].raw) return false;
        lines[*key] = std::move(replaced);
    } else {
        qsizetype last = range->end - 1;
        while (last > range->header && isBlankLine(lines[last])) --last;
        lines.insert(last + 1, newLine(ident + u'=' + value));
    }
    return true;
}

// Decimal, or hexadecimal after "$" or "0x", with an optional sign; the value must fit an Integer
// (hexadecimal up to $FFFFFFFF, taken as its 32-bit pattern).
std::optional<int> parseInteger(QString text) {
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty() || text.startsWith(u'+') || text.startsWith(u'-')) return std::nullopt;
    bool ok = false;
    const qlonglong magnitude = text.toLongLong(&ok, base);
    if (!ok) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFLL) return std::nullopt;
        const auto pattern = static_cast<int>(static_cast<quint32>(magnitude));
        return negative ? static_cast<int>(0u - static_cast<quint32>(pattern)) : pattern;
    }
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

TIniFileLock::TIniFileLock(const QString& fileName, TWait wait)
    : lock_(lockFileName(fileName)), held_(takeWritersLock(lock_, wait == WaitAWhile ? LockWaitMs : 0)) {}

struct TIniFile::TCache {
    IniLines Lines;
};

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {}

// A file that stays missing or unreadable gives no keys, so every read gives its default.
const TIniFile::TCache& TIniFile::cached() const {
    if (!cache_) {
        auto cache = std::make_shared<TCache>();
        if (readLines(fileName_, cache->Lines) != ReadResult::Read) {
            // A writer may be putting its new copy in place: once it lets go of the lock the file is there. A
            // reader has nothing to report about a lock it cannot take (a settings file on a read-only medium).
            QLockFile writersLock(lockFileName(fileName_));
            if (TakeLockFile(writersLock, LockWaitMs) == TLockOutcome::Taken) readLines(fileName_, cache->Lines);
        }
        cache_ = std::move(cache);
    }
    return *cache_;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
    return lookup(cached().Lines, section, ident).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    const auto text = lookup(cached().Lines, section, ident);
    if (!text) return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
    const auto text = lookup(cached().Lines, section, ident);
    if (!text) return defaultValue;
    bool ok = false;
    const double value = text->toDouble(&ok);  // "." decimal whatever the locale
    return ok && std::isfinite(value) ? value : defaultValue;
}

QStringList TIniFile::SectionsWithKeys() const {
    QStringList sections;
    const IniLine* section = nullptr;
    for (const IniLine& line : cached().Lines) {
        if (line.kind == IniLine::Section) {
            section = &line;
        } else if (line.kind == IniLine::Key && section && !sections.contains(section->name, Qt::CaseInsensitive)) {
            sections << section->name;
        }
    }
    return sections;
}

bool TIniFile::CanHold(const QString& value) {
    // A line break would end the line early and turn the rest of the value into a line of its own.
    return !value.contains(u'\n') && !value.contains(u'\r') && cp932::canEncode(value);
}

bool TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    return WriteStrings(section, {{ident, value}});
}

bool TIniFile::WriteStrings(const QString& section, const QList<TValue>& values) {
    return writeValues({{section, values}}, false);
}

bool TIniFile::WriteChangedStrings(const QString& section, const QList<TValue>& values) {
    return writeValues({{section, values}}, true);
}

bool TIniFile::WriteChangedStrings(const QList<TSectionValues>& sections) {
    return writeValues(sections, true);
}

bool TIniFile::writeValues(const QList<TSectionValues>& sections, bool onlyWhenChanged) {
    cache_.reset();  // the next read sees the file as this write leaves it
    writeError_.clear();
    for (const TSectionValues& section : sections) {
        for (const TValue& value : section.Values) {
            if (!CanHold(value.Value)) return false;
        }
    }
    return changeFile(fileName_, [&](IniLines& lines) {
        bool changed = false;
        for (const TSectionValues& section : sections) {
            for (const TValue& value : section.Values) {
                const QString stored = value.Quoted ? u'"' + value.Value + u'"' : storedForm(value.Value);
                changed = setValue(lines, section.Section, value.Ident, stored) || changed;
            }
        }
        return changed || !onlyWhenChanged;
    }, writeError_);
}

bool TIniFile::ReplaceString(const QString& section, const QString& ident, const QString& current,
                             const QString& value) {
    cache_.reset();
    writeError_.clear();
    if (!CanHold(value)) return false;
    return changeFile(fileName_, [&](IniLines& lines) {
        return lookup(lines, section, ident) == current && setValue(lines, section, ident, storedForm(value));
    }, writeError_);
}

bool TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    return WriteString(section, ident, QString::number(value));
}

bool IsIniWriteCopy(const QString& fileName, const QString& path) {
    static const QRegularExpression copyEnding(QStringLiteral("^\\.[A-Za-z]{%1}").arg(CopyNameLetters) +
                                               QRegularExpression::escape(WritingSuffix) + u'$');
    const QFileInfo file(fileName);
    const QFileInfo copy(path);
    return copy.absolutePath() == file.absolutePath() && copy.fileName().startsWith(file.fileName()) &&
           copyEnding.match(copy.fileName().mid(file.fileName().size())).hasMatch();
}
