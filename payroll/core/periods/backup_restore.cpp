#include "payroll/core/periods/backup_restore.h"

#include "platform/core/cp932.h"
#include "platform/core/file_errors.h"
#include "platform/core/folder_path.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/year_file.h"
#include "yearend/core/withholding_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <optional>

std::function<void()> BeforeCopyRunStep;

namespace {

const QString NoBackupHere = QStringLiteral("該当するデータが存在しないので続行できません。");

void step() {
    if (BeforeCopyRunStep) BeforeCopyRunStep();
}

// The regular files of a folder, hidden ones included (devices, pipes and sockets are no data files).
QStringList FileNamesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Removes a file of ours that is no longer needed (a link planted under its name goes, never its target); one
// that stays is named in notRemoved.
void RemoveFile(const QString& path, QStringList& notRemoved) {
    if (!RemoveLeftoverCopy(path)) notRemoved << path;
}

// Creates target new (never through an existing name or link) and copies source into it, on the disk before it
// returns, with source's permission bits (a private file stays private); an empty source makes an empty file
// with the default bits. This is the one copy routine of a run: its copy is itself the temporary file that the
// switch puts in place of the target, where CopyFileWhole writes a temporary file of its own.
// Empty when the copy is made; otherwise the file that failed and why.
QString CopyIntoNewFile(const QString& source, const QString& target) {
    RemoveLeftoverCopy(target);
    QFile in(source);
    QFileDevice::Permissions permissions = DefaultNewFilePermissions;
    if (!source.isEmpty()) {
        if (!in.open(QIODevice::ReadOnly)) return CannotReadFileText(source, in.errorString());
        permissions = in.permissions();
    }
    QFile out;
    QString reason;
    // Created with no more than the source's bits; then given exactly those the umask took away. A file system
    // without permission bits (such as a memory stick's) refuses the second step, which changes nothing there.
    if (!OpenNewFile(out, target, reason, permissions)) return CannotWriteFileText(target, reason);
    out.setPermissions(permissions);
    step();
    QByteArray bytes;
    if (in.isOpen()) {
        bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) return CannotReadFileText(source, in.errorString());
    }
    if (!WriteSynced(out, bytes, reason)) return CannotWriteFileText(target, reason);
    return QString();
}

// One file on its way to its place.
struct TStagedFile {
    QString Source;  // empty: the file is to be empty
    QString Target;
    bool HadOriginal = false;
    bool Switched = false;  // the copy is at the target

    QString Staged() const { return Target + StagedSuffix; }
    QString Kept() const { return Target + ReplacedSuffix; }
};

QString SwitchListPath(const QString& root) {
    return QDir(root).filePath(SwitchListName);
}

// Copies every file beside its target; the failure that stopped it, empty when every copy is made.
QString StageAll(const QList<TStagedFile>& files) {
    for (const TStagedFile& file : files) {
        step();
        if (QFileInfo(file.Target).isDir()) return CannotWriteFileText(file.Target, WriteErrorText(EISDIR));
        const QString failure = CopyIntoNewFile(file.Source, file.Staged());
        if (!failure.isEmpty()) return failure;
    }
    return QString();
}

// Writes the list of the targets, by their paths inside root; the failure, empty when it is written.
QString WriteSwitchList(const QString& root, const QList<TStagedFile>& files) {
    QStringList lines;
    for (const TStagedFile& file : files) lines << QDir(root).relativeFilePath(file.Target);
    step();
    RemoveLeftoverCopy(SwitchListPath(root));
    QString reason;
    if (WriteFileWhole(SwitchListPath(root), lines.join(QLatin1Char('\n')).toUtf8(), reason)) return QString();
    return CannotWriteFileText(SwitchListPath(root), reason);
}

// The targets of the list in root; a line that leads out of root names no target of ours and is left out.
QStringList ReadSwitchList(const QString& root) {
    QFile list(SwitchListPath(root));
    if (!list.open(QIODevice::ReadOnly)) return {};
    QStringList targets;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString clean = QDir::cleanPath(line);
        if (QDir::isAbsolutePath(clean) || clean == QStringLiteral("..") || clean.startsWith(QStringLiteral("../"))) {
            continue;
        }
        targets << QDir(root).filePath(clean);
    }
    return targets;
}

// Puts a target's copy in its place, the earlier file aside; also where an earlier run stopped half-way
// through this file. Empty when the copy is in place; otherwise why it could not take its place, or that it is
// missing with the target.
QString SwitchOne(const QString& target) {
    const QString staged = target + StagedSuffix;
    if (!QFileInfo(staged).isFile()) {  // switched already
        return QFileInfo::exists(target) ? QString() : CannotReadFileText(staged, qt_error_string(ENOENT));
    }
    QString reason;
    if (QFileInfo::exists(target)) {
        step();
        if (!RenameReplacing(target, target + ReplacedSuffix, &reason)) return CannotWriteFileText(target, reason);
    }
    step();
    if (!RenameReplacing(staged, target, &reason)) return CannotWriteFileText(target, reason);
    return QString();
}

// Puts the copies in place of the targets; the failure that stopped it, empty when every copy is in place.
QString SwitchAll(QList<TStagedFile>& files) {
    for (TStagedFile& file : files) {
        file.HadOriginal = QFileInfo::exists(file.Target);
        const QString failure = SwitchOne(file.Target);
        if (!failure.isEmpty()) return failure;
        file.Switched = true;
    }
    return QString();
}

// Takes back the switch, in the reverse order: each copy goes back beside its target, so that the list can
// still complete the run, then the earlier file back to its place. False when one could not.
bool UndoSwitch(const QList<TStagedFile>& files) {
    bool undone = true;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (file->Switched) {
            step();
            if (!RenameReplacing(file->Target, file->Staged())) {
                undone = false;
                continue;
            }
        }
        if (file->HadOriginal && !QFileInfo::exists(file->Target)) {
            step();
            undone = RenameReplacing(file->Kept(), file->Target) && undone;
        }
    }
    return undone;
}

// The switch is complete: the list goes, then the earlier files.
void FinishSwitch(const QString& root, const QStringList& targets, QStringList& notRemoved) {
    step();
    RemoveFile(SwitchListPath(root), notRemoved);
    for (const QString& target : targets) {
        step();
        RemoveFile(target + ReplacedSuffix, notRemoved);
    }
}

// Stages every file, then replaces the targets all together or not at all. A settings file among the targets
// (settingsFile) is switched under the lock of its writers, taken once the copies are made, so that no settings
// write of either program reads the earlier file and writes it back over the restored one.
TCopyResult PutInPlace(const QString& root, QList<TStagedFile>& files, const QString& settingsFile = QString()) {
    TCopyResult result;
    result.Failure = StageAll(files);
    std::optional<TIniFileLock> settingsLock;
    if (result.Failure.isEmpty() && !settingsFile.isEmpty()) {
        settingsLock.emplace(settingsFile);
        if (!settingsLock->Held()) result.Failure = QStringLiteral("設定ファイル[%1]をロックできません。").arg(settingsFile);
    }
    if (result.Failure.isEmpty()) result.Failure = WriteSwitchList(root, files);
    if (!result.Failure.isEmpty()) {
        for (const TStagedFile& file : files) RemoveFile(file.Staged(), result.NotRemoved);
        return result;
    }
    result.Failure = SwitchAll(files);
    if (!result.Failure.isEmpty()) {
        if (!UndoSwitch(files)) {
            result.Outcome = TCopyOutcome::PartlyDone;  // the list stays: the next run completes the switch
            return result;
        }
        step();
        RemoveFile(SwitchListPath(root), result.NotRemoved);
        for (const TStagedFile& file : files) RemoveFile(file.Staged(), result.NotRemoved);
        return result;
    }
    QStringList targets;
    for (const TStagedFile& file : files) targets << file.Target;
    FinishSwitch(root, targets, result.NotRemoved);
    result.Outcome = TCopyOutcome::Done;
    return result;
}

// The targets of the copies with suffix left in folders.
QStringList TargetsOfCopies(const QStringList& folders, const QString& suffix) {
    QStringList targets;
    for (const QString& folder : folders) {
        for (const QString& copy : PathsEndingIn(folder, {suffix})) targets << copy.chopped(suffix.size());
    }
    return targets;
}

// Completes the switch of targets and tidies up after it.
TRecovery CompleteSwitch(const QString& root, const QStringList& targets) {
    TRecovery recovery{TInterruptedRun::Completed, {}};
    for (const QString& target : targets) {
        if (!SwitchOne(target).isEmpty()) {
            recovery.Run = TInterruptedRun::Failed;
            recovery.NotRemoved << target + StagedSuffix;
        }
    }
    if (recovery.Run == TInterruptedRun::Completed) FinishSwitch(root, targets, recovery.NotRemoved);
    return recovery;
}

// Earlier files put aside by a run that had completed its switch (or, from an older version of the program,
// one whose file never came back): the aside file goes, or returns where its target is missing.
void TidyUpKeptFiles(const QStringList& targets, QStringList& notRemoved) {
    for (const QString& target : targets) {
        const QString kept = target + ReplacedSuffix;
        if (!QFileInfo::exists(target) && QFileInfo(kept).isFile()) {
            if (!RenameReplacing(kept, target)) notRemoved << kept;
        } else {
            RemoveFile(kept, notRemoved);
        }
    }
}

// Why bytes are no text of a settings file: code page 932 without control characters other than tabs and line
// ends; empty when they are.
QString SettingsTextFault(const QByteArray& bytes) {
    const auto control = std::find_if(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    if (control != bytes.cend()) {
        const QString code = QStringLiteral("%1").arg(static_cast<unsigned char>(*control), 2, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("%1バイト目にテキストでない文字(0x%2)があります。").arg(control - bytes.cbegin() + 1).arg(code);
    }
    if (!cp932::isValid(bytes)) return QStringLiteral("シフトJISのテキストとして読めない文字があります。");
    return QString();
}

// The size of the layout of a data file by its name; 0 for a file of no fixed size.
qint64 LayoutSizeOf(const QString& name) {
    if (IsYearDataFileName(name)) return YearFileSize;
    if (IsWithholdingFileName(name)) return WithholdingFileSizeOf(name);
    return 0;
}

}  // namespace

QString DamagedFileLine(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル[%1]：%2").arg(path, reason);
}

namespace {

// The files of folder named in names that a restore puts back; each of the others is named in damaged with the
// reason.
QStringList SoundFiles(const QString& folder, const QStringList& names, QStringList& damaged) {
    QStringList sound;
    for (const QString& name : names) {
        const QString path = JoinPath(folder, name);
        const QString reason = UnrestorableReason(path, false);
        if (reason.isEmpty()) {
            sound << name;
        } else {
            damaged << DamagedFileLine(path, reason);
        }
    }
    return sound;
}

// True when a restore puts the settings file at path back; otherwise it is named in damaged with the reason.
bool IsSoundSettingsFile(const QString& path, QStringList& damaged) {
    const QString reason = UnrestorableReason(path, true);
    if (!reason.isEmpty()) damaged << DamagedFileLine(path, reason);
    return reason.isEmpty();
}

bool HoldsYearFile(const QStringList& names) {
    return std::any_of(names.cbegin(), names.cend(), IsYearDataFileName);
}

// The result of a run with what it found of an earlier backup into its folder cut short; a run that stops
// because that backup could not be finished gives it with a default result.
TCopyResult WithEarlierBackup(TCopyResult result, const TRecovery& earlier) {
    result.Earlier = earlier.Run;
    result.NotRemoved = earlier.NotRemoved + result.NotRemoved;
    return result;
}

// A refusal for damaged files, which are named with the reasons.
QString DamagedFilesRefusal(const QString& what, const QStringList& damaged) {
    return QStringLiteral("次のファイルが壊れているので%1できません。\r").arg(what) + damaged.join(QLatin1Char('\r'));
}

}  // namespace

bool IsDatFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

bool NameBeginsWith(const QString& name, const QString& word) {
    return cp932::encode(name).left(8) == cp932::encode(word);
}

bool IsWithholdingFileName(const QString& name) {
    return NameBeginsWith(name, QStringLiteral("源泉徴収"));
}

QString UnrestorableReason(const QString& path, bool settingsFile) {
    if (settingsFile) {
        QFile settings(path);
        // A settings file that cannot be read makes the copy fail.
        if (!settings.open(QIODevice::ReadOnly)) return QString();
        return SettingsTextFault(settings.readAll());
    }
    const QString name = QFileInfo(path).fileName();
    const qint64 layoutSize = LayoutSizeOf(name);
    const qint64 size = QFileInfo(path).size();
    if (layoutSize != 0 && size != layoutSize) {
        return QStringLiteral("長さが%1バイトで、正しい長さの%2バイトと違います。").arg(size).arg(layoutSize);
    }
    if (!IsYearDataFileName(name)) return QString();
    try {
        return YearFileFault(ReadYearFileImage(path));
    } catch (const YearFileError&) {
        return QString();  // a file that cannot be read makes the copy fail
    }
}

QStringList BackupFileNames(const QString& dataFolder) {
    QStringList names = RestoreFileNames(dataFolder);
    names.removeIf([](const QString& name) { return name.toLower() == QStringLiteral("yubinno.dat"); });
    return names;
}

QStringList RestoreFileNames(const QString& backupFolder) {
    QStringList names = FileNamesIn(backupFolder);
    names.removeIf([](const QString& name) { return !IsDatFileName(name); });
    return names;
}

QString SettingsFileIn(const QString& folder, const QString& settingsFileName) {
    for (const QString& name : FileNamesIn(folder)) {
        if (name.compare(settingsFileName, Qt::CaseInsensitive) == 0) return name;
    }
    return QString();
}

TRecovery CompleteInterruptedRun(const QString& root, const QStringList& folders) {
    if (QFileInfo(SwitchListPath(root)).isFile()) return CompleteSwitch(root, ReadSwitchList(root));

    TRecovery recovery;
    const QStringList staged = TargetsOfCopies(folders, StagedSuffix);
    const QStringList kept = TargetsOfCopies(folders, ReplacedSuffix);
    if (!staged.isEmpty() && !kept.isEmpty()) {
        // Only an older version of the program, which kept no list, switched with copies and earlier files
        // side by side; its copies were complete before the first file was put aside.
        recovery = CompleteSwitch(root, staged);
        TidyUpKeptFiles(kept, recovery.NotRemoved);
        return recovery;
    }
    if (!staged.isEmpty()) {
        // Cut short before its list was written (or after its switch was taken back): the copies go.
        recovery.Run = TInterruptedRun::RolledBack;
        for (const QString& target : staged) RemoveFile(target + StagedSuffix, recovery.NotRemoved);
    } else if (!kept.isEmpty()) {
        recovery.Run = TInterruptedRun::Completed;  // cut short while tidying up after its switch
        TidyUpKeptFiles(kept, recovery.NotRemoved);
    }
    if (!recovery.NotRemoved.isEmpty()) recovery.Run = TInterruptedRun::Failed;
    return recovery;
}

TCopyResult BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder) {
    const QFileInfo folder(dataFolder);
    if (!folder.isDir() || !folder.isReadable()) return {};
    const QStringList names = BackupFileNames(dataFolder);
    if (!HoldsYearFile(names)) return {};

    QStringList damaged;
    const QStringList sound = SoundFiles(dataFolder, names, damaged);
    const QString settingsSource = QFileInfo::exists(iniFilePath) ? iniFilePath : QString();
    const bool soundSettings = settingsSource.isEmpty() || IsSoundSettingsFile(settingsSource, damaged);
    if (!soundSettings || !HoldsYearFile(sound)) {
        TCopyResult refused;
        refused.Refusal = DamagedFilesRefusal(QStringLiteral("バックアップ"), damaged);
        return refused;
    }

    const TRecovery earlier = CompleteInterruptedRun(backupFolder, {backupFolder});
    if (earlier.Run == TInterruptedRun::Failed) return WithEarlierBackup({}, earlier);
    QList<TStagedFile> files;
    for (const QString& name : sound) files.append({dataFolder + name, JoinPath(backupFolder, name)});
    files.append({settingsSource, JoinPath(backupFolder, QFileInfo(iniFilePath).fileName())});
    TCopyResult result = PutInPlace(backupFolder, files);
    result.LeftOut = damaged;
    return WithEarlierBackup(result, earlier);
}

QString RestoreRefusal(const QString& backupFolder, const QString& settingsFileName) {
    const QString settingsName = SettingsFileIn(backupFolder, settingsFileName);
    const QStringList names = RestoreFileNames(backupFolder);
    if (settingsName.isEmpty() || !HoldsYearFile(names)) return NoBackupHere;

    QStringList damaged;
    if (!HoldsYearFile(SoundFiles(backupFolder, names, damaged))) {
        return DamagedFilesRefusal(QStringLiteral("復元"), damaged);
    }
    return QString();
}

TCopyResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath) {
    // A backup into the folder that was cut short holds a mix of two backups until it is finished.
    const TRecovery earlier = CompleteInterruptedRun(backupFolder, {backupFolder});
    if (earlier.Run == TInterruptedRun::Failed) return WithEarlierBackup({}, earlier);
    const QString settingsFileName = QFileInfo(iniFilePath).fileName();
    TCopyResult refused;
    refused.Refusal = RestoreRefusal(backupFolder, settingsFileName);
    if (!refused.Refusal.isEmpty()) return WithEarlierBackup(refused, earlier);

    QStringList damaged;
    QList<TStagedFile> files;
    for (const QString& name : SoundFiles(backupFolder, RestoreFileNames(backupFolder), damaged)) {
        files.append({JoinPath(backupFolder, name), dataFolder + name});
    }
    const QString settingsPath = JoinPath(backupFolder, SettingsFileIn(backupFolder, settingsFileName));
    const bool settingsRestored = IsSoundSettingsFile(settingsPath, damaged);
    if (settingsRestored) files.append({settingsPath, iniFilePath});
    TCopyResult result = PutInPlace(QFileInfo(iniFilePath).path(), files, settingsRestored ? iniFilePath : QString());
    result.LeftOut = damaged;
    return WithEarlierBackup(result, earlier);
}

QString InterruptedRunMessage(const TRecovery& recovery, const QString& what) {
    switch (recovery.Run) {
    case TInterruptedRun::None: return QString();
    case TInterruptedRun::Completed: return QStringLiteral("中断されていた%1を最後まで行いました。").arg(what);
    case TInterruptedRun::RolledBack:
        return QStringLiteral("中断されていた%1を取り消し、%1の前の状態に戻しました。").arg(what);
    case TInterruptedRun::Failed:
        return QStringLiteral("中断されていた%1の続きを行えませんでした。次のファイルを確認して下さい。\r").arg(what) +
               recovery.NotRemoved.join(QLatin1Char('\r'));
    }
    return QString();
}
