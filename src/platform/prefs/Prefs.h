#pragma once
// The preferences store: int, float and string values by key. Types are kept apart: reading a key
// stored as another type gives the caller's default, as a missing key would. Every set is written
// through at once and durable when it returns; nothing is cached. Sets that belong together (a price
// and the thing bought with it) go in one Transaction: they land together or not at all.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Prefs {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        std::string text;  // the value as the console prints it
    };

    virtual ~Prefs() = default;

    virtual int getInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0) = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual bool hasKey(std::string_view key) = 0;
    // The stored type of a key, if there is one.
    virtual std::optional<Type> typeOf(std::string_view key) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Every key, in byte order.
    virtual std::vector<std::string> keys() = 0;
    // False for a memory store and once a file store fell back to memory (progress will not be kept).
    virtual bool persistent() const = 0;

    // Opens and closes a group of writes that land together: the store's own reads see each set at
    // once, the file takes all of them in one write when the outermost commit() comes, and a process
    // killed before then leaves none of them. Pairs nest; inner ones join the outer one.
    void begin();
    void commit();
    bool inTransaction() const { return depth_ > 0; }

    // begin() for as long as it lives.
    class Transaction {
    public:
        explicit Transaction(Prefs& store = Prefs::current()) : store_(store) { store_.begin(); }
        ~Transaction() { store_.commit(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Prefs& store_;
    };

    // Every key with its type and printed value, in key order (for the console).
    std::vector<Entry> entries();
    // "int", "float" or "string".
    static std::string_view typeName(Type type);

    // The largest key and string value a store takes: far above anything the game keeps, and small
    // enough that a whole store fits a replay's lines. A set past either is refused with an error
    // line and changes nothing.
    static constexpr std::size_t kMaxKeyBytes = 1024;
    static constexpr std::size_t kMaxValueBytes = 16 * 1024;
    // Why a set of `key` to `value` is refused; empty when both fit.
    static std::string oversized(std::string_view key, std::string_view value = {});
    // The stores' sets: false, with the error line written, for a set that is refused.
    static bool fits(std::string_view key, std::string_view value = {});

    // The store the game uses (set by the host; a memory store until then). Setting null puts an
    // empty memory store back.
    static Prefs& current();
    static void setCurrent(std::unique_ptr<Prefs> store);

protected:
    // The outermost begin() and commit(). A memory store needs neither: its sets cannot fail.
    virtual void beginWrites() {}
    virtual void commitWrites() {}

private:
    int depth_ = 0;
};
