#pragma once
// The preferences store kept in an SQLite file: WAL mode with full syncs, one SQLite transaction per
// set or per Transaction of the game, every get read from the file. When the disk refuses a write,
// or the file was deleted or replaced while the game ran, it reports that once and keeps the rest of
// the run's changes in memory, so the game plays on; a group of writes refused partway goes to
// memory whole and leaves the file as it was before it.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;
class MemoryPrefs;

class SqlitePrefs : public Prefs {
public:
    enum class OpenStatus {
        Ok,
        NotAStore,  // the file is not an SQLite database of ours (or is damaged): move it aside
        Failed,     // the file cannot be opened or written at all
    };
    // Not a Result: the caller acts on the kind of failure (a file that is not a store is moved aside).
    struct [[nodiscard]] OpenResult {
        std::unique_ptr<SqlitePrefs> store;  // set when status is Ok
        OpenStatus status = OpenStatus::Failed;
        std::string reason;
    };

    // Opens or creates the store at path (its directory must exist). A file it creates has its
    // directory synced, so the new name survives a power cut. Writes no log line but for a failed
    // sync: the caller decides what to do with a file that is not a store.
    static OpenResult open(const std::string& path);

    // Makes a directory's entries durable: 0, or the errno of the failure. Tests put their own in.
    using DirectorySync = int (*)(const std::string& directory);
    static int syncDirectory(const std::string& directory);
    // Replaces the sync open() uses and returns the one it replaced.
    static DirectorySync setDirectorySync(DirectorySync sync);

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) override;
    float getFloat(std::string_view key, float defaultValue = 0) override;
    std::string getString(std::string_view key, std::string_view defaultValue = "") override;
    bool hasKey(std::string_view key) override;
    std::optional<Type> typeOf(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    std::vector<std::string> keys() override;
    bool persistent() const override { return !memory_; }

    const std::string& path() const { return path_; }

protected:
    void beginWrites() override;
    void commitWrites() override;

private:
    // One set or delete, as a group of writes keeps it until the group reaches the file.
    struct Write {
        explicit Write(std::string k, Type t = Type::Int) : key(std::move(k)), type(t) {}
        std::string key;
        Type type;
        bool erase = false;
        int intValue = 0;
        float floatValue = 0;
        std::string text;
    };

    SqlitePrefs(sqlite3* db, std::string path);
    Result<> prepare();

    // Looks the key up in the file; on true the get statement holds the row until it is reset.
    bool findRow(std::string_view key, Type& type);
    void resetGet();
    // Runs a bound write statement; on failure switches to memory and reports it once. A file that
    // is no longer the one at path_ (deleted, or another put in its place) counts as a failure:
    // what was written into it would be lost when the game quits.
    bool runWrite(sqlite3_stmt* statement);
    // Writes one set or delete to the file, or keeps it in memory once writing has failed.
    void write(Write change);
    void keepInMemory(const Write& change);
    // Runs BEGIN, COMMIT or ROLLBACK.
    int runControl(const char* sql);
    bool fileMoved();
    static constexpr const char* kFileMoved = "the file was deleted or replaced while the game ran";
    // The reason an SQLite call failed, as the warnings give it.
    std::string failure(int code) const;
    void fallBackToMemory(const std::string& why);
    void reportReadError(int code);
    // Once per key and store, so a value read every frame is not an error line every frame.
    void reportOutOfRange(std::string_view key, std::int64_t stored, int value);
    // The value set after a failed write wins over the file, and a key deleted then stays deleted.
    bool inMemory(std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    bool readErrorReported_ = false;
    std::set<std::string, std::less<>> outOfRangeReported_;
    std::unique_ptr<MemoryPrefs> memory_;
    std::set<std::string, std::less<>> deleted_;
    // Inside a group of writes: its writes the file has taken so far, uncommitted.
    bool grouping_ = false;
    std::vector<Write> group_;
};
