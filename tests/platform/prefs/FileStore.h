#pragma once
// A file store in a test's own directory, made the game's store; reopen() reads it again from the
// file, as an app started again would. The store is let go before the directory is removed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/prefs/TempDir.h"

class FileStore {
public:
    FileStore() { reopen(); }
    ~FileStore() { Prefs::setCurrent(nullptr); }
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    void reopen() {
        Prefs::setCurrent(nullptr);
        auto opened = SqlitePrefs::open(dir_.file("prefs.sqlite3"));
        ASSERT_EQ(opened.status, SqlitePrefs::OpenStatus::Ok) << opened.reason;
        Prefs::setCurrent(std::move(opened.store));
    }

private:
    TempDir dir_;
};
