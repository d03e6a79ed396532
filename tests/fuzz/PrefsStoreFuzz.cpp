// The save file replaced by any bytes, as a damaged disk or another program might leave it: the
// store opens (the file as it is, or moved aside for a fresh one, or in memory), every key it holds
// reads without harm, and a value set then is there when the game next opens the store.
#include <cmath>
#include <string>

#include "FuzzScratch.h"
#include "FuzzTargets.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {
void readEverything(Prefs& store) {
    int n = 0;
    for (const std::string& key : store.keys()) {
        if (++n > 256) break;
        auto type = store.typeOf(key);
        if (!type) continue;
        store.getInt(key, 1);
        store.getFloat(key, 1);
        store.getString(key, "absent");
    }
    store.entries();
}

void run(const std::uint8_t* data, std::size_t size) {
    Log::setEcho(false, false);
    FuzzScratch::clear();
    const std::string path = FuzzScratch::folder() + "/prefs.sqlite3";
    FuzzScratch::write(path, data, size);

    bool persistent = false;
    {
        std::unique_ptr<Prefs> store = PrefsStore::open(path);
        readEverything(*store);
        persistent = store->persistent();
        store->setInt("TotalCash", 250);
        store->setFloat("RewardTimer", 12.5f);
        store->setString("LoginDayTime", "12/23/2026 9:05:07 PM");
        if (store->getInt("TotalCash") != 250 || store->getString("LoginDayTime") != "12/23/2026 9:05:07 PM")
            FuzzTargets::broken("a value set reads back in the same run");
        persistent = persistent && store->persistent();
    }
    if (!persistent) return;
    std::unique_ptr<Prefs> reopened = PrefsStore::open(path);
    if (!reopened->persistent() || reopened->getInt("TotalCash") != 250 || reopened->getFloat("RewardTimer") != 12.5f ||
        reopened->getString("LoginDayTime") != "12/23/2026 9:05:07 PM")
        FuzzTargets::broken("a value set on an opened store is there the next time it opens");
    readEverything(*reopened);
}

FuzzTargets::Add add("prefs_store", run);
}  // namespace
