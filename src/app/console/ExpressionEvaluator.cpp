/*
 * Reads an expression into a value, and writes a new value to the place where an expression ended.
 * A Walker takes the head of the text (a path, a single component, a tag, a built-in name, a pref
 * or a static field), then applies the ':', '.' and '[' steps one by one, each replacing the value
 * and place held in the Evaluation. evaluate() returns that Evaluation, operand() uses it to read
 * a command's argument, and assign() converts an operand to the type of the recorded place and
 * stores it there. So assign() needs an evaluation that held, made from the same expression.
 */
#include "app/console/ExpressionEvaluator.h"

#include <fmt/format.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

namespace {
bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Walks one expression left to right, holding the value reached so far.
class Walker {
public:
    // Results go straight into the caller's Evaluation, which must outlive the walker; expr_ is
    // only a view, so its text must too.
    Walker(std::string_view expr, Evaluation& ev) : expr_(expr), ev_(ev) {}

    // For /Menu/#2.position.y, head() takes /Menu/#2 and stops at the first '.', then two field
    // steps read position and y. The loop ends at the end of the text or as soon as a step no
    // longer holds.
    void run() {
        if (!head()) return;
        while (ev_.held() && pos_ < expr_.size()) {
            char c = expr_[pos_];
            if (c == ':')
                componentStep();
            else if (c == '.')
                fieldStep();
            else if (c == '[')
                indexStep();
            else
                error("unexpected '" + std::string(1, c) + "'");
        }
    }

private:
    // May return an empty view, without moving, when no identifier character is next; callers then
    // report an empty or unknown name.
    std::string_view ident() {
        std::size_t start = pos_;
        while (pos_ < expr_.size() && isIdentChar(expr_[pos_])) ++pos_;
        return expr_.substr(start, pos_ - start);
    }
    // Leaves pos_ on the stop character itself, or at the end of the text when none is found,
    // which is how indexStep() notices a missing ']'.
    std::string_view until(std::string_view stops) {
        std::size_t start = pos_;
        while (pos_ < expr_.size() && stops.find(expr_[pos_]) == std::string_view::npos) ++pos_;
        return expr_.substr(start, pos_ - start);
    }
    // Each step returns whether the walk goes on: error() and fail() stop it, set() keeps going.
    bool error(const std::string& what) {
        // The value reached before the bad step stays in ev_, so a caller must check held() before
        // using it.
        ev_.outcome = ConsoleResult::Outcome::Error;
        ev_.message = what + " in " + std::string(expr_);
        return false;
    }
    bool fail(const std::string& what) {
        ev_.outcome = ConsoleResult::Outcome::Failed;
        ev_.message = what + " in " + std::string(expr_);
        return false;
    }
    // A call without a place clears the one from the step before, so only the last step decides
    // whether the whole expression can be assigned to.
    bool set(Value v, Evaluation::Place place = {}) {
        ev_.value = std::move(v);
        ev_.place = std::move(place);
        return true;
    }
    // None comes in three forms: the kind itself, and an object or component value whose reference
    // is empty.
    bool isNone() const {
        const Value& v = ev_.value;
        return v.kind == ValueKind::None || (v.kind == ValueKind::Object && !v.object) ||
               (v.kind == ValueKind::Component && !v.component);
    }
    // A step through nothing fails the expectation; it is the game's state, not the script's.
    bool guardNone(std::string_view step) {
        if (!isNone()) return true;
        return fail("step '" + std::string(step) + "' through none");
    }

    bool head() {
        if (expr_.empty()) return error("empty expression");
        if (expr_[0] == '@') return single();
        if (expr_[0] == '/') return path();
        // The word before the first dot picks the built-in groups, so these need the dot: a bare
        // "time" falls through to the class check below and ends as an error.
        std::size_t dot = expr_.find('.');
        std::string_view word = expr_.substr(0, dot);
        if (dot != std::string_view::npos) {
            // The comma moves pos_ past the dot before the handler runs, because the handler reads
            // from pos_.
            if (word == "tagged") return pos_ = dot + 1, tagged();
            if (word == "scene" || word == "time" || word == "clock") return pos_ = dot + 1, builtin(word);
            if (word == "prefs") return pos_ = dot + 1, prefs();
        }
        std::string_view cls = ident();
        // Only Class::name is left at this point; a word without "::" is not an expression.
        if (!cls.empty() && expr_.substr(pos_, 2) == "::") {
            pos_ += 2;
            return staticField(cls);
        }
        return error("not an expression '" + std::string(expr_) + "'");
    }

    bool single() {
        ++pos_;
        std::string_view name = ident();
        const ClassInfo* cls = Reflect::find(name);
        if (!cls) return error("unknown class '" + std::string(name) + "'");
        set(Value::ofComponent(Engine::get().findSingle(*cls, true)));
        return true;
    }

    bool path() {
        SceneObject* at = nullptr;
        std::string walked;
        // Each round takes one '/' and its segment. In /Menu/#2 the first round looks for the root
        // Menu, and the second takes child 2, the third child, as indices count from 0.
        while (pos_ < expr_.size() && expr_[pos_] == '/') {
            ++pos_;
            // A name stops at any of these characters, so an object whose name contains one can be
            // reached only by its index.
            std::string_view seg = until("/.:[");
            if (seg.empty()) return error("empty name in path");
            SceneObject* next = nullptr;
            if (seg[0] == '#') {
                std::size_t index = 0;
                // The digits after '#' must all parse; a name that merely begins with '#' is
                // therefore an error, not a name lookup.
                if (!parseIndex(seg.substr(1), index)) return error("bad child index '" + std::string(seg) + "'");
                if (!at)
                    next = Engine::get().rootAt(index);
                else if (index < at->childCount())
                    next = at->child(index);
                // An object on its way out counts as missing. The next sibling does not take its
                // place, so the index keeps its meaning.
                if (next && (next->isDestroyed() || next->pendingDestroy())) next = nullptr;
            } else if (!at) {
                next = Engine::get().findRoot(seg);
            } else {
                // The first live child of that name wins; later ones with the same name need the
                // '#' form.
                for (const auto& ch : at->children())
                    if (!ch->isDestroyed() && !ch->pendingDestroy() && ch->name == seg) {
                        next = ch.get();
                        break;
                    }
            }
            walked += '/';
            walked += seg;
            // A path that leads nowhere is an error, unlike a step through none, which is a
            // failure. The message shows the path up to and including the segment that was not
            // found.
            if (!next) return error(fmt::format("unknown path '{}'", walked));
            at = next;
        }
        set(Value::of(Ref<SceneObject>(at)));
        return true;
    }

    static bool parseIndex(std::string_view digits, std::size_t& out) {
        // Nine digits at most, so the largest result is 999999999 and the sum below cannot
        // overflow.
        if (digits.empty() || digits.size() > 9) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    }

    bool tagged() {
        // A ':' is part of the tag here, but a '.' or '[' ends it, as in tagged.Player[0].name.
        std::string_view tag = until(".[");
        if (tag.empty()) return error("no tag after 'tagged.'");
        // No match gives an empty list, not an error, so .size can be asked and answers 0.
        std::vector<Value> items;
        for (const Ref<SceneObject>& o : Engine::get().findWithTag(tag)) items.push_back(Value::of(o));
        set(Value::ofList(std::move(items)));
        return true;
    }

    bool builtin(std::string_view group) {
        std::string_view name = ident();
        // Of these names only time.scale records a place, so it is the only one assign() accepts.
        std::string full = std::string(group) + "." + std::string(name);
        if (full == "scene.name")
            set(Value::of(Engine::get().sceneName()));
        else if (full == "scene.index")
            set(Value::of(Engine::get().sceneIndex()));
        else if (full == "time.scale")
            set(Value::of(Time::timeScale()), {Evaluation::Place::Kind::TimeScale, nullptr, nullptr, {}, 0});
        else if (full == "time.held")
            set(Value::of(Time::held()));
        else if (full == "time.game")
            set(Value::of(static_cast<float>(Time::gameTime())));
        else if (full == "time.frame")
            set(Value::ofInt(Time::frameCount()));
        else if (full == "clock.now")
            set(Value::of(Clock::formatIso(Clock::localNow())));
        else if (full == "clock.offset")
            set(Value::of(Clock::utcOffsetMinutes()));
        else
            return error("unknown name '" + full + "'");
        return true;
    }

    bool prefs() {
        // The key is all the remaining text, dots and brackets included, so no step can follow a
        // pref. A key that is not stored reads as none.
        std::string key(expr_.substr(pos_));
        pos_ = expr_.size();
        if (key.empty()) return error("no key after 'prefs.'");
        Prefs& p = Prefs::current();
        std::optional<Prefs::Type> type = p.typeOf(key);
        if (!type)
            set(Value::none());
        else if (*type == Prefs::Type::Int)
            set(Value::of(p.getInt(key)));
        else if (*type == Prefs::Type::Float)
            set(Value::of(p.getFloat(key)));
        else
            set(Value::of(p.getString(key)));
        return true;
    }

    bool staticField(std::string_view clsName) {
        const ClassInfo* cls = Reflect::find(clsName);
        if (!cls) return error("unknown class '" + std::string(clsName) + "'");
        std::string_view name = ident();
        const FieldInfo* f = cls->findStaticField(name);
        if (!f) {
            // The name exists but is an operation, so the message says how to call it instead of
            // calling it unknown.
            if (cls->findStaticOp(name, -1))
                return error("'" + std::string(name) + "' is an operation: use call " + std::string(clsName) +
                             "::" + std::string(name));
            return error("unknown static '" + std::string(name) + "' of " + cls->name);
        }
        // A static field has no owner, hence the null, which travels in the place to the field's
        // get and set.
        return takeField(nullptr, *f);
    }

    bool takeField(Object* owner, const FieldInfo& f) {
        Evaluation::Place place{Evaluation::Place::Kind::Field, owner, &f, {}, 0};
        // The secret value is never fetched: the expression holds with none as its value and the
        // flag set. The place is still recorded, so assign() can name the field when it refuses.
        if (f.secret) {
            ev_.secret = true;
            return set(Value::none(), place);
        }
        return set(f.get(owner), place);
    }

    bool componentStep() {
        ++pos_;
        std::string_view name = ident();
        std::string step = fmt::format(":{}", name);
        const ClassInfo* cls = Reflect::find(name);
        if (!cls) return error("unknown class '" + std::string(name) + "'");
        const Value& v = ev_.value;
        // None is let past this check so that guardNone() reports it as a failed expectation;
        // other kinds, such as a number, are an error in the line.
        if (v.kind != ValueKind::Object && v.kind != ValueKind::Component && v.kind != ValueKind::None)
            return error("'" + step + "' on a " + valueKindName(v.kind));
        if (!guardNone(step)) return false;
        // On a component, ':' looks among its siblings: the search starts again from the object it
        // belongs to.
        SceneObject* o = v.kind == ValueKind::Object ? v.object.get() : &v.component->object();
        Ref<Component> found;
        // isA() also accepts derived classes, and the first live match in component order is
        // taken. Without a match the reference stays empty and the expression still holds; only a
        // further step through it fails.
        for (const auto& c : o->components())
            if (!c->isDestroyed() && c->classInfo().isA(*cls)) {
                found = Ref<Component>(c.get());
                break;
            }
        return set(Value::ofComponent(found));
    }

    bool indexStep() {
        ++pos_;
        std::string_view digits = until("]");
        if (pos_ >= expr_.size()) return error("missing ']'");
        ++pos_;
        std::string step = fmt::format("[{}]", digits);
        std::size_t index = 0;
        if (!parseIndex(digits, index)) return error("bad index '" + step + "'");
        if (ev_.value.kind != ValueKind::List) {
            if (isNone()) return fail("step '" + step + "' through none");
            return error("'" + step + "' on a " + valueKindName(ev_.value.kind));
        }
        // A list's length is the game's state, so this is a failure, while malformed digits above
        // are an error. In a list of 3, [2] is the last item and [3] fails.
        if (index >= ev_.value.list.size())
            return fail("step '" + step + "' past the end of a list of " + std::to_string(ev_.value.list.size()));
        Evaluation::Place place;
        // Only an item of a list held directly by a field can be assigned. A second index finds
        // the place already ListItem, records none, and so is read-only.
        if (ev_.place.kind == Evaluation::Place::Kind::Field) {
            place = ev_.place;
            place.kind = Evaluation::Place::Kind::ListItem;
            place.index = index;
        }
        Value item = ev_.value.list[index];
        return set(std::move(item), place);
    }

    bool fieldStep() {
        ++pos_;
        std::string_view name = ident();
        std::string step = fmt::format(".{}", name);
        if (name.empty()) return error("no name after '.'");
        // Without this check the none standing in for the secret would be reported as a missing
        // value.
        if (ev_.secret) return error("cannot step into secret field");
        Value v = ev_.value;
        switch (v.kind) {
            case ValueKind::None: return guardNone(step);
            case ValueKind::List:
                if (name == "size") return set(Value::of(static_cast<int>(v.list.size())));
                return error("unknown field '" + std::string(name) + "' of a list");
            case ValueKind::Record: {
                // A record keeps its field values in v.list, in the order its recordInfo gives;
                // the index is checked against both. No place is passed on, so a record's field
                // can be read but not set alone.
                int index = v.recordInfo ? v.recordInfo->indexOf(name) : -1;
                if (index < 0 || static_cast<std::size_t>(index) >= v.list.size())
                    return error("unknown field '" + std::string(name) + "' of " +
                                 (v.recordInfo ? v.recordInfo->name : std::string("a record")));
                Value item = v.list[index];
                return set(std::move(item));
            }
            case ValueKind::String:
                if (name == "size") return set(Value::of(static_cast<int>(v.s.size())));
                break;
            case ValueKind::Vec3:
                if (name == "x") return set(Value::of(v.vec.x));
                if (name == "y") return set(Value::of(v.vec.y));
                if (name == "z") return set(Value::of(v.vec.z));
                break;
            // The names x, y and z give the Euler angles, not the quaternion's own components.
            case ValueKind::Quat: {
                Vec3 e = v.quat.eulerAngles();
                if (name == "x") return set(Value::of(e.x));
                if (name == "y") return set(Value::of(e.y));
                if (name == "z") return set(Value::of(e.z));
                break;
            }
            case ValueKind::Colour:
                if (name == "r") return set(Value::of(v.colour.r));
                if (name == "g") return set(Value::of(v.colour.g));
                if (name == "b") return set(Value::of(v.colour.b));
                if (name == "a") return set(Value::of(v.colour.a));
                break;
            case ValueKind::Object:
                if (!guardNone(step)) return false;
                if (objectProperty(*v.object, name)) return true;
                return error("unknown field '" + std::string(name) + "'");
            case ValueKind::Component: {
                if (!guardNone(step)) return false;
                Component& c = *v.component;
                // Declared fields come first, so a component field called "name" or "enabled"
                // hides the built-in meaning of that word.
                if (const FieldInfo* f = c.classInfo().findField(name)) return takeField(&c, *f);
                if (name == "enabled" && c.isBehaviour())
                    return set(Value::of(static_cast<Behaviour&>(c).enabled()),
                               {Evaluation::Place::Kind::BehaviourEnabled, &c, nullptr, {}, 0});
                // A component also answers for its object (@TimeManage.active).
                if (objectProperty(c.object(), name)) return true;
                return error("unknown field '" + std::string(name) + "'");
            }
            default: break;
        }
        return error("unknown field '" + std::string(name) + "' of a " + valueKindName(v.kind));
    }

    // Returns false without an error for a name it does not know, leaving the message to the
    // caller. activeInHierarchy and childCount pass no place, which makes them read-only.
    bool objectProperty(SceneObject& o, std::string_view name) {
        Evaluation::Place place{Evaluation::Place::Kind::ObjectProperty, &o, nullptr, std::string(name), 0};
        if (name == "name")
            set(Value::of(o.name), place);
        else if (name == "tag")
            set(Value::of(o.tag), place);
        else if (name == "layer")
            set(Value::of(o.layer), place);
        else if (name == "active")
            set(Value::of(o.activeSelf()), place);
        else if (name == "activeInHierarchy")
            set(Value::of(o.activeInHierarchy()));
        else if (name == "position")
            set(Value::of(o.position()), place);
        else if (name == "localPosition")
            set(Value::of(o.localPosition()), place);
        else if (name == "rotation")
            set(Value::of(o.rotation()), place);
        else if (name == "localRotation")
            set(Value::of(o.localRotation()), place);
        else if (name == "localScale")
            set(Value::of(o.localScale()), place);
        else if (name == "parent")
            set(Value::of(Ref<SceneObject>(o.parent())), place);
        else if (name == "childCount")
            set(Value::of(static_cast<int>(o.childCount())));
        else
            return false;
        return true;
    }

    std::string_view expr_;
    Evaluation& ev_;
    std::size_t pos_ = 0;
};

// The type a new value is converted to before setProperty() reads it. A property that can be set
// needs its name here, in setProperty() and with a place in objectProperty().
const TypeDesc* propertyType(std::string_view name) {
    if (name == "name" || name == "tag") return ValueTraits<std::string>::type();
    if (name == "layer") return ValueTraits<int>::type();
    if (name == "active") return ValueTraits<bool>::type();
    if (name == "position" || name == "localPosition" || name == "localScale") return ValueTraits<Vec3>::type();
    if (name == "rotation" || name == "localRotation") return ValueTraits<Quat>::type();
    if (name == "parent") return ValueTraits<Ref<SceneObject>>::type();
    return nullptr;
}

// Reads the one member of v that matches the type from propertyType(), so v must already have been
// converted to it.
Result<> setProperty(SceneObject& o, std::string_view name, const Value& v) {
    if (name == "name")
        o.name = v.s;
    else if (name == "tag")
        o.tag = v.s;
    else if (name == "layer") {
        // Checked on v.i before the cast to int: 31 is accepted, 32 and -1 are refused.
        if (v.i < 0 || v.i > 31) return Failure("a layer is 0 to 31");
        o.layer = static_cast<int>(v.i);
    } else if (name == "active")
        o.setActive(v.b);
    else if (name == "position")
        o.setPosition(v.vec);
    else if (name == "localPosition")
        o.setLocalPosition(v.vec);
    else if (name == "localScale")
        o.setLocalScale(v.vec);
    else if (name == "rotation")
        o.setRotation(v.quat);
    else if (name == "localRotation")
        o.setLocalRotation(v.quat);
    else if (name == "parent") {
        SceneObject* p = v.object.get();
        // Hanging an object under itself or its own descendant would close a loop in the tree. A
        // null parent passes this check.
        if (p && (p == &o || p->isDescendantOf(o))) return Failure("an object cannot be its own ancestor");
        o.setParent(p, true);
    }
    // A name that matches no branch also ends here as a success with nothing changed, so assign()
    // asks propertyType() first.
    return {};
}
}  // namespace

Evaluation ExpressionEvaluator::evaluate(std::string_view expression) {
    Evaluation ev;
    Walker(expression, ev).run();
    return ev;
}

// Tries the word as a literal, then as an expression, and otherwise hands it back as a bare word.
// Only a failed expression gives a result that does not hold.
Evaluation ExpressionEvaluator::operand(const ConsoleWord& word, ConsoleOperand& out) {
    out = {};
    out.word = word.text;
    Value literal;
    if (ValueParser::parseLiteral(word, literal)) {
        out.value = std::move(literal);
        return {};
    }
    if (ValueParser::isExpression(word.text)) {
        Evaluation ev = evaluate(word.text);
        // evaluate() lets a secret field hold with none as its value; as an operand that would
        // pass for a real none, so it becomes an error here.
        if (ev.held() && ev.secret) {
            ev.outcome = ConsoleResult::Outcome::Error;
            ev.message = "cannot read secret field <secret> in " + word.text;
        }
        if (ev.held()) out.value = ev.value;
        return ev;
    }
    out.bareWord = true;
    out.word = word.text;
    return {};
}

// A target that cannot be written returns its own message at once. Trouble with the new value goes
// into `written`, and the end wraps it as "bad value" with the word and the expression. The place
// refers to its owner by plain pointer, so assign before anything can destroy that object.
Result<> ExpressionEvaluator::assign(const Evaluation& target, std::string_view expression,
                                     const ConsoleOperand& value) {
    using Kind = Evaluation::Place::Kind;
    const Evaluation::Place& p = target.place;
    std::string where = " in " + std::string(expression);
    Result<> written;
    switch (p.kind) {
        case Kind::Field: {
            if (p.field->secret) return Failure("cannot set secret field '" + p.field->name + "'" + where);
            Result<Value> v = ValueParser::toType(value, *p.field->type);
            written = v ? p.field->set(p.owner, *v) : v.failure();
            break;
        }
        case Kind::ListItem: {
            if (p.field->secret) return Failure("cannot set secret field '" + p.field->name + "'" + where);
            // An item is written by fetching the whole list, replacing one entry and storing the
            // list back through the field.
            Value list = p.field->get(p.owner);
            // The list is fetched anew and may be shorter than when the expression was evaluated,
            // so the index is checked again.
            if (p.index >= list.list.size()) return Failure("index past the end" + where);
            Result<Value> v = ValueParser::toType(value, *p.field->type->element);
            if (!v) {
                written = v.failure();
                break;
            }
            list.list[p.index] = std::move(*v);
            written = p.field->set(p.owner, list);
            break;
        }
        // The range test is a negated "within 0 and the maximum", so a NaN, which fails both
        // comparisons, is refused too.
        case Kind::TimeScale: {
            Result<Value> v = ValueParser::toType(value, *ValueTraits<float>::type());
            if (!v)
                written = v.failure();
            else if (!(v->f >= 0 && v->f <= Time::kMaxTimeScale))
                written = Failure(fmt::format("a time scale is from 0 to {}, not {}", Time::kMaxTimeScale, v->f));
            else
                Time::setTimeScale(v->f);
            break;
        }
        // The walker records this place only after isBehaviour(), which is what makes the downcast
        // valid.
        case Kind::BehaviourEnabled: {
            Result<Value> v = ValueParser::toType(value, *ValueTraits<bool>::type());
            if (v)
                static_cast<Behaviour*>(p.owner)->setEnabled(v->b);
            else
                written = v.failure();
            break;
        }
        case Kind::ObjectProperty: {
            // The place carries only the property's name, so its type is looked up here and null
            // means it cannot be set.
            const TypeDesc* type = propertyType(p.property);
            if (!type) return Failure("'" + p.property + "' cannot be set" + where);
            Result<Value> v = ValueParser::toType(value, *type);
            written = v ? setProperty(*static_cast<SceneObject*>(p.owner), p.property, *v) : v.failure();
            break;
        }
        // Reached by values computed on the way, such as /Menu.position.x or a list's size: set
        // the whole position instead.
        case Kind::None: return Failure("cannot set '" + std::string(expression) + "'");
    }
    if (!written) return Failure("bad value '" + value.word + "': " + written.why() + where);
    return {};
}
