#include "platform/prefs/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/SaveSync.h"

namespace {

// Keys are blobs compared byte by byte, so any bytes (NULs included) make a key, and values of the
// three types share one column told apart by the type column.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key BLOB NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kColumns[] = {"key", "type", "value"};

SqlitePrefs::OpenStatus classify(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SqlitePrefs::OpenStatus::NotAStore
                                                                 : SqlitePrefs::OpenStatus::Failed;
}

// Binds any bytes with their length; an empty view may carry a null pointer, which SQLite would
// take for NULL, so that case binds an empty blob.
int bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

std::string_view columnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

// Runs a statement that yields at most one text row of interest; rows beyond the first are drained.
int queryText(sqlite3* db, const char* sql, std::string& first) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool seen = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (seen) continue;
        seen = true;
        const unsigned char* text = sqlite3_column_text(statement, 0);
        first = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the column names and primary-key flags of the prefs table (none when it is missing).
int readLayout(sqlite3* db, std::vector<std::pair<std::string, bool>>& columns) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(statement, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(statement, 5) != 0);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool layoutMatches(const std::vector<std::pair<std::string, bool>>& columns) {
    if (columns.size() != std::size(kColumns)) return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].first != kColumns[i] || columns[i].second != (i == 0)) return false;
    }
    return true;
}

SqlitePrefs::DirectorySync& directorySync() {
    static SqlitePrefs::DirectorySync sync = &SqlitePrefs::syncDirectory;
    return sync;
}

}  // namespace

int SqlitePrefs::syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

SqlitePrefs::DirectorySync SqlitePrefs::setDirectorySync(DirectorySync sync) {
    DirectorySync previous = directorySync();
    directorySync() = sync ? sync : &SqlitePrefs::syncDirectory;
    return previous;
}

SqlitePrefs::SqlitePrefs(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(keys_);
    sqlite3_close(db_);
}

SqlitePrefs::OpenResult SqlitePrefs::open(const std::string& path) {
    OpenResult result;
    struct stat before {};
    const bool created = ::stat(path.c_str(), &before) != 0 && errno == ENOENT;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        result.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return result;
    }
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(db, path));
    auto fail = [&](int code, std::string reason) {
        result.status = classify(code);
        result.reason = reason.empty() ? sqlite3_errmsg(db) : std::move(reason);
        return std::move(result);
    };
    // Another copy of the game may be mid-write; wait for it rather than fail.
    sqlite3_busy_timeout(db, 5000);
    // Until the file is known to be ours, closing must not checkpoint or delete its write-ahead log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Everything up to the layout check only reads, so a file that turns out not to be ours is moved
    // aside exactly as it was found. Random bytes fail at the first read of the schema.
    std::string objects;
    if ((rc = queryText(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) return fail(rc, "");
    bool fresh = objects == "0";
    // A truncated or damaged file can still have a readable schema page, even an empty one that makes
    // it look new; the check walks every page. The full check, because the quick one misses keys out
    // of order, which lookups by key would then miss and a set would write beside.
    std::string check;
    if ((rc = queryText(db, "PRAGMA integrity_check(1)", check)) != SQLITE_OK) return fail(rc, "");
    if (check != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check);
    if (!fresh) {
        std::vector<std::pair<std::string, bool>> columns;
        if ((rc = readLayout(db, columns)) != SQLITE_OK) return fail(rc, "");
        if (columns.empty()) return fail(SQLITE_NOTADB, "a database without a prefs table");
        if (!layoutMatches(columns)) return fail(SQLITE_NOTADB, "the prefs table has another layout");
    }

    // WAL with full syncs makes every committed set survive a crash and a power loss.
    std::string mode;
    if ((rc = queryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc, "");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "");
    if (fresh && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (Result<> prepared = store->prepare(); !prepared) {
        result.status = OpenStatus::Failed;
        result.reason = prepared.why();
        return result;
    }
    if (created) {
        // SQLite syncs the directory for its write-ahead log, never for the file it creates.
        std::string directory = std::filesystem::path(path).parent_path().string();
        if (directory.empty()) directory = ".";
        // EINVAL: the file system keeps no separate directory data to sync.
        if (int error = directorySync()(directory); error != 0 && error != EINVAL)
            Log::errorf("prefs: cannot sync the directory {} of the new store {} ({}); a power cut now may lose it",
                        directory, path, std::strerror(error));
    }
    result.status = OpenStatus::Ok;
    result.store = std::move(store);
    return result;
}

Result<> SqlitePrefs::prepare() {
    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const Statement& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK)
            return Failure(sqlite3_errmsg(db_));
    }
    return {};
}

bool SqlitePrefs::inMemory(std::string_view key) const {
    return memory_ && (memory_->hasKey(key) || deleted_.find(key) != deleted_.end());
}

bool SqlitePrefs::findRow(std::string_view key, Type& type) {
    bindBytes(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        int stored = sqlite3_column_int(get_, 0);
        if (stored >= 0 && stored <= static_cast<int>(Type::String)) {
            type = static_cast<Type>(stored);
            return true;
        }
    } else if (rc != SQLITE_DONE) {
        reportReadError(rc);
    }
    resetGet();
    return false;
}

// Resetting at once ends the read transaction, so the next get sees the file as it is then.
void SqlitePrefs::resetGet() { sqlite3_reset(get_); }

int SqlitePrefs::getInt(std::string_view key, int defaultValue) {
    if (inMemory(key)) return memory_->getInt(key, defaultValue);
    Type type;
    if (!findRow(key, type)) return defaultValue;
    int value = defaultValue;
    if (type == Type::Int) {
        // Only another program can put a wider number here; it reads as the nearest 32-bit limit,
        // never as its low bits.
        sqlite3_int64 stored = sqlite3_column_int64(get_, 1);
        value = static_cast<int>(
            std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (value != stored) reportOutOfRange(key, stored, value);
    }
    resetGet();
    return value;
}

void SqlitePrefs::reportOutOfRange(std::string_view key, std::int64_t stored, int value) {
    if (!outOfRangeReported_.emplace(key).second) return;
    Log::errorf("prefs: {} holds {}, outside the range of a 32-bit int, in {}; it reads as {}", key, stored, path_,
                value);
}

float SqlitePrefs::getFloat(std::string_view key, float defaultValue) {
    if (inMemory(key)) return memory_->getFloat(key, defaultValue);
    Type type;
    if (!findRow(key, type)) return defaultValue;
    float value = defaultValue;
    if (type == Type::Float) {
        // SQLite keeps a NaN as NULL.
        value = sqlite3_column_type(get_, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                            : static_cast<float>(sqlite3_column_double(get_, 1));
    }
    resetGet();
    return value;
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view defaultValue) {
    if (inMemory(key)) return memory_->getString(key, defaultValue);
    Type type;
    if (!findRow(key, type)) return std::string(defaultValue);
    std::string value(type == Type::String ? columnBytes(get_, 1) : defaultValue);
    resetGet();
    return value;
}

bool SqlitePrefs::hasKey(std::string_view key) { return typeOf(key).has_value(); }

std::optional<Prefs::Type> SqlitePrefs::typeOf(std::string_view key) {
    if (inMemory(key)) return memory_->typeOf(key);
    Type type;
    if (!findRow(key, type)) return std::nullopt;
    resetGet();
    return type;
}

void SqlitePrefs::setInt(std::string_view key, int value) {
    if (!fits(key)) return;
    Write change{std::string(key)};
    change.intValue = value;
    write(std::move(change));
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
    if (!fits(key)) return;
    Write change{std::string(key), Type::Float};
    change.floatValue = value;
    write(std::move(change));
}

void SqlitePrefs::setString(std::string_view key, std::string_view value) {
    if (!fits(key, value)) return;
    Write change{std::string(key), Type::String};
    change.text = value;
    write(std::move(change));
}

void SqlitePrefs::deleteKey(std::string_view key) {
    Write change{std::string(key)};
    change.erase = true;
    write(std::move(change));
}

void SqlitePrefs::write(Write change) {
    if (!memory_) {
        sqlite3_stmt* statement = change.erase ? delete_ : set_;
        bindBytes(statement, 1, change.key);
        if (!change.erase) {
            sqlite3_bind_int(statement, 2, static_cast<int>(change.type));
            switch (change.type) {
                case Type::Int: sqlite3_bind_int(statement, 3, change.intValue); break;
                case Type::Float: sqlite3_bind_double(statement, 3, change.floatValue); break;
                case Type::String: bindBytes(statement, 3, change.text); break;
            }
        }
        // Kept before the step: a failure replays the whole group, this write included.
        if (grouping_) group_.push_back(change);
        if (runWrite(statement)) return;
    }
    keepInMemory(change);
}

void SqlitePrefs::keepInMemory(const Write& change) {
    if (change.erase) {
        memory_->deleteKey(change.key);
        deleted_.emplace(change.key);
        return;
    }
    if (auto it = deleted_.find(change.key); it != deleted_.end()) deleted_.erase(it);
    switch (change.type) {
        case Type::Int: memory_->setInt(change.key, change.intValue); break;
        case Type::Float: memory_->setFloat(change.key, change.floatValue); break;
        case Type::String: memory_->setString(change.key, change.text); break;
    }
}

std::string SqlitePrefs::failure(int code) const {
    return fmt::format("{}: {}", sqlite3_errstr(code), sqlite3_errmsg(db_));
}

int SqlitePrefs::runControl(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

void SqlitePrefs::beginWrites() {
    if (memory_) return;
    // IMMEDIATE takes the write lock now, so a group never fails halfway for want of it.
    if (int rc = runControl("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        fallBackToMemory(failure(rc));
        return;
    }
    grouping_ = true;
}

void SqlitePrefs::commitWrites() {
    if (grouping_ && !memory_) {
        // A group committed into a file taken away would be lost with it: it stays in memory whole.
        if (fileMoved())
            fallBackToMemory(kFileMoved);
        else if (int rc = runControl("COMMIT"); rc != SQLITE_OK)
            fallBackToMemory(failure(rc));
        else
            SaveSync::committed();
    }
    grouping_ = false;
    group_.clear();
}

std::vector<std::string> SqlitePrefs::keys() {
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
        std::string_view key = columnBytes(keys_, 0);
        if (!inMemory(key)) out.emplace_back(key);
    }
    if (rc != SQLITE_DONE) reportReadError(rc);
    sqlite3_reset(keys_);
    if (memory_) {
        for (std::string& key : memory_->keys()) out.push_back(std::move(key));
        std::sort(out.begin(), out.end());
    }
    return out;
}

bool SqlitePrefs::fileMoved() {
    int moved = 0;
    // A stat of the path against the open file's inode.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

bool SqlitePrefs::runWrite(sqlite3_stmt* statement) {
    if (fileMoved()) {
        sqlite3_reset(statement);
        fallBackToMemory(kFileMoved);
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(statement);
        // Outside a group each write is its own transaction.
        if (!grouping_) SaveSync::committed();
        return true;
    }
    fallBackToMemory(failure(rc));
    sqlite3_reset(statement);
    return false;
}

void SqlitePrefs::fallBackToMemory(const std::string& why) {
    Log::errorf(
        "prefs: cannot write {} ({}); settings and progress changed from now on are kept in memory "
        "only and will be lost when the game quits",
        path_, why);
    memory_ = std::make_unique<MemoryPrefs>();
    if (!grouping_) return;
    // The file keeps none of the group: what it took so far is rolled back and lives on in memory.
    sqlite3_reset(set_);
    sqlite3_reset(delete_);
    if (!sqlite3_get_autocommit(db_)) runControl("ROLLBACK");
    for (const Write& change : group_) keepInMemory(change);
    grouping_ = false;
    group_.clear();
}

void SqlitePrefs::reportReadError(int code) {
    if (readErrorReported_) return;
    readErrorReported_ = true;
    Log::errorf("prefs: cannot read {} ({}: {}); keys that cannot be read give their defaults", path_,
                sqlite3_errstr(code), sqlite3_errmsg(db_));
}
