#include "payroll/core/periods/backup_restore.h"

#include "platform/core/cp932.h"
#include "platform/core/folder_path.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const QString StagedSuffix = QStringLiteral(".staged");  // a copy before it replaces its target
const QString KeptSuffix = QStringLiteral(".replaced");  // a target's earlier file while the copies replace it
const QString NoBackupHere = QStringLiteral("該当するデータが存在しないので続行できません。");

// The regular files of a folder, hidden ones included (devices, pipes and sockets are no data files).
QStringList FileNamesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

bool CopyFileWhole(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    constexpr qint64 ChunkSize = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

namespace {

bool WriteEmptyFile(const QString& target) {
    QSaveFile out(target);
    return out.open(QIODevice::WriteOnly) && out.commit();
}

// Renames from to to, replacing a file at to in one step.
bool RenameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

// Removes a file of ours that is no longer needed; one that stays is named in notRemoved.
void RemoveFile(const QString& path, QStringList& notRemoved) {
    if (QFileInfo(path).isFile() && !QFile::remove(path)) notRemoved << path;
}

// One file on its way to its place.
struct TStagedFile {
    QString Source;  // empty: the file is to be empty
    QString Target;
    bool HadOriginal = false;
    bool Replaced = false;

    QString Staged() const { return Target + StagedSuffix; }
    QString Kept() const { return Target + KeptSuffix; }
};

// Copies every file beside its target; false when one copy fails.
bool StageAll(const QList<TStagedFile>& files) {
    for (const TStagedFile& file : files) {
        if (QFileInfo(file.Target).isDir()) return false;
        const bool copied =
            file.Source.isEmpty() ? WriteEmptyFile(file.Staged()) : CopyFileWhole(file.Source, file.Staged());
        if (!copied) return false;
    }
    return true;
}

// Puts the staged copies in place of the targets, each earlier file kept aside until every file is in place.
bool ReplaceAll(QList<TStagedFile>& files) {
    for (TStagedFile& file : files) {
        file.HadOriginal = QFileInfo::exists(file.Target);
        if (file.HadOriginal && !RenameReplacing(file.Target, file.Kept())) return false;
        if (!RenameReplacing(file.Staged(), file.Target)) {
            file.Replaced = file.HadOriginal;  // its earlier file is aside and has to go back
            return false;
        }
        file.Replaced = true;
    }
    return true;
}

// Puts the kept files back; false when one of them could not be put back.
bool UndoReplace(const QList<TStagedFile>& files) {
    bool undone = true;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (!file->Replaced) continue;
        undone &= file->HadOriginal ? RenameReplacing(file->Kept(), file->Target) : QFile::remove(file->Target);
    }
    return undone;
}

// Stages every file, then replaces the targets all together or not at all.
TCopyResult PutInPlace(QList<TStagedFile>& files) {
    TCopyResult result;
    if (!StageAll(files)) {
        for (const TStagedFile& file : files) RemoveFile(file.Staged(), result.NotRemoved);
        return result;
    }
    if (!ReplaceAll(files)) {
        if (!UndoReplace(files)) result.Outcome = TCopyOutcome::PartlyDone;
        for (const TStagedFile& file : files) RemoveFile(file.Staged(), result.NotRemoved);
        return result;
    }
    for (const TStagedFile& file : files) {
        if (file.HadOriginal) RemoveFile(file.Kept(), result.NotRemoved);
    }
    result.Outcome = TCopyOutcome::Done;
    return result;
}

// True for the text of a settings file: code page 932 without control characters other than tabs and line
// ends.
bool IsSettingsText(const QByteArray& bytes) {
    const bool hasControl = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    return !hasControl && cp932::isValid(bytes);
}

QString Damaged(const QString& path) {
    return QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(path);
}

}  // namespace

bool IsDatFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

bool IsWithholdingFileName(const QString& name) {
    return cp932::encode(name).left(8) == cp932::encode(QStringLiteral("源泉徴収"));
}

QStringList BackupFileNames(const QString& dataFolder) {
    QStringList names;
    for (const QString& name : FileNamesIn(dataFolder)) {
        if (IsDatFileName(name) && !IsWithholdingFileName(name) && name.toLower() != QStringLiteral("yubinno.dat")) {
            names << name;
        }
    }
    return names;
}

QStringList RestoreFileNames(const QString& backupFolder) {
    QStringList names;
    for (const QString& name : FileNamesIn(backupFolder)) {
        if (IsDatFileName(name) && !IsWithholdingFileName(name)) names << name;
    }
    return names;
}

QString SettingsFileIn(const QString& folder, const QString& settingsFileName) {
    for (const QString& name : FileNamesIn(folder)) {
        if (name.compare(settingsFileName, Qt::CaseInsensitive) == 0) return name;
    }
    return QString();
}

TCopyResult BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder) {
    const QFileInfo folder(dataFolder);
    if (!folder.isDir() || !folder.isReadable()) return {};
    const QStringList names = BackupFileNames(dataFolder);
    if (std::none_of(names.cbegin(), names.cend(), IsYearDataFileName)) return {};

    QList<TStagedFile> files;
    for (const QString& name : names) files.append({dataFolder + name, JoinPath(backupFolder, name)});
    const QString settingsSource = QFileInfo::exists(iniFilePath) ? iniFilePath : QString();
    files.append({settingsSource, JoinPath(backupFolder, QFileInfo(iniFilePath).fileName())});
    return PutInPlace(files);
}

QString RestoreRefusal(const QString& backupFolder, const QString& settingsFileName) {
    const QString settingsName = SettingsFileIn(backupFolder, settingsFileName);
    QStringList yearFiles = RestoreFileNames(backupFolder);
    yearFiles.removeIf([](const QString& name) { return !IsYearDataFileName(name); });
    if (settingsName.isEmpty() || yearFiles.isEmpty()) return NoBackupHere;

    for (const QString& name : yearFiles) {
        const QString path = JoinPath(backupFolder, name);
        if (QFileInfo(path).size() != YearFileSize) return Damaged(path);
    }
    const QString settingsPath = JoinPath(backupFolder, settingsName);
    QFile settings(settingsPath);
    // A settings file that cannot be read makes the copy fail.
    if (settings.open(QIODevice::ReadOnly) && !IsSettingsText(settings.readAll())) return Damaged(settingsPath);
    return QString();
}

TCopyResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath) {
    const QString settingsFileName = QFileInfo(iniFilePath).fileName();
    TCopyResult refused;
    refused.Refusal = RestoreRefusal(backupFolder, settingsFileName);
    if (!refused.Refusal.isEmpty()) return refused;

    QList<TStagedFile> files;
    for (const QString& name : RestoreFileNames(backupFolder)) {
        files.append({JoinPath(backupFolder, name), dataFolder + name});
    }
    files.append({JoinPath(backupFolder, SettingsFileIn(backupFolder, settingsFileName)), iniFilePath});
    return PutInPlace(files);
}
