#pragma once
// Files in tests: a home folder of one test's own, and a file's bytes.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A new temporary folder named by an environment variable (HOME, TMPDIR) while it lives.
class FolderInEnvironment {
public:
    explicit FolderInEnvironment(const char* variable) : variable_(variable), previous_(qgetenv(variable)) {
        qputenv(variable_, dir_.path().toLocal8Bit());
    }
    ~FolderInEnvironment() { qputenv(variable_, previous_); }
    FolderInEnvironment(const FolderInEnvironment&) = delete;
    FolderInEnvironment& operator=(const FolderInEnvironment&) = delete;
    QString path() const { return dir_.path(); }

private:
    const char* variable_;
    QTemporaryDir dir_;
    QByteArray previous_;
};

// A home folder of its own for one test, so that each test starts without settings and data.
class FreshHome : public FolderInEnvironment {
public:
    FreshHome() : FolderInEnvironment("HOME") {}
};

// The bytes of a file; a file that cannot be opened fails the test.
QByteArray readFile(const QString& path);

// The bytes of a file; empty when there is none.
QByteArray readFileIfExists(const QString& path);

// Replaces a file by the bytes; a file that cannot be written fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// Replaces a file by the bytes and dates its last change secondsAgo back.
void writeFileWrittenAgo(const QString& path, const QByteArray& bytes, int secondsAgo);

// Replaces a file by the bytes and dates its last change an hour back: a file left there long ago.
void writeOldFile(const QString& path, const QByteArray& bytes);

// The keys of a section of a settings file in file order, sections and keys matched without regard to case
// (a section without keys has none); none when the file or the section is missing.
QStringList iniKeys(const QString& path, const QString& section);

// Every file under folder (hidden ones and those of sub-folders included) with its bytes, by its path inside
// the folder.
QMap<QString, QByteArray> contentsOf(const QString& folder);
