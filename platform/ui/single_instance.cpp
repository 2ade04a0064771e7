#include "platform/ui/single_instance.h"

#include "platform/core/new_file.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

// Makes the request file at path anew, a plain file of the running copy's own: whatever stands under its name
// (a file left by a copy that died, a link or a pipe put there) is removed first, never written through. False
// when it cannot be made, such as with a folder in its place.
bool MakeRequestFile(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
    QFile request;
    QString error;
    return OpenNewFile(request, path, error);
}

// Writes a request into the request file at path when a plain file stands there: never through a link, never
// waiting on a pipe for a reader.
void WriteRequest(const QString& path) {
    const int handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return;
    struct stat entry;
    if (::fstat(handle, &entry) == 0 && S_ISREG(entry.st_mode) && ::ftruncate(handle, 0) == 0) {
        // A request that cannot be written raises nothing; the second start is refused all the same.
        [[maybe_unused]] const ssize_t written = ::write(handle, RaiseRequest.constData(), size_t(RaiseRequest.size()));
    }
    ::close(handle);
}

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
    // Every request rewrites this file, which is ours now. Without it a second start cannot raise this copy,
    // but it is still refused.
    if (MakeRequestFile(requestPath_)) requests_.addPath(requestPath_);
    return outcome;
}

void SingleInstance::Release() {
    // The request file is removed only by the copy that watched it, never by a start that was refused.
    if (requests_.removePath(requestPath_)) QFile::remove(requestPath_);
    lock_.Unlock();
}

void SingleInstance::AskRunningCopyToRaise() {
    // Only the running copy's own file: a start that finds none leaves nothing behind.
    WriteRequest(requestPath_);
}
