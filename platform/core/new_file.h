#pragma once
// A new file made for one writer alone, and the writes that put its bytes on the disk: the ground of every
// whole-file write (the settings file's, shared/core/saved_file's). Both go through Disk, in whose place tests
// put a full disk.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>

#include <functional>

// The permission bits a new file gets when nothing says otherwise: readable and writable by all, less the umask.
inline constexpr QFileDevice::Permissions DefaultNewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// The calls through which a new file is made and written, open(2) and write(2) in the program; tests put a
// full disk in their place (tests/common/full_disk.h).
struct TDiskCalls {
    std::function<int(const char* path, int flags, mode_t mode)> CreateFile;
    std::function<ssize_t(int fd, const void* data, size_t size)> WriteFile;
};
extern TDiskCalls Disk;

// Creates the file at path new, with at most the permission bits permissions (less where the umask takes some
// away), and opens file on it for writing; file keeps no name, so the caller goes on by path. False with the
// reason in error (WriteErrorText: a full disk in words for the clerk) when the name exists already (as a
// file, a folder or a link) or the file cannot be created. A stale name of ours is to be removed first.
bool OpenNewFile(QFile& file, const QString& path, QString& error,
                 QFileDevice::Permissions permissions = DefaultNewFilePermissions);

// Writes bytes to the file, just opened and not yet written, and forces them to the disk. False with the reason
// in error (WriteErrorText) when they cannot be written.
bool WriteSynced(QFile& file, const QByteArray& bytes, QString& error);
