/*
 * Implements the built-in commands as free functions that share one signature and are entered in
 * the console's table at the end. Most check their word count first, then turn words into objects
 * or values through the expression evaluator and the value parser, and act on the engine, scene,
 * input, clock or preferences. Results keep two kinds of trouble apart: an error means the line
 * itself cannot be carried out as written, a failure means the game was not in the state the line
 * needs or expects. Commands that run frames or load a scene empty the log window first, and
 * expect-log and no-log search what has gathered since.
 */
#include "app/console/ConsoleCommands.h"

#include <charconv>

#include "app/console/ExpressionEvaluator.h"
#include "app/console/ValueCompare.h"
#include "app/console/ValueFormat.h"
#include "app/console/ValueParser.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"

namespace {
using Result = Console::Result;
using Words = std::vector<ConsoleWord>;

// Looks the usage up by the word typed, so hold and release, which share a function, each show
// their own.
Result usage(const Console& console, const Words& w) { return console.usageError(w[0].text); }

// Accepts a bare whole number from 0 up. The parse must use up the entire word, so "12x" is
// refused, as are "-3" and a number too large for 64 bits. On false, out may still have been
// written.
bool parseCount(const ConsoleWord& w, std::int64_t& out) {
    if (w.quoted || w.text.empty()) return false;
    const char* end = w.text.data() + w.text.size();
    auto res = std::from_chars(w.text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && out >= 0;
}

// Whole numbers are accepted too: "3" parses as an integer and is widened to 3.0.
bool parseFloatWord(const ConsoleWord& w, float& out) {
    Value v;
    if (w.quoted || !ValueParser::parseNumber(w.text, v)) return false;
    out = v.kind == ValueKind::Float ? v.f : static_cast<float>(v.i);
    return true;
}

// Evaluates a word that must name something: an empty reference fails, other kinds are errors.
Result evaluateObject(const ConsoleWord& w, SceneObject*& object, Component*& component) {
    // For a component both outputs are set, object being its owner; for an object, component stays
    // null. cmdCall relies on that to tell the two apart.
    object = nullptr;
    component = nullptr;
    if (w.quoted || !ValueParser::isExpression(w.text)) return Result::error("not an object '" + w.text + "'");
    Evaluation ev = ExpressionEvaluator::evaluate(w.text);
    if (!ev.held()) return ev;
    if (ev.value.kind == ValueKind::Component) {
        component = ev.value.component.get();
        if (!component) return Result::failed(w.text + " is none");
        object = &component->object();
        return Result::ok();
    }
    if (ev.value.kind == ValueKind::Object) {
        object = ev.value.object.get();
        if (!object) return Result::failed(w.text + " is none");
        return Result::ok();
    }
    // An empty reference is a failure because the expression is sound and may name something later
    // in the run; a number or a text never can, so that is an error.
    if (ev.value.kind == ValueKind::None) return Result::failed(w.text + " is none");
    return Result::error(w.text + " is a " + valueKindName(ev.value.kind) + ", not an object");
}

// The window is opened before the load so that lines logged while loading can be found afterwards.
// The frame therefore runs with runFramesInWindow; runFrames would throw those lines away.
Result runLoad(Console& console, std::string_view scene) {
    console.openLogWindow();
    if (!SceneManager::loadNow(scene)) return Result::error("cannot load scene '" + std::string(scene) + "'");
    console.runFramesInWindow(1);
    return Result::ok();
}

Result cmdLoad(Console& console, const Words& w) {
    if (w.size() != 2) return usage(console, w);
    return runLoad(console, w[1].text);
}

// As if the app were quit and started again; the store, the clock and the random state stay.
Result cmdRestart(Console& console, const Words& w) {
    if (w.size() != 1) return usage(console, w);
    console.openLogWindow();
    Engine& engine = Engine::get();
    // The order matters: the quit comes before the engine is cleared, and the statics are reset
    // before the first scene loads, so that its objects start from app-start values.
    engine.appQuit();
    engine.clearAll();
    // Statics go back to their app-start values; each service's reset hook (input, the ad network,
    // the scene caches, shared materials) runs with them.
    Reflect::resetStatics();
    if (!SceneManager::loadNow(0)) return Result::error("cannot load scene '0'");
    console.runFramesInWindow(1);
    return Result::ok();
}

// More frames than one command may run; `what` says what the words came to.
Result tooManyFrames(const Words& w, const std::string& what) {
    // For "frames 300000" this reads "frames 300000: one command runs at most 216000 frames (3600
    // s of game time)".
    return Result::error(w[0].text + " " + w[1].text + ": " + what + "one command runs at most " +
                         std::to_string(Console::kMaxFrames) + " frames (" + std::to_string(Console::kMaxFrames / 60) +
                         " s of game time)");
}

Result cmdFrames(Console& console, const Words& w) {
    std::int64_t n = 0;
    if (w.size() != 2 || w[1].quoted) return usage(console, w);
    // Lets only digits through, so "-5" and "1.5" get the usage message and parseCount below can
    // fail only on overflow.
    if (w[1].text.empty() || w[1].text.find_first_not_of("0123456789") != std::string::npos) return usage(console, w);
    // Digits that do not fit a count are a count too large, not a malformed one.
    if (!parseCount(w[1], n) || n > Console::kMaxFrames) return tooManyFrames(w, "");
    // A count of 0 is allowed and still empties the log window.
    console.runFrames(n);
    return Result::ok();
}

// Shares the frame limit with cmdFrames, checked after the seconds have become frames: 3600 gives
// 216000 and runs, 3601 gives 216060 and is refused with that number in the message.
Result cmdWait(Console& console, const Words& w) {
    std::int64_t n = 0;
    if (w.size() != 2 || w[1].quoted || !ValueParser::framesForSeconds(w[1].text, n)) return usage(console, w);
    if (n > Console::kMaxFrames) return tooManyFrames(w, "that is " + std::to_string(n) + " frames; ");
    console.runFrames(n);
    return Result::ok();
}

// Reads the arguments of a call; `failed` carries an evaluation that did not succeed.
bool readArgs(const Words& w, std::size_t first, std::vector<ConsoleOperand>& args, Result& failed) {
    // Stops at the first word that does not evaluate and hands its result back unchanged, so a
    // failure stays a failure and an error an error. Words before it are already in args, which
    // callers drop when this returns false.
    for (std::size_t i = first; i < w.size(); ++i) {
        ConsoleOperand op;
        Evaluation ev = ExpressionEvaluator::operand(w[i], op);
        if (!ev.held()) {
            failed = ev;
            return false;
        }
        args.push_back(std::move(op));
    }
    return true;
}

// Converts the operands to the handler's declared types and calls it. The caller must have picked
// the handler by argument count, since h.args is indexed by the positions in args with no check
// here. The owner is null for a static operation.
Result invoke(Console& console, const HandlerInfo& h, Object* owner, const std::vector<ConsoleOperand>& args,
              const std::string& what) {
    std::vector<Value> values;
    values.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every argument is converted before the call, so a bad one means the handler has not run
        // at all.
        auto value = ValueParser::toType(args[i], *h.args[i]);
        if (!value)
            return Result::error("bad argument " + std::to_string(i + 1) + " '" + args[i].word + "' of " + what + ": " +
                                 value.why());
        values.push_back(std::move(*value));
    }
    Value result = h.call(owner, values);
    // A handler that declares no result prints nothing.
    if (h.result) console.out() << "= " << ValueFormat::format(result) << '\n';
    return Result::ok();
}

// Joins the argument counts for a message: handlers taking 1 and 3 arguments give "1 or 3".
std::string countsOf(const std::vector<const HandlerInfo*>& hs) {
    std::string out;
    for (const HandlerInfo* h : hs) out += (out.empty() ? "" : " or ") + std::to_string(h->args.size());
    return out;
}

// Needs "::" in the second word, which cmdCall has checked; the class name is what stands before
// it and the operation name all that follows.
Result callStatic(Console& console, const Words& w) {
    const std::string& text = w[1].text;
    std::size_t sep = text.find("::");
    std::string clsName = text.substr(0, sep), opName = text.substr(sep + 2);
    const ClassInfo* cls = Reflect::find(clsName);
    if (!cls) return Result::error("unknown class '" + clsName + "' in " + text);
    std::vector<ConsoleOperand> args;
    Result failed;
    if (!readArgs(w, 2, args, failed)) return failed;
    const HandlerInfo* h = cls->findStaticOp(opName, static_cast<int>(args.size()));
    if (!h) {
        // A count of -1 asks for the name whatever its arguments, so a known operation called with
        // the wrong number gets a different message from an unknown one.
        if (cls->findStaticOp(opName, -1))
            return Result::error("operation '" + opName + "' of " + clsName + " takes other arguments than " +
                                 std::to_string(args.size()));
        return Result::error("unknown operation '" + opName + "' of " + clsName);
    }
    return invoke(console, *h, nullptr, args, text);
}

Result cmdCall(Console& console, const Words& w) {
    if (w.size() < 2) return usage(console, w);
    const std::string& first = w[1].text;
    std::size_t sep = first.find("::");
    // Only a plain Class::name can be an operation. With a further '.', ':' or '[' after the name,
    // as in A::b.c, the word is a path that starts at a static field and is evaluated as a target
    // below.
    if (!w[1].quoted && sep != std::string::npos && first.find_first_of(".:[", sep + 2) == std::string::npos) {
        // Class::name is an operation unless it names a static field holding the target
        // (call RefillTank_Manager::instance Open).
        const ClassInfo* cls = Reflect::find(first.substr(0, sep));
        std::string name = first.substr(sep + 2);
        // An operation wins over a static field of the same name. An unknown class also leaves
        // this false, so callStatic gets to report it.
        bool staticTarget = cls && cls->findStaticField(name) && !cls->findStaticOp(name, -1);
        if (!staticTarget) return callStatic(console, w);
    }
    if (w.size() < 3) return usage(console, w);
    SceneObject* object = nullptr;
    Component* component = nullptr;
    // The target is resolved before the arguments are read, so when both are bad the message is
    // about the target.
    if (Result r = evaluateObject(w[1], object, component); !r.held()) return r;
    const std::string& name = w[2].text;
    std::vector<ConsoleOperand> args;
    Result failed;
    if (!readArgs(w, 3, args, failed)) return failed;
    int argc = static_cast<int>(args.size());
    std::string what = first + " " + name;
    // Naming a component limits the search to its own class; naming an object searches all of its
    // components.
    if (component) {
        const ClassInfo& cls = component->classInfo();
        if (const HandlerInfo* h = cls.findHandler(name, argc)) return invoke(console, *h, component, args, what);
        auto named = cls.handlersNamed(name);
        if (named.empty()) return Result::error("unknown handler '" + name + "' of " + cls.name);
        return Result::error("handler '" + name + "' of " + cls.name + " takes " + countsOf(named) +
                             " arguments, not " + std::to_string(argc));
    }
    // On an object: the one component that has the handler.
    std::vector<std::pair<Component*, const HandlerInfo*>> found;
    std::vector<const HandlerInfo*> otherCounts;
    for (const auto& c : object->components()) {
        // A destroyed component can still be in the object's list and must neither take the call
        // nor make it ambiguous.
        if (c->isDestroyed()) continue;
        if (const HandlerInfo* h = c->classInfo().findHandler(name, argc)) found.emplace_back(c.get(), h);
        // Gathers handlers of the name with any argument count, used only for the message when
        // none fits.
        for (const HandlerInfo* h : c->classInfo().handlersNamed(name)) otherCounts.push_back(h);
    }
    // Exactly one component may match. Two are refused rather than taking the first, because the
    // outcome would then depend on component order.
    if (found.size() == 1) return invoke(console, *found[0].second, found[0].first, args, what);
    if (found.size() > 1) {
        std::string classes;
        for (auto& [c, h] : found) classes += (classes.empty() ? "" : ", ") + c->classInfo().name;
        return Result::error("handler '" + name + "' is on several components of " + first + " (" + classes +
                             "): name one with " + first + ":Class");
    }
    if (!otherCounts.empty())
        return Result::error("handler '" + name + "' on " + first + " takes " + countsOf(otherCounts) +
                             " arguments, not " + std::to_string(argc));
    return Result::error("unknown handler '" + name + "' on " + first);
}

Result cmdPress(Console& console, const Words& w) {
    if (w.size() != 2) return usage(console, w);
    SceneObject* object = nullptr;
    Component* component = nullptr;
    if (Result r = evaluateObject(w[1], object, component); !r.held()) return r;
    // The path may name the object or any component on it, as evaluateObject gives the owning
    // object either way.
    Ref<Button> button = object->getComponent<Button>();
    if (!button) return Result::error("no Button on " + w[1].text);
    // A missing Button is an error in the line, while an inactive or disabled one is a failure,
    // since the game may enable it in a later frame. The checks come before press so that each
    // refusal has its own reason; press can still decline.
    if (!object->activeInHierarchy()) return Result::failed("button " + w[1].text + " is not active");
    if (!button->interactable) return Result::failed("button " + w[1].text + " is not interactable");
    if (!button->press()) return Result::failed("button " + w[1].text + " did not take the press");
    return Result::ok();
}

// A finger going down on a held button (a pedal) and staying there, or lifting from it.
Result cmdHold(Console& console, const Words& w) {
    // The same function serves both commands, and the name typed decides the direction.
    const bool down = w[0].text == "hold";
    if (w.size() != 2) return usage(console, w);
    SceneObject* object = nullptr;
    Component* component = nullptr;
    if (Result r = evaluateObject(w[1], object, component); !r.held()) return r;
    Ref<HoldButton> button = object->getComponent<HoldButton>();
    if (!button) return Result::error("no HoldButton on " + w[1].text);
    // Only going down needs an active, interactable button. Release skips both checks, so a pedal
    // that was hidden or disabled while held can still be let go.
    if (down) {
        if (!object->activeInHierarchy()) return Result::failed("button " + w[1].text + " is not active");
        if (!button->interactable) return Result::failed("button " + w[1].text + " is not interactable");
        if (!button->pressDown()) return Result::failed("button " + w[1].text + " is already held");
    } else if (!button->release()) {
        return Result::failed("button " + w[1].text + " is not held");
    }
    return Result::ok();
}

// The left side of get and expect: an expression (or a literal), never a secret.
Result readLeft(const ConsoleWord& word, Value& out) {
    if (!word.quoted && ValueParser::isExpression(word.text)) {
        Evaluation ev = ExpressionEvaluator::evaluate(word.text);
        if (!ev.held()) return ev;
        // Refused before the value is copied out, so neither get nor expect has it to print.
        if (ev.secret) return Result::error("cannot read secret field <secret> in " + word.text);
        out = std::move(ev.value);
        return Result::ok();
    }
    // A quoted word comes straight here and is read as a literal even if its text looks like an
    // expression.
    if (ValueParser::parseLiteral(word, out)) return Result::ok();
    return Result::error("not an expression '" + word.text + "'");
}

Result cmdGet(Console& console, const Words& w) {
    if (w.size() != 2) return usage(console, w);
    Value v;
    if (Result r = readLeft(w[1], v); !r.held()) return r;
    console.out() << w[1].text << " = " << ValueFormat::format(v) << '\n';
    return Result::ok();
}

Result cmdSet(Console& console, const Words& w) {
    if (w.size() != 3) return usage(console, w);
    if (w[1].quoted || !ValueParser::isExpression(w[1].text)) return Result::error("cannot set '" + w[1].text + "'");
    // The whole evaluation is kept, not just its value, because assign needs it to know where to
    // write. The target is evaluated before the new value, so a bad target is reported first.
    Evaluation target = ExpressionEvaluator::evaluate(w[1].text);
    if (!target.held()) return target;
    ConsoleOperand value;
    Evaluation ev = ExpressionEvaluator::operand(w[2], value);
    if (!ev.held()) return ev;
    auto assigned = ExpressionEvaluator::assign(target, w[1].text, value);
    return assigned ? Result::ok() : Result::error(assigned.why());
}

Result cmdExpect(Console& console, const Words& w) {
    if (w.size() != 4) return usage(console, w);
    CompareOp op;
    if (w[2].quoted || !ValueCompare::parseOp(w[2].text, op))
        return Result::error("unknown operator '" + w[2].text + "' (one of == != < <= > >=)");
    Value left;
    // The left side is read first because resolve below takes its value along with the right
    // operand.
    if (Result r = readLeft(w[1], left); !r.held()) return r;
    ConsoleOperand rightOp;
    Evaluation ev = ExpressionEvaluator::operand(w[3], rightOp);
    if (!ev.held()) return ev;
    auto right = ValueCompare::resolve(left, rightOp);
    if (!right) return Result::error(right.why());
    auto holds = ValueCompare::compare(left, op, *right);
    // Two levels of outcome: an empty holds means the two values cannot be compared, which is an
    // error; a held false is a comparison that came out wrong, which is a failure.
    if (!holds) return Result::error(holds.why() + " in " + w[1].text);
    if (*holds) return Result::ok();
    return Result::failed(w[1].text + " = " + ValueFormat::format(left) + ", expected " + ValueCompare::opText(op) +
                          " " + ValueFormat::format(*right));
}

// Matches a case-sensitive substring and leaves the window as it is, so several checks can follow
// one run of frames. An empty quoted TEXT matches any line, so it fails only on an empty window.
Result cmdExpectLog(Console& console, const Words& w) {
    if (w.size() != 2) return usage(console, w);
    for (const std::string& line : console.logWindow())
        if (line.find(w[1].text) != std::string::npos) return Result::ok();
    return Result::failed("no line in the log window contains " + ValueFormat::quote(w[1].text));
}

// The reverse of expect-log over the same window; it quotes the first offending line. An empty
// quoted TEXT passes only when nothing was logged.
Result cmdNoLog(Console& console, const Words& w) {
    if (w.size() != 2) return usage(console, w);
    for (const std::string& line : console.logWindow())
        if (line.find(w[1].text) != std::string::npos)
            return Result::failed("a line in the log window contains " + ValueFormat::quote(w[1].text) + ": " +
                                  ValueFormat::quote(line));
    return Result::ok();
}

// Writes a value in the form prefs set takes, with strings quoted. The type passed must be the one
// stored under the key, as it selects the getter.
std::string storedText(Prefs& p, const std::string& key, Prefs::Type type) {
    switch (type) {
        case Prefs::Type::Int: return std::to_string(p.getInt(key));
        case Prefs::Type::Float: return ValueFormat::formatFloat(p.getFloat(key));
        case Prefs::Type::String: return ValueFormat::quote(p.getString(key));
    }
    return {};
}

// Quotes a key only where the lexer needs it or might misread it: a key with a space becomes "my
// key", and an empty one becomes a pair of quotes instead of vanishing from the line.
std::string keyText(const std::string& key) {
    return key.find_first_of(" \t\"\\#") == std::string::npos && !key.empty() ? key : ValueFormat::quote(key);
}

Result cmdPrefs(Console& console, const Words& w) {
    Prefs& p = Prefs::current();
    std::string sub = w.size() > 1 ? w[1].text : "";
    if (sub == "get" && w.size() == 3) {
        std::optional<Prefs::Type> type = p.typeOf(w[2].text);
        // A key that is not stored prints "none" and still counts as success.
        console.out() << keyText(w[2].text) << " = " << (type ? storedText(p, w[2].text, *type) : "none") << '\n';
        return Result::ok();
    }
    if (sub == "set" && w.size() == 5) {
        const std::string& key = w[2].text;
        const std::string& type = w[3].text;
        // The size check comes before anything is stored. Only a string's text counts towards it;
        // for the other types just the key is measured.
        if (std::string why = Prefs::oversized(key, type == "string" ? w[4].text : ""); !why.empty())
            return Result::error("cannot store " + why);
        Value v;
        if (type == "string") {
            p.setString(key, w[4].text);
        } else if (type == "int") {
            // The parser yields 64-bit integers, so the range is checked before the cast:
            // 2147483647 is stored and 2147483648 refused. "2.5" is refused too, because its kind
            // is Float.
            if (w[4].quoted || !ValueParser::parseNumber(w[4].text, v) || v.kind != ValueKind::Int || v.i < INT32_MIN ||
                v.i > INT32_MAX)
                return Result::error("bad value '" + w[4].text + "' for an int");
            p.setInt(key, static_cast<int>(v.i));
        } else if (type == "float") {
            float f = 0;
            // A whole number is fine here, so "3" is stored as the float 3.
            if (!parseFloatWord(w[4], f)) return Result::error("bad value '" + w[4].text + "' for a float");
            p.setFloat(key, f);
        } else {
            return Result::error("unknown type '" + type + "' (int, float or string)");
        }
        return Result::ok();
    }
    if (sub == "del" && w.size() == 3) {
        // Reports success whether or not the key was stored.
        p.deleteKey(w[2].text);
        return Result::ok();
    }
    if (sub == "dump" && w.size() == 2) {
        // Each line is a command that stores the value again.
        for (const Prefs::Entry& e : p.entries())
            console.out() << "prefs set " << keyText(e.key) << ' ' << Prefs::typeName(e.type) << ' '
                          << storedText(p, e.key, e.type) << '\n';
        return Result::ok();
    }
    return usage(console, w);
}

Result cmdSeed(Console& console, const Words& w) {
    std::int64_t n = 0;
    if (w.size() != 2 || !parseCount(w[1], n)) return usage(console, w);
    // parseCount lets no negative number through, so the cast keeps the value as typed.
    Random::seed(static_cast<std::uint64_t>(n));
    return Result::ok();
}

Result cmdClock(Console& console, const Words& w) {
    if (w.size() == 3 && w[1].text == "set") {
        LocalDateTime dt;
        bool hasOffset = false;
        int offset = 0;
        if (!Clock::parseIso(w[2].text, dt, hasOffset, offset))
            return Result::error("bad date and time '" + w[2].text + "' (like 2026-12-23T10:00:00+02:00)");
        // A time written without an offset keeps the clock's present one; with "+02:00" the offset
        // changes along with the time.
        Clock::setLocal(dt, hasOffset ? offset : Clock::utcOffsetMinutes());
        return Result::ok();
    }
    if (w.size() == 3 && w[1].text == "advance") {
        Clock::Millis d{};
        if (!Clock::parseDuration(w[2].text, d))
            return Result::error("bad duration '" + w[2].text + "' (like 90m, 25h, 2d)");
        Clock::advance(d);
        return Result::ok();
    }
    return usage(console, w);
}

Result cmdApp(Console& console, const Words& w) {
    if (w.size() == 2 && (w[1].text == "pause" || w[1].text == "resume")) {
        // Both words make the same engine call: true for pause, false for resume.
        Engine::get().appPause(w[1].text == "pause");
        return Result::ok();
    }
    return usage(console, w);
}

Result cmdInput(Console& console, const Words& w) {
    std::string sub = w.size() > 1 ? w[1].text : "";
    float f[4] = {};
    // Wants exactly n numbers after the two leading words, so touch with 4 needs 6 words in all.
    // It fills f from the front and n must not exceed the array's 4 places. A wrong count or a bad
    // number ends in the usage message, with no input set.
    auto numbers = [&](std::size_t n) {
        if (w.size() != n + 2) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!parseFloatWord(w[i + 2], f[i])) return false;
        return true;
    };
    if (sub == "tilt" && numbers(3)) {
        Input::setTilt({f[0], f[1], f[2]});
        return Result::ok();
    }
    if (sub == "key" && w.size() == 3) {
        Input::pressKey(w[2].text);
        return Result::ok();
    }
    if (sub == "touch" && numbers(4)) {
        Input::addTouch(f[0], f[1], f[2], f[3]);
        return Result::ok();
    }
    if (sub == "clear" && w.size() == 2) {
        Input::clear();
        return Result::ok();
    }
    return usage(console, w);
}
}  // namespace

// Each entry pairs the usage text, which usageError also prints, with the function, so a change to
// a command's words has to be made in both.
void ConsoleCommands::addBuiltins(Console& c) {
    c.addCommand("load", {"load SCENE", "load a scene by name, build index or file path, then run one frame of it"},
                 cmdLoad);
    c.addCommand("restart",
                 {"restart",
                  "start the app again (objects, statics, time, input, ads); the store, clock and random "
                  "state stay"},
                 cmdRestart);
    c.addCommand("frames", {"frames N", "run N frames of 1/60 s (at most " + std::to_string(Console::kMaxFrames) + ")"},
                 cmdFrames);
    // The limit is computed from kMaxFrames, so the help agrees with what cmdWait refuses: 216000
    // / 60 = 3600 seconds.
    c.addCommand("wait",
                 {"wait SECONDS", "run ceil(SECONDS x 60) frames, SECONDS a plain decimal like 4.05 (at most " +
                                      std::to_string(Console::kMaxFrames / 60) + ")"},
                 cmdWait);
    c.addCommand("call",
                 {"call TARGET HANDLER [ARGS...] | call Class::Operation [ARGS...]",
                  "call a registered handler or static operation; a result prints as = VALUE"},
                 cmdCall);
    c.addCommand("press", {"press PATH", "click the button on that object"}, cmdPress);
    c.addCommand("hold", {"hold PATH", "put a finger down on a held button (a pedal) and keep it there"}, cmdHold);
    c.addCommand("release", {"release PATH", "lift the finger from a held button"}, cmdHold);
    c.addCommand("get", {"get EXPR", "print EXPR = VALUE"}, cmdGet);
    c.addCommand("set", {"set EXPR VALUE", "write a field, a static or time.scale"}, cmdSet);
    c.addCommand("expect",
                 {"expect EXPR OP VALUE",
                  "check EXPR against VALUE with OP (== != < <= > >=); quote VALUE to keep "
                  "its spaces"},
                 cmdExpect);
    c.addCommand("expect-log",
                 {"expect-log TEXT", "check that a line of the log window contains TEXT (quote it to keep its spaces)"},
                 cmdExpectLog);
    c.addCommand("no-log",
                 {"no-log TEXT", "check that no line of the log window contains TEXT (quote it to keep its spaces)"},
                 cmdNoLog);
    c.addCommand("prefs",
                 {"prefs get KEY | prefs set KEY int|float|string VALUE | prefs del KEY | prefs dump",
                  "read, write, delete or list the preferences store"},
                 cmdPrefs);
    c.addCommand("seed", {"seed N", "reseed the random generator (N a whole number)"}, cmdSeed);
    c.addCommand("clock",
                 {"clock set ISO-8601 | clock advance DURATION",
                  "set the device clock (2026-12-23T10:00:00+02:00) or move it (90m, 25h, 2d)"},
                 cmdClock);
    c.addCommand("app", {"app pause | app resume", "send the app to the background or bring it back"}, cmdApp);
    c.addCommand("input",
                 {"input tilt X Y Z | input key NAME | input touch X Y DX DY | input clear",
                  "feed device input: the accelerometer, a key, a touch, or none at all"},
                 cmdInput);
}
