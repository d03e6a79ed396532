// The cost of one durable set and one get on the SQLite store, on a small store (10 keys) and a
// large one (10,000 keys): a set at 10,000 keys should cost no more than 1.5 times a set at 10.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace {

// One store file under /tmp per size, filled once and shared by every repetition of that size.
class BenchStore {
public:
    explicit BenchStore(int keyCount) {
        path_ = "/tmp/curbside-prefs-bench-" + std::to_string(getpid()) + "-" + std::to_string(keyCount) + ".sqlite3";
        removeFiles();
        prefs_ = PrefsStore::open(path_);
        for (int i = 0; i < keyCount; ++i) prefs_->setInt(key(i), i);
        // Closing folds the filling's log into the file, so timing starts from a settled store.
        prefs_.reset();
        prefs_ = PrefsStore::open(path_);
        // The keys the loops touch, spread over the whole store and built before timing starts.
        for (int i = 0; i < kTouched; ++i) touched_.push_back(key(i * keyCount / kTouched));
    }
    ~BenchStore() {
        prefs_.reset();
        removeFiles();
    }

    Prefs& prefs() { return *prefs_; }
    const std::string& touched(std::size_t i) const { return touched_[i % touched_.size()]; }

    static BenchStore& get(int keyCount) {
        static std::map<int, std::unique_ptr<BenchStore>> stores;
        std::unique_ptr<BenchStore>& store = stores[keyCount];
        if (!store) store = std::make_unique<BenchStore>(keyCount);
        return *store;
    }

private:
    static constexpr int kTouched = 10;
    static std::string key(int i) { return "MissionModeStars_" + std::to_string(i); }
    void removeFiles() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
    }

    std::string path_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<std::string> touched_;
};

void PrefsSet(benchmark::State& state) {
    BenchStore& store = BenchStore::get(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        store.prefs().setInt(store.touched(i), static_cast<int>(i));
        ++i;
    }
}

void PrefsGet(benchmark::State& state) {
    BenchStore& store = BenchStore::get(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.prefs().getInt(store.touched(i), -1));
        ++i;
    }
}

}  // namespace

BENCHMARK(PrefsSet)->Arg(10)->Arg(10000)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsGet)->Arg(10)->Arg(10000)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
