#include "payroll/core/periods/backup_restore.h"

#include "platform/core/cp932.h"
#include "platform/core/folder_path.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/year_file.h"
#include "yearend/core/withholding_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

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
// returns; an empty source makes an empty file.
bool CopyIntoNewFile(const QString& source, const QString& target) {
    RemoveLeftoverCopy(target);
    QFile out(target);
    if (!OpenNewFile(out)) return false;
    step();
    QByteArray bytes;
    if (!source.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) return false;
        bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) return false;
    }
    return WriteSynced(out, bytes);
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

// Copies every file beside its target; false when one copy fails.
bool StageAll(const QList<TStagedFile>& files) {
    for (const TStagedFile& file : files) {
        step();
        if (QFileInfo(file.Target).isDir() || !CopyIntoNewFile(file.Source, file.Staged())) return false;
    }
    return true;
}

// Writes the list of the targets, by their paths inside root.
bool WriteSwitchList(const QString& root, const QList<TStagedFile>& files) {
    QStringList lines;
    for (const TStagedFile& file : files) lines << QDir(root).relativeFilePath(file.Target);
    step();
    RemoveLeftoverCopy(SwitchListPath(root));
    QString error;
    return WriteFileWhole(SwitchListPath(root), lines.join(QLatin1Char('\n')).toUtf8(), error);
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
// through this file. False when the copy could not take its place or is missing with the target.
bool SwitchOne(const QString& target) {
    const QString staged = target + StagedSuffix;
    if (!QFileInfo(staged).isFile()) return QFileInfo::exists(target);  // switched already
    if (QFileInfo::exists(target)) {
        step();
        if (!RenameReplacing(target, target + ReplacedSuffix)) return false;
    }
    step();
    return RenameReplacing(staged, target);
}

// Puts the copies in place of the targets.
bool SwitchAll(QList<TStagedFile>& files) {
    for (TStagedFile& file : files) {
        file.HadOriginal = QFileInfo::exists(file.Target);
        if (!SwitchOne(file.Target)) return false;
        file.Switched = true;
    }
    return true;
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

// Stages every file, then replaces the targets all together or not at all.
TCopyResult PutInPlace(const QString& root, QList<TStagedFile>& files) {
    TCopyResult result;
    if (!StageAll(files) || !WriteSwitchList(root, files)) {
        for (const TStagedFile& file : files) RemoveFile(file.Staged(), result.NotRemoved);
        return result;
    }
    if (!SwitchAll(files)) {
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
        if (!SwitchOne(target)) {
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

// True for the text of a settings file: code page 932 without control characters other than tabs and line
// ends.
bool IsSettingsText(const QByteArray& bytes) {
    const bool hasControl = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
    return !hasControl && cp932::isValid(bytes);
}

// The result of a run with what it found of an earlier backup into its folder cut short; a run that stops
// because that backup could not be finished gives it with a default result.
TCopyResult WithEarlierBackup(TCopyResult result, const TRecovery& earlier) {
    result.Earlier = earlier.Run;
    result.NotRemoved = earlier.NotRemoved + result.NotRemoved;
    return result;
}

QString Damaged(const QString& path) {
    return QStringLiteral("ファイル[%1]が壊れているので復元できません。").arg(path);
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

bool CopyFileWhole(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    QString error;
    return in.error() == QFileDevice::NoError && WriteFileWhole(target, bytes, error);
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
    if (std::none_of(names.cbegin(), names.cend(), IsYearDataFileName)) return {};

    const TRecovery earlier = CompleteInterruptedRun(backupFolder, {backupFolder});
    if (earlier.Run == TInterruptedRun::Failed) return WithEarlierBackup({}, earlier);
    QList<TStagedFile> files;
    for (const QString& name : names) files.append({dataFolder + name, JoinPath(backupFolder, name)});
    const QString settingsSource = QFileInfo::exists(iniFilePath) ? iniFilePath : QString();
    files.append({settingsSource, JoinPath(backupFolder, QFileInfo(iniFilePath).fileName())});
    return WithEarlierBackup(PutInPlace(backupFolder, files), earlier);
}

QString RestoreRefusal(const QString& backupFolder, const QString& settingsFileName) {
    const QString settingsName = SettingsFileIn(backupFolder, settingsFileName);
    const QStringList names = RestoreFileNames(backupFolder);
    if (settingsName.isEmpty() || std::none_of(names.cbegin(), names.cend(), IsYearDataFileName)) return NoBackupHere;

    for (const QString& name : names) {
        const QString path = JoinPath(backupFolder, name);
        qint64 layoutSize = 0;
        if (IsYearDataFileName(name)) {
            layoutSize = YearFileSize;
        } else if (IsWithholdingFileName(name)) {
            layoutSize = IsNewWithholdingFormat(name) ? WithholdingFileSize : WithholdingFileSizeOld;
        }
        if (layoutSize != 0 && QFileInfo(path).size() != layoutSize) return Damaged(path);
    }
    const QString settingsPath = JoinPath(backupFolder, settingsName);
    QFile settings(settingsPath);
    // A settings file that cannot be read makes the copy fail.
    if (settings.open(QIODevice::ReadOnly) && !IsSettingsText(settings.readAll())) return Damaged(settingsPath);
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

    QList<TStagedFile> files;
    for (const QString& name : RestoreFileNames(backupFolder)) {
        files.append({JoinPath(backupFolder, name), dataFolder + name});
    }
    files.append({JoinPath(backupFolder, SettingsFileIn(backupFolder, settingsFileName)), iniFilePath});
    return WithEarlierBackup(PutInPlace(QFileInfo(iniFilePath).path(), files), earlier);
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
