#include "platform/core/new_file.h"

#include "platform/core/file_errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

TDiskCalls Disk{
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::write,
};

namespace {

// The mode bits of open(2) for Qt's permission flags; the "user" flags are the owner's on this host.
mode_t ModeOf(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    if (permissions & (QFileDevice::ReadOwner | QFileDevice::ReadUser)) mode |= S_IRUSR;
    if (permissions & (QFileDevice::WriteOwner | QFileDevice::WriteUser)) mode |= S_IWUSR;
    if (permissions & (QFileDevice::ExeOwner | QFileDevice::ExeUser)) mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther) mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

}  // namespace

// Through the descriptor rather than QFile's own opening, which keeps no cause that the clerk can read.
bool OpenNewFile(QFile& file, const QString& path, QString& error, QFileDevice::Permissions permissions) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = Disk.CreateFile(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ModeOf(permissions));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = WriteErrorText(errno);
        return false;
    }
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        error = file.errorString();
        return false;
    }
    return true;
}

// Straight to the descriptor rather than through QFile, which keeps the cause of a failed write only when
// nothing was written: a disk that fills up part of the way through would give no reason at all.
bool WriteSynced(QFile& file, const QByteArray& bytes, QString& error) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = Disk.WriteFile(file.handle(), next, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = WriteErrorText(written < 0 ? errno : EIO);
            return false;
        }
        next += written;
        left -= written;
    }
    if (::fsync(file.handle()) != 0) {
        error = WriteErrorText(errno);
        return false;
    }
    return true;
}
