#pragma once
// A disk that fills up, to put in place of WriteToDescriptor (shared/core/saved_file.h) for a test:
//     const QScopedValueRollback full(WriteToDescriptor, DiskWithRoomFor(1000));

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>

// A disk with room for `room` more bytes: a write that does not fit is cut short to what fits, and a write when
// nothing fits fails with ENOSPC, as write(2) does on a full disk.
inline std::function<ssize_t(int fd, const void* data, size_t size)> DiskWithRoomFor(size_t room) {
    return [room](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = ::write(fd, data, std::min(size, room));
        if (written > 0) room -= size_t(written);
        return written;
    };
}
