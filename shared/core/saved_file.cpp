/*
 * Writes whole files through a copy beside the target and clears the temporary copies that
 * interrupted saves, settings writes, backups and restores leave behind. WriteFileWhole is the
 * core path: it removes any leftover copy, creates the copy new with OpenNewFile, gives it the
 * target's permissions, writes and syncs it, then RenameReplacing puts it in the target's place.
 * On a failure the copy is removed. CopyFileWhole reads its source whole and goes the same way.
 * The cleanup functions find copies by name pattern and return the paths they could not remove.
 */
#include "shared/core/saved_file.h"

#include "platform/core/file_errors.h"
#include "platform/core/folder_path.h"
#include "platform/core/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The new copies of the settings file that its writes left when they were cut short (IsIniWriteCopy).
QStringList LeftoverSettingsWrites(const QString& settingsFile) {
    QStringList copies;
    const QFileInfo file(settingsFile);
    // Only names that start with the settings file's name and a dot are candidates, hidden ones
    // included. IsIniWriteCopy decides which are write copies, and links are never listed.
    for (const QFileInfo& entry : file.dir().entryInfoList({file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
        const QString copy = entry.filePath();
        if (!entry.isSymLink() && IsIniWriteCopy(settingsFile, copy)) copies << copy;
    }
    return copies;
}

}  // namespace

bool RemoveLeftoverCopy(const QString& path) {
    const QFileInfo info(path);
    // Nothing there, or something that is neither a link nor a regular file, such as a folder,
    // counts as nothing of ours to remove, so the result is true.
    if (!info.isSymLink() && !info.isFile()) return true;
    return QFile::remove(path);
}

QString CannotWriteFileText(const QString& path, const QString& reason) {
    return WithReason(QStringLiteral("ファイル[%1]に書き込めません。").arg(path), reason);
}

QString CannotReadFileText(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(path, reason);
}

bool RenameReplacing(const QString& from, const QString& to, QString* error) {
    std::error_code failure;
    // The error_code overload reports a failure instead of throwing. Its value becomes the reason
    // text through WriteErrorText.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), failure);
    if (failure && error) *error = WriteErrorText(failure.value());
    return !failure;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString& error) {
    // The copy is placed beside the file that path resolves to, so the rename replaces that file
    // and leaves a link at path in place.
    const QString target = WriteTargetOf(path);
    const QString copy = target + SavingSuffix;
    // A copy left by a save cut short is ours to replace; a link planted under its name goes, not its target.
    RemoveLeftoverCopy(copy);

    QFile file;
    if (!OpenNewFile(file, copy, error)) return false;
    const QFileInfo existing(target);
    // The permissions are set before any byte is written, so the file that replaces the target
    // already carries them.
    if (existing.exists()) file.setPermissions(existing.permissions());
    // Closing and removing the copy here leaves the target untouched and no partial copy behind.
    if (!WriteSynced(file, bytes, error)) {
        file.close();
        QFile::remove(copy);
        return false;
    }
    file.close();
    if (!RenameReplacing(copy, target, &error)) {
        QFile::remove(copy);
        return false;
    }
    return true;
}

bool CopyFileWhole(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    QString error;
    // A read error of the source gives false before anything is written. The write's reason text
    // is dropped.
    return in.error() == QFileDevice::NoError && WriteFileWhole(target, bytes, error);
}

QStringList RemoveStaleSavingCopies(const QString& folder) {
    QStringList notRemoved;
    // With now at 10:01:00 and 60 seconds, the cutoff is 10:00:00: a copy last written at 10:00:30
    // is skipped, and one written at 09:59:59 is removed.
    const QDateTime underWaySince = QDateTime::currentDateTime().addSecs(-SaveUnderWaySeconds);
    for (const QString& copy : PathsEndingIn(folder, {SavingSuffix})) {
        if (QFileInfo(copy).lastModified() > underWaySince) continue;
        if (!QFile::remove(copy)) notRemoved << copy;
    }
    return notRemoved;
}

QStringList RemoveLeftoverSettingsWrites(const QString& settingsFile) {
    // The first scan takes no lock when there is nothing to remove. Copies are listed again under
    // the lock because the set may have changed in between.
    if (LeftoverSettingsWrites(settingsFile).isEmpty()) return {};
    const TIniFileLock writersLock(settingsFile, TIniFileLock::NoWait);
    // Another program's write holds the lock, so nothing is removed now and nothing is reported.
    if (!writersLock.Held()) return {};
    QStringList notRemoved;
    for (const QString& copy : LeftoverSettingsWrites(settingsFile)) {
        if (!QFile::remove(copy)) notRemoved << copy;
    }
    return notRemoved;
}

QStringList PathsEndingIn(const QString& folder, const QStringList& suffixes) {
    QStringList paths;
    QStringList patterns;
    // Each suffix becomes a wildcard pattern, for example ".saving" becomes "*.saving".
    for (const QString& suffix : suffixes) patterns << QLatin1Char('*') + suffix;
    for (const QFileInfo& file : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        paths << file.filePath();
    }
    return paths;
}

bool HasInterruptedSwitch(const QString& root, const QStringList& folders) {
    // The switch list in root alone proves a cut-short switch. Otherwise any folder that holds a
    // staged or replaced copy does.
    if (QFileInfo(QDir(root).filePath(SwitchListName)).isFile()) return true;
    return std::any_of(folders.cbegin(), folders.cend(), [](const QString& folder) {
        return !PathsEndingIn(folder, {StagedSuffix, ReplacedSuffix}).isEmpty();
    });
}

QString NotRemovedMessage(const QStringList& paths) {
    return QStringLiteral("次の一時ファイルを削除できませんでした。\r") + paths.join(QLatin1Char('\r'));
}
