#pragma once
// The settings file in the manner of Windows private-profile files: sections and keys matched without regard
// to case, values in CP932, CR LF line ends. Every write updates the file at once (written to a temporary
// file, then renamed), keeping the order, comments and blank lines of the lines it does not change; a
// read-only file (its owner may not write it) is never written.
//
// An object reads the file once, at its first read, and answers the later reads from what it read then, until
// it writes; each write starts from the file as it is on disk, and the next read reads the file again. Make one object for one use (a load
// of many keys, a store), so that the next use sees what others wrote meanwhile.
//
// Both programs write the one settings file. A write holds the file's lock (a lock file beside it, the file's
// name followed by ".lock") from its reading of the file to the new copy being in place, so that two writers
// never lose each other's keys; a lock left by a program that is not running is taken over. A write never
// takes a file that it cannot read for an empty one: it reads again, and refuses when the file stays
// unreadable; only a file that stays missing is made new (the first start). A read that finds the file
// missing or unreadable waits for a writer that holds the lock and reads once more, as a writer's new copy may
// be taking the file's place at that moment.

#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // A value read is trimmed and loses one pair of enclosing double quotes; a missing key gives the default.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    // The names of the sections that hold a key, in the order of the file.
    QStringList SectionsWithKeys() const;

    // A write stores the value so that it reads back as it was: a value with blanks
    // or double quotes at its ends is written inside double quotes. False when the file cannot be written
    // (its lock not taken in time, the file there but unreadable, its folder missing or read-only), or when
    // the file cannot hold the value (CanHold); the file is then unchanged.
    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int value);

    // One key of WriteStrings. Quoted puts the value inside double quotes whatever it holds ("\"%s\""), as
    // keys whose blanks must survive are kept; it reads back as it was all the same.
    struct TValue {
        QString Ident;
        QString Value;
        bool Quoted = false;
    };
    // Writes several keys of one section in one update of the file: all of them, or none when the file
    // cannot be written or cannot hold one of the values.
    bool WriteStrings(const QString& section, const QList<TValue>& values);
    // The same, but a file that already holds every value as it would be written is left alone (not written
    // again): what keeps its settings does not touch the disk.
    bool WriteChangedStrings(const QString& section, const QList<TValue>& values);
    // The keys of one section, for a write of several sections.
    struct TSectionValues {
        QString Section;
        QList<TValue> Values;
    };
    // WriteChangedStrings of several sections, in this order, in one update of the file (one lock, one read):
    // all of them or none, and nothing written when the file holds them already.
    bool WriteChangedStrings(const QList<TSectionValues>& sections);
    // Writes the key's value only while the file on the disk still holds current for it, the test and the
    // write in one update of the file (one lock, one read): what another writer put there meanwhile stays. False
    // when the file cannot be written or cannot hold the value; true, writing nothing, when the key holds
    // something else.
    bool ReplaceString(const QString& section, const QString& ident, const QString& current, const QString& value);

    // Why the last write failed at the disk, in words for the clerk (WriteErrorText: a full disk says so); empty
    // when it did not fail there (its lock, an unreadable or read-only file, a value the file cannot hold).
    const QString& WriteError() const { return writeError_; }

    // True when a value can be stored: every character is in CP932 and there is no line break in it.
    static bool CanHold(const QString& value);

private:
    struct TCache;  // the lines of the file as last read or written by this object
    const TCache& cached() const;
    // WriteStrings and WriteChangedStrings: with onlyWhenChanged a file whose lines stay as they are is not
    // written.
    bool writeValues(const QList<TSectionValues>& sections, bool onlyWhenChanged);

    QString fileName_;
    mutable std::shared_ptr<const TCache> cache_;
    QString writeError_;
};

// The lock that the writers of a settings file hold, taken as a write takes it (waiting for another holder a
// while), for one who puts a whole new settings file in place: no write of either program then reads the file
// before and writes it after. Let go when the object ends.
class TIniFileLock {
public:
    // How long the lock is waited for while another holds it: a while, as a write waits, or not at all, for
    // what can wait for the next time.
    enum TWait { WaitAWhile, NoWait };
    explicit TIniFileLock(const QString& fileName, TWait wait = WaitAWhile);
    TIniFileLock(const TIniFileLock&) = delete;
    TIniFileLock& operator=(const TIniFileLock&) = delete;

    // False when the lock could not be taken: in time, or at all (a missing or read-only folder, a folder or a
    // link in its place, which is reported: ReportUnusableLockFile). A lock whose holder is not running is
    // taken over (TakeLockFile).
    bool Held() const { return held_; }

private:
    QLockFile lock_;
    bool held_;
};

// True when path names the new copy that a write of the settings file fileName makes beside it and then renames
// to the file's name: the file's name, a full stop, six letters and ".writing". A write cut short by a crash or
// a kill leaves it behind.
bool IsIniWriteCopy(const QString& fileName, const QString& path);

// Called before every reading of a settings file from the disk, with the file's name; tests use it to take the
// file away for a moment, as another program putting its new copy in place does. Empty in the program.
extern std::function<void(const QString& fileName)> BeforeIniFileRead;
