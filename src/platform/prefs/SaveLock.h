#pragma once
// Keeps a second copy of the game off a save that one copy is using: an exclusive flock on a lock
// file beside the store, held while this object lives. Two copies writing back the cash each had
// read would lose a level's worth of progress; the kernel frees the lock when its holder dies, so a
// crash never leaves the save locked.
#include <string>

class SaveLock {
public:
    enum class Status {
        Held,        // this process holds the save
        InUse,       // another process holds it
        Unavailable  // the lock file cannot be made; nothing is held
    };

    SaveLock() = default;
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock of the store at `storePath` without waiting (the lock file is "<storePath>.lock";
    // its directory is made when missing). Anything but Held sets `why`.
    Status acquire(const std::string& storePath, std::string& why);
    bool held() const { return fd_ >= 0; }
    void release();

    static std::string lockPath(const std::string& storePath) { return storePath + ".lock"; }

private:
    int fd_ = -1;
};
