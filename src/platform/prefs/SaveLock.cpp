/*
 * Guards a store with an flock whose whole state is one descriptor, fd_, at -1 when nothing is
 * held. acquire drops any earlier lock, then opens and locks the file, and stores the descriptor
 * only on success, so a failure leaves the object empty.
 */
#include "platform/prefs/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
// The holder writes its process id into the file, so the refusal can name it.
std::string holderOf(int fd) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    // An empty or unreadable file gives no id, and the message then leaves the process out.
    if (n <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(n));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}
}  // namespace

SaveLock::~SaveLock() { release(); }

// Without the reset, the source's destructor would close the descriptor and drop the lock.
SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void SaveLock::release() {
    if (fd_ < 0) return;
    close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
}

SaveLock::Status SaveLock::acquire(const std::string& storePath, std::string& why) {
    // flock counts a second open of the same file as another owner, so taking the same store again
    // would otherwise be refused.
    release();
    const std::string path = lockPath(storePath);
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!directory.empty()) std::filesystem::create_directories(directory, ec);
    // O_CLOEXEC keeps executed programs from inheriting the lock. Without O_TRUNC, the holder's id
    // survives for holderOf to read.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = "cannot make the lock file " + path + " (" + std::strerror(errno) + ")";
        return Status::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as the calls below can change errno.
        int error = errno;
        std::string holder = holderOf(fd);
        close(fd);
        if (error != EWOULDBLOCK) {
            why = "cannot lock " + path + " (" + std::strerror(error) + ")";
            return Status::Unavailable;
        }
        why = "the save " + storePath + " is in use by another copy of the game" +
              (holder.empty() ? std::string() : " (process " + holder + ")") +
              "; quit that one first, or give this one another store with --prefs";
        return Status::InUse;
    }
    // The id only serves the message another copy prints; the lock holds whether it is written or not.
    std::string pid = std::to_string(getpid());
    // Without truncation, writing 678 over 12345 would leave 67845.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Status::Held;
}
