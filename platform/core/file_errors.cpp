/*
 * Translates host errno values into the Windows error codes the program reports, and builds the
 * texts shown for failed writes. CreateProbeFile makes a real create-or-open attempt and reports
 * its failure through the same mapping. It tells a missing file from a missing folder by checking
 * whether the parent folder exists.
 */
#include "platform/core/file_errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int WindowsErrorCode(int posixErrno, bool folderExists) {
    switch (posixErrno) {
    case 0: return WinError::Success;
    case ENOENT: return folderExists ? WinError::FileNotFound : WinError::PathNotFound;
    case ENOTDIR: return WinError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return WinError::AccessDenied;
    case EROFS: return WinError::WriteProtect;
    case ENOSPC:
    case EDQUOT: return WinError::DiskFull;
    case EEXIST: return WinError::FileExists;
    case EMFILE:
    case ENFILE: return WinError::TooManyOpenFiles;
    case EBUSY:
    case ETXTBSY: return WinError::SharingViolation;
    case ENOMEM: return WinError::NotEnoughMemory;
    case ENAMETOOLONG: return WinError::FilenameExceedsRange;
    default: return WinError::GenFailure;
    }
}

QString WriteErrorText(int posixErrno) {
    if (WindowsErrorCode(posixErrno) == WinError::DiskFull) return QStringLiteral("ディスクの空き容量が足りません。");
    return qt_error_string(posixErrno);
}

int CreateProbeFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // errno is saved first, as the QFileInfo calls below may change it.
        const int error = errno;
        return WindowsErrorCode(error, QFileInfo(QFileInfo(path).absolutePath()).isDir());
    }
    ::close(fd);
    return WinError::Success;
}

QString WithReason(const QString& message, const QString& reason) {
    // An empty reason leaves the message alone; otherwise a carriage return puts the reason on its
    // own line.
    return reason.isEmpty() ? message : message + u'\r' + reason;
}
