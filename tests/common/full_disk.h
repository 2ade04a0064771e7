#pragma once
// Disks that are full, to put in place of the disk calls of the whole-file writers (platform/core/new_file.h)
// for a test:
//     const QScopedValueRollback full(Disk, DiskWithRoomFor(1000));

#include "platform/core/new_file.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

// A disk with room for `room` more bytes: a write that does not fit is cut short to what fits, and a write when
// nothing fits fails with ENOSPC, as write(2) does on a full disk. New files can still be made.
inline TDiskCalls DiskWithRoomFor(size_t room) {
    TDiskCalls disk = Disk;
    disk.WriteFile = [room](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, data, std::min(size, room));
        if (written > 0) room -= size_t(written);
        return written;
    };
    return disk;
}

// A disk whose inodes are used up: making a new file fails with ENOSPC, as open(2) does there, while the files
// already open take their writes.
inline TDiskCalls DiskWithNoFreeInodes() {
    TDiskCalls disk = Disk;
    disk.CreateFile = [](const char*, int, mode_t) {
        errno = ENOSPC;
        return -1;
    };
    return disk;
}
