#include "platform/ui/single_instance.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, const QString& name, QObject* parent)
    : QObject(parent),
      lock_(settingsFolder, name),
      requestPath_(QDir(settingsFolder).filePath(name + QStringLiteral(".raise"))) {
    connect(&requests_, &QFileSystemWatcher::fileChanged, this, &SingleInstance::raiseRequested);
}

SingleInstance::~SingleInstance() {
    Release();
}

TLockOutcome SingleInstance::Acquire() {
    const TLockOutcome outcome = lock_.Take();
    if (outcome != TLockOutcome::Taken) return outcome;
    // Every request rewrites this file; a request file left by a copy that died is ours now.
    QFile request(requestPath_);
    // Without it a second start cannot raise this copy, but it is still refused.
    if (request.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        request.close();
        requests_.addPath(requestPath_);
    }
    return outcome;
}

void SingleInstance::Release() {
    // The request file is removed only by the copy that watched it, never by a start that was refused.
    if (requests_.removePath(requestPath_)) QFile::remove(requestPath_);
    lock_.Unlock();
}

void SingleInstance::AskRunningCopyToRaise() {
    // Only the running copy's own file: a start that finds none leaves nothing behind.
    QFile request(requestPath_);
    if (request.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) request.write(RaiseRequest);
}
