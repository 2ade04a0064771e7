#pragma once
// The settings file in the manner of Windows private-profile files: sections and keys matched without regard
// to case, values in CP932, CR LF line ends. Every write updates the file at once (written to a temporary
// file, then renamed), keeping the order, comments and blank lines of the lines it does not change; a
// read-only file (its owner may not write it) is never written.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // A value read is trimmed and loses one pair of enclosing double quotes; a missing key gives the default.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;

    // Writes are stored as given ("1" / "0" for Booleans). False when the file cannot be written.
    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int value);
    bool WriteBool(const QString& section, const QString& ident, bool value);
    bool WriteFloat(const QString& section, const QString& ident, double value);
    // Writes several keys of one section in one update of the file: all of them, or none when the file
    // cannot be written.
    bool WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& ident);

private:
    QString fileName_;
};
