// The store contract, run against the memory store and the SQLite store alike.
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempDir.h"

namespace {

using namespace std::string_literals;

// One store implementation to run the contract against. The fixture calls make with its own
// temporary directory, so a file-backed store starts on a fresh path in each test, while the
// memory store ignores the argument.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Prefs>(const TempDir&)> make;
};

class PrefsContract : public ::testing::TestWithParam<Backend> {
protected:
    // GetParam supplies the backend of this run. A factory that returns null ends here as a fatal
    // failure, and the test body, which dereferences the store through prefs(), is then not run.
    void SetUp() override {
        store_ = GetParam().make(dir_);
        ASSERT_TRUE(store_);
    }
    // Makes silence part of the contract: a test that logs an error fails even when its own checks
    // pass. A test that provokes errors on purpose has to clear the log before it ends.
    void TearDown() override { EXPECT_EQ(log_.errorCount(), 0); }

    Prefs& prefs() { return *store_; }

    // Members are destroyed in reverse order, so the store goes first and the directory holding
    // its file last. Keep the directory declared above the store.
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<Prefs> store_;
};

TEST_P(PrefsContract, AbsentKeyGivesCallersDefaultAndStoredZeroIsPresent) {
    EXPECT_FALSE(prefs().hasKey("i"));
    EXPECT_FALSE(prefs().typeOf("i"));
    EXPECT_EQ(prefs().getInt("i", 7), 7);
    EXPECT_EQ(prefs().getFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(prefs().getString("s", "dflt"), "dflt");
    EXPECT_EQ(prefs().getString("s"), "");

    // Zero, 0.0f and the empty string are stored values like others, so the reads below must
    // return them and not the non-zero defaults passed in.
    prefs().setInt("i", 0);
    prefs().setFloat("f", 0.0f);
    prefs().setString("s", "");
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(prefs().hasKey(key)) << key;
    EXPECT_EQ(prefs().getInt("i", 7), 0);
    EXPECT_EQ(prefs().getFloat("f", 1.5f), 0.0f);
    EXPECT_EQ(prefs().getString("s", "dflt"), "");
}

TEST_P(PrefsContract, TypesAreKeptApart) {
    prefs().setInt("int", 5);
    prefs().setFloat("float", 2.5f);
    prefs().setString("string", "5");

    EXPECT_EQ(prefs().typeOf("int"), Prefs::Type::Int);
    EXPECT_EQ(prefs().typeOf("float"), Prefs::Type::Float);
    EXPECT_EQ(prefs().typeOf("string"), Prefs::Type::String);
    // A read of another type behaves as a read of a missing key.
    EXPECT_EQ(prefs().getFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs().getString("int", "none"), "none");
    EXPECT_EQ(prefs().getInt("float", -1), -1);
    EXPECT_EQ(prefs().getString("float", "none"), "none");
    EXPECT_EQ(prefs().getInt("string", -1), -1);
    EXPECT_EQ(prefs().getFloat("string", -1.0f), -1.0f);
}

TEST_P(PrefsContract, SettingAnotherTypeReplacesTheKey) {
    prefs().setInt("k", 3);
    prefs().setString("k", "three");
    EXPECT_EQ(prefs().typeOf("k"), Prefs::Type::String);
    EXPECT_EQ(prefs().getInt("k", -1), -1);
    EXPECT_EQ(prefs().getString("k"), "three");
    prefs().setFloat("k", 3.0f);
    EXPECT_EQ(prefs().getString("k", "none"), "none");
    EXPECT_EQ(prefs().getFloat("k"), 3.0f);
    // The key changed type twice and must still be listed once, so a store that keeps its types
    // apart has to drop the old entry on each set.
    EXPECT_EQ(prefs().keys(), std::vector<std::string>{"k"});
}

TEST_P(PrefsContract, DeleteRemovesOnlyThatKeyAndKeysAreInByteOrder) {
    prefs().setInt("b", 1);
    prefs().setInt("a", 2);
    prefs().setString("\xff high", "x");
    // The s suffix keeps the NUL inside the key. A plain literal would end at it, and this set
    // would replace the int stored under "a".
    prefs().setFloat("a\0b"s, 3.0f);
    // A key sorts before a longer one it begins, so "a" precedes "a\0b". The 0xff byte comes last
    // only if bytes compare as unsigned; as signed chars it would be -1 and come first.
    EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"a", "a\0b"s, "b", "\xff high"}));

    prefs().deleteKey("a");
    // Deleting an absent key is allowed: the other keys stay, and TearDown would fail the test if
    // it logged an error.
    prefs().deleteKey("missing");
    EXPECT_FALSE(prefs().hasKey("a"));
    EXPECT_EQ(prefs().getInt("a", 9), 9);
    EXPECT_EQ(prefs().getFloat("a\0b"s), 3.0f);
    EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"a\0b"s, "b", "\xff high"}));
}

TEST_P(PrefsContract, AnyBytesRoundTripInKeysAndValues) {
    // The last text makes the longest key allowed: with a limit of 1024 it is 1019 + 3 = 1022
    // bytes, and the "k:" put before it below brings the key to exactly 1024.
    const std::string texts[] = {
        "it's \"quoted\"; DROP TABLE prefs; --",
        "line one\nline two\r\n",
        "nul\0inside\0"s,
        "\0"s,
        "\x80\xfe\xff not utf-8 \xc3\x28",
        std::string(Prefs::kMaxKeyBytes - 5, 'x') + "end",
    };
    for (const std::string& text : texts) {
        std::string key = "k:" + text;
        prefs().setString(key, text);
        EXPECT_EQ(prefs().getString(key), text);
        EXPECT_TRUE(prefs().hasKey(key));
    }
    // Keys that differ only after a NUL are different keys.
    EXPECT_FALSE(prefs().hasKey("k:nul"));
    // One key for each text shows that no two were merged, as cutting them at a NUL or normalising
    // bad UTF-8 could do.
    EXPECT_EQ(prefs().keys().size(), std::size(texts));
}

// Keys and strings up to the limits are kept; a set past either changes nothing and says so.
TEST_P(PrefsContract, KeysAndValuesPastTheirLimitsAreRefused) {
    const std::string longestKey(Prefs::kMaxKeyBytes, 'k');
    // Filled with double quotes, so a store that counted or kept an escaped form would go past the
    // limit or return other text.
    const std::string longestValue(Prefs::kMaxValueBytes, '"');
    prefs().setString(longestKey, longestValue);
    prefs().setString("s", "kept");
    prefs().setInt("i", 1);
    EXPECT_EQ(prefs().getString(longestKey), longestValue);

    // Each of these four sets is one byte too long, in the value or in the key, and each must log
    // one error.
    prefs().setString("s", longestValue + "x");
    prefs().setInt(longestKey + "k", 2);
    prefs().setFloat(longestKey + "k", 2);
    prefs().setString(longestKey + "k", "v");
    EXPECT_EQ(log_.errorCount(), 4);
    EXPECT_TRUE(
        log_.containsError("prefs: cannot store 's': a value of 16385 bytes (a stored value is at most 16384)"));
    EXPECT_TRUE(log_.containsError("prefs: cannot store a key of 1025 bytes starting 'kkkk"));
    EXPECT_EQ(prefs().getString("s"), "kept");
    // The longest key, "s" and "i": the refused key was not added under a shortened name either.
    EXPECT_EQ(prefs().keys().size(), 3u);
    // These errors were expected; left in the log, they would fail TearDown.
    log_.clear();
}

TEST_P(PrefsContract, NumbersRoundTripExactly) {
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int v : ints) {
        prefs().setInt("i", v);
        // The default 12345 is not among the values, so a read that misses the key cannot pass for
        // a match.
        EXPECT_EQ(prefs().getInt("i", 12345), v);
    }
    const float floats[] = {
        0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(), 16777217.0f};
    for (float v : floats) {
        prefs().setFloat("f", v);
        float back = prefs().getFloat("f", 12345.0f);
        EXPECT_EQ(back, v);
        // -0.0f equals 0.0f, so only the sign bit shows whether the sign survived.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // NaN is unequal to itself, hence isnan instead of EXPECT_EQ. SQLite turns a NaN bound as a
    // real into NULL, so a store on it needs its own way to keep the value and its type.
    prefs().setFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(prefs().getFloat("f", 1.0f)));
    EXPECT_EQ(prefs().typeOf("f"), Prefs::Type::Float);
}

TEST_P(PrefsContract, EntriesPrintEachTypeForTheConsole) {
    prefs().setInt("TotalCash", 250);
    prefs().setFloat("RewardTimer", 1799.5f);
    prefs().setString("VehicleControl", "tilt");
    std::vector<Prefs::Entry> entries = prefs().entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries come in key order, not in the order they were set: R, T, V.
    EXPECT_EQ(entries[0].key, "RewardTimer");
    EXPECT_EQ(entries[0].text, "1799.5");
    EXPECT_EQ(Prefs::typeName(entries[0].type), "float");
    EXPECT_EQ(entries[1].text, "250");
    EXPECT_EQ(entries[1].type, Prefs::Type::Int);
    EXPECT_EQ(entries[2].text, "tilt");
    EXPECT_EQ(entries[2].type, Prefs::Type::String);
}

TEST_P(PrefsContract, ATransactionsSetsReadBackAtOnceAndInnerOnesJoinTheOuter) {
    prefs().setInt("TotalCash", 7000);
    prefs().setInt("Vehicle_1", 0);
    {
        Prefs::Transaction buying(prefs());
        prefs().setInt("Vehicle_1", 1);
        {
            // The inner transaction ends with its block, yet the outer one must stay open. Its
            // sets are visible at once: 7000 - 6000 leaves 1000.
            Prefs::Transaction paying(prefs());
            prefs().setInt("TotalCash", prefs().getInt("TotalCash") - 6000);
            prefs().deleteKey("offer");
        }
        EXPECT_TRUE(prefs().inTransaction());
        EXPECT_EQ(prefs().getInt("TotalCash"), 1000);
        EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"TotalCash", "Vehicle_1"}));
    }
    EXPECT_FALSE(prefs().inTransaction());
    EXPECT_EQ(prefs().getInt("Vehicle_1"), 1);
    EXPECT_EQ(prefs().getInt("TotalCash"), 1000);
    // A commit without its begin changes nothing.
    prefs().commit();
    EXPECT_FALSE(prefs().inTransaction());
}

// Runs every PrefsContract test once per backend. The last lambda puts the backend's name into the
// test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsContract,
    ::testing::Values(
        Backend{"Memory", [](const TempDir&) -> std::unique_ptr<Prefs> { return std::make_unique<MemoryPrefs>(); }},
        Backend{"Sqlite", [](const TempDir& dir) { return PrefsStore::open(dir.file("prefs.sqlite3")); }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(Prefs, CurrentIsAMemoryStoreUntilTheHostSetsOne) {
    // The current store is shared by the whole process, so the test first drops whatever was set
    // before it.
    Prefs::setCurrent(nullptr);
    Prefs::current().setInt("x", 1);
    EXPECT_FALSE(Prefs::current().persistent());
    EXPECT_EQ(Prefs::current().getInt("x"), 1);

    TempDir dir;
    Prefs::setCurrent(PrefsStore::open(dir.file("p.sqlite3")));
    EXPECT_TRUE(Prefs::current().persistent());
    EXPECT_FALSE(Prefs::current().hasKey("x"));
    // Lets go of the file store while its directory still exists. The memory store that takes over
    // is a new one, without the "x" set earlier.
    Prefs::setCurrent(nullptr);
    EXPECT_FALSE(Prefs::current().hasKey("x"));
}

}  // namespace
