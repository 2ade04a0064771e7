#include "payroll/core/periods/backup_restore.h"

#include "platform/core/cp932.h"
#include "platform/core/folder_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {

const QString StagedSuffix = QStringLiteral(".restore");    // a restored file before it replaces its original
const QString KeptSuffix = QStringLiteral(".restore-old");  // an original while the restore replaces it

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

// Renames from to to, replacing a file at to in one step.
bool RenameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

// One file of a restore on its way from the backup folder to its place.
struct TRestoredFile {
    QString Source;
    QString Target;
    bool HadOriginal = false;
    bool Replaced = false;

    QString Staged() const { return Target + StagedSuffix; }
    QString Kept() const { return Target + KeptSuffix; }
};

// Copies every file beside its target; false when one copy fails.
bool StageAll(const QList<TRestoredFile>& files) {
    for (const TRestoredFile& file : files) {
        if (QFileInfo(file.Target).isDir() || !CopyFileWhole(file.Source, file.Staged())) return false;
    }
    return true;
}

// Puts the staged copies in place of the originals, each original kept aside until every file is in place.
bool ReplaceAll(QList<TRestoredFile>& files) {
    for (TRestoredFile& file : files) {
        file.HadOriginal = QFileInfo::exists(file.Target);
        if (file.HadOriginal && !RenameReplacing(file.Target, file.Kept())) return false;
        if (!RenameReplacing(file.Staged(), file.Target)) {
            file.Replaced = file.HadOriginal;  // its original is aside and has to go back
            return false;
        }
        file.Replaced = true;
    }
    return true;
}

// Puts the kept originals back; false when one of them could not be put back.
bool UndoReplace(const QList<TRestoredFile>& files) {
    bool undone = true;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (!file->Replaced) continue;
        undone &= file->HadOriginal ? RenameReplacing(file->Kept(), file->Target) : QFile::remove(file->Target);
    }
    return undone;
}

void RemoveStaged(const QList<TRestoredFile>& files) {
    for (const TRestoredFile& file : files) {
        if (QFileInfo(file.Staged()).isFile()) QFile::remove(file.Staged());
    }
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

bool BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder) {
    for (const QString& name : BackupFileNames(dataFolder)) {
        if (!CopyFileWhole(dataFolder + name, JoinPath(backupFolder, name))) return false;
    }
    const QString settingsName = QFileInfo(iniFilePath).fileName();
    return CopyFileWhole(iniFilePath, JoinPath(backupFolder, settingsName));
}

TRestoreResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath) {
    const QString settingsName = SettingsFileIn(backupFolder, QFileInfo(iniFilePath).fileName());
    if (settingsName.isEmpty()) return TRestoreResult::NothingChanged;

    QList<TRestoredFile> files;
    for (const QString& name : RestoreFileNames(backupFolder)) {
        files.append({JoinPath(backupFolder, name), dataFolder + name});
    }
    files.append({JoinPath(backupFolder, settingsName), iniFilePath});

    if (!StageAll(files)) {
        RemoveStaged(files);
        return TRestoreResult::NothingChanged;
    }
    if (!ReplaceAll(files)) {
        const bool undone = UndoReplace(files);
        RemoveStaged(files);
        return undone ? TRestoreResult::NothingChanged : TRestoreResult::PartlyRestored;
    }
    for (const TRestoredFile& file : files) {
        if (file.HadOriginal) QFile::remove(file.Kept());
    }
    return TRestoreResult::Restored;
}
