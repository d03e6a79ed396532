#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
Failure cannot(const char* what, const std::string& path, int err) {
    return Failure(std::string("cannot ") + what + " " + path + ": " + std::strerror(err));
}

// Every byte or the error number of the write that stopped.
int writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}
}  // namespace

Result<> AtomicFile::write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return cannot("write", path, EISDIR);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return cannot("write", path, errno);
        int err = writeAll(fd, data, size);
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) return cannot("write", path, err);
        return {};
    }
    // Beside the file, so the rename stays on one file system and is all or nothing.
    const std::string part = path + ".part" + std::to_string(::getpid());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return cannot("write", path, errno);
    int err = writeAll(fd, data, size);
    // Some file systems only find the disk full when the data goes out.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(part.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(part.c_str());
        return cannot("write", path, err);
    }
    return {};
}
