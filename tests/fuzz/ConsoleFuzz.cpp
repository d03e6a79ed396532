// Console lines of any bytes, as a player or a bug report would type them: split into words, each
// word read as a literal or an expression over a small loaded scene, and the commands that only
// read or write values (get, set, expect, prefs, clock, seed) run. A literal that reads prints back
// to text that reads as the same value.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "app/console/Console.h"
#include "app/console/ConsoleLexer.h"
#include "app/console/ExpressionEvaluator.h"
#include "app/console/ValueCompare.h"
#include "app/console/ValueFormat.h"
#include "app/console/ValueParser.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

namespace {
constexpr std::size_t kMaxLines = 64;

struct ConsoleWorld {
    Engine engine;
    std::ostringstream out;
    std::unique_ptr<Console> console;

    ConsoleWorld() {
        Log::setEcho(false, false);
        SceneManager::addAssetRoot(CURBSIDE_SOURCE_DIR "/tests/assets");
        console = std::make_unique<Console>(out);
        fresh();
    }
    // Every input starts from the same world, so a crash replays from its input alone.
    void fresh() {
        Reflect::resetStatics();
        Time::setTimeScale(1);
        Clock::setUtc(1798070400000, 0);  // 2026-12-24 00:00 UTC
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
        if (!SceneManager::loadNow("console_basic")) FuzzTargets::broken("the console's test scene loads");
        out.str("");
    }
};

bool valueCommand(std::string_view word) {
    for (std::string_view c : {"get", "set", "expect", "prefs", "clock", "seed"})
        if (word == c) return true;
    return false;
}

// What a literal prints as reads back as the same literal.
void printsBack(const Value& v) {
    std::string printed = ValueFormat::format(v);
    Result<std::vector<ConsoleWord>> words = ConsoleLexer::split(printed);
    Value again;
    if (!words || words->size() != 1 || !ValueParser::parseLiteral((*words)[0], again))
        FuzzTargets::broken("a printed literal reads back: " + printed);
    if (ValueFormat::format(again) != printed)
        FuzzTargets::broken("a printed literal reads back unchanged: " + printed);
}

void readWords(const std::vector<ConsoleWord>& words) {
    std::vector<Value> values;
    for (const ConsoleWord& w : words) {
        Value v;
        if (ValueParser::parseLiteral(w, v)) {
            printsBack(v);
            values.push_back(v);
        }
        std::int64_t frames = 0;
        ValueParser::framesForSeconds(w.text, frames);
        CompareOp op;
        ValueCompare::parseOp(w.text, op);
        if (!w.quoted && ValueParser::isExpression(w.text)) {
            Evaluation ev = ExpressionEvaluator::evaluate(w.text);
            if (ev.held() && !ev.secret) values.push_back(ev.value);
        }
        ConsoleOperand operand;
        ExpressionEvaluator::operand(w, operand);
    }
    // Every pair compared every way: mismatched kinds are refused, never misread.
    for (std::size_t i = 0; i + 1 < values.size() && i < 8; ++i) {
        for (CompareOp op : {CompareOp::Equal, CompareOp::NotEqual, CompareOp::Less, CompareOp::GreaterEqual}) {
            Result<bool> holds = ValueCompare::compare(values[i], op, values[i + 1]);
            if (holds.ok() == !holds.why().empty())
                FuzzTargets::broken("a comparison reports a reason exactly when it is refused");
        }
        ValueFormat::format(values[i]);
    }
}

void run(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the engine would outlive the registries it unhooks from at exit.
    static ConsoleWorld& world = *new ConsoleWorld;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool changed = false;
    std::size_t lines = 0;
    while (!text.empty() && lines++ < kMaxLines) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        Result<std::vector<ConsoleWord>> split = ConsoleLexer::split(line);
        if (split.ok() == !split.why().empty())
            FuzzTargets::broken("a console line reports a reason exactly when it does not split");
        if (!split) continue;
        const std::vector<ConsoleWord>& words = *split;
        readWords(words);
        if (words.empty() || words[0].quoted || !valueCommand(words[0].text)) continue;
        Console::Result result = world.console->run(line);
        bool writes = words[0].text != "get" && words[0].text != "expect";
        changed = changed || (writes && result.outcome == Console::Result::Outcome::Ok);
        world.out.str("");
    }
    // No frames run here, so the log window would otherwise hold every line of the whole run.
    world.console->openLogWindow();
    if (changed) world.fresh();
}

FuzzTargets::Add add("console", run);
}  // namespace
