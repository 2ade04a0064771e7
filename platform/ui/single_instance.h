#pragma once
// One running copy of a program per settings folder, in place of a named mutex: the program's lock in the
// settings folder, held while the program runs, and a request file beside it through which a second start asks
// the running copy to bring its main window forward.

#include "platform/core/program_lock.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name is the program's own (e.g. "Tavenor"); settingsFolder the folder of the settings file it works on.
    SingleInstance(const QString& settingsFolder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Taken when no other copy runs on the settings folder: the lock is taken and the raise requests are
    // watched for. Held when another copy holds it; Unusable when the lock's path cannot be used.
    TLockOutcome Acquire();

    // The lock file in the settings folder.
    QString LockFileName() const { return lock_.FileName(); }

    // Asks the copy that holds the lock to bring its main window forward.
    void AskRunningCopyToRaise();

    // Lets other copies start again.
    void Release();

signals:
    // A second start asked this copy to bring its main window forward.
    void raiseRequested();

private:
    TProgramLock lock_;
    QString requestPath_;
    QFileSystemWatcher requests_;
};
