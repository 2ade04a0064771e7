#pragma once
// One running copy of a program per user, in place of a named mutex: a lock file held while the program runs
// and a local socket through which a second start asks the running copy to bring its main window forward.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name is the program's own (e.g. "Tavenor"); lock and socket are per user.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs: the lock is taken and the raise requests are listened for.
    // False when another copy holds it.
    bool Acquire();

    // Asks the copy that holds the lock to bring its main window forward.
    void AskRunningCopyToRaise();

    // Lets other copies start again.
    void Release();

signals:
    // A second start asked this copy to bring its main window forward.
    void raiseRequested();

private:
    void acceptConnections();

    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
