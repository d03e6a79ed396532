/*
 * Decides whether two console values satisfy a comparison operator. parseOp reads the operator,
 * resolve gives the right-hand operand a meaning beside the left one, and compare tries pairs of
 * kinds in turn, taking the first branch that fits. Numbers, vectors and colours end in
 * applyNumber, which chooses between exact and tolerant comparison, while rotations are compared
 * by angle and references by address. A pair with no rule, or an ordering asked of a kind without
 * one, comes back as a Failure rather than false.
 */
#include "app/console/ValueCompare.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"

namespace {
constexpr double kRelativeTolerance = 1e-4;
constexpr double kRotationToleranceDegrees = 0.01;

bool ordered(CompareOp op) { return op != CompareOp::Equal && op != CompareOp::NotEqual; }

bool applyExact(double a, CompareOp op, double b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Less: return a < b;
        case CompareOp::LessEqual: return a <= b;
        case CompareOp::Greater: return a > b;
        case CompareOp::GreaterEqual: return a >= b;
    }
    return false;
}

// One number against another: floats are equal when near, integers only when the same.
bool applyNumber(double a, CompareOp op, double b, bool anyFloat) {
    // Orderings skip the tolerance, so 1.00005 > 1 and 1.00005 == 1 both hold when a float is
    // involved.
    if (!anyFloat || ordered(op)) return applyExact(a, op, b);
    bool eq = ValueCompare::nearlyEqual(a, b);
    return op == CompareOp::Equal ? eq : !eq;
}

// Component-wise: equality needs every component equal, an ordering needs it of every component.
template <std::size_t N>
bool applyComponents(const float (&a)[N], CompareOp op, const float (&b)[N]) {
    // Passing NotEqual on to each component would demand that all of them differ; negating Equal
    // makes (1,2,3) != (1,2,4) true on the last one alone.
    if (op == CompareOp::NotEqual) return !applyComponents(a, CompareOp::Equal, b);
    // An ordering is partial here: (1,5,0) < (2,3,0) fails on the second component and (1,5,0) >=
    // (2,3,0) on the first, so a false < does not imply >=.
    for (std::size_t i = 0; i < N; ++i)
        if (!applyNumber(a[i], op, b[i], true)) return false;
    return true;
}

// The angle between two rotations, worked in doubles: in floats acos near 1 is too coarse to
// tell 0.01 degree apart.
double angleBetween(const Quat& a, const Quat& b) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w, bx = b.x, by = b.y, bz = b.z, bw = b.w;
    // r = conj(a) * b
    double rw = aw * bw + ax * bx + ay * by + az * bz;
    double rx = aw * bx - ax * bw - ay * bz + az * by;
    double ry = aw * by + ax * bz - ay * bw - az * bx;
    double rz = aw * bz - ax * by + ay * bx - az * bw;
    double v = std::sqrt(rx * rx + ry * ry + rz * rz);
    // q and -q are the same rotation, so the sign of rw is dropped and the angle stays within 0 to
    // 180. atan2 gives half the angle: for a quarter turn v and rw are both about 0.7071, giving
    // 45 degrees, doubled to 90.
    return 2.0 * Maths::atan2(v, std::fabs(rw)) * 180.0 / 3.14159265358979323846;
}

// Null for none and for a handle whose get() gives null, so such a reference equals none.
const void* referent(const Value& v) {
    if (v.kind == ValueKind::Object) return v.object.get();
    if (v.kind == ValueKind::Component) {
        return v.component.get();
    }
    return nullptr;
}

bool isReference(const Value& v) {
    return v.kind == ValueKind::Object || v.kind == ValueKind::Component || v.kind == ValueKind::None;
}

Failure cannot(const Value& a, CompareOp op, const Value& b) {
    return Failure(std::string("cannot compare a ") + valueKindName(a.kind) + " with a " + valueKindName(b.kind) +
                   " by " + ValueCompare::opText(op));
}
}  // namespace

bool ValueCompare::nearlyEqual(double a, double b) {
    // The floor of 1 makes the tolerance absolute for small values: 0 and 0.00005 are equal. At
    // 1000 it grows to about 0.1, so 1000.05 equals 1000 and 1000.2 does not.
    double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= kRelativeTolerance * scale;
}

bool ValueCompare::parseOp(std::string_view t, CompareOp& op) {
    if (t == "==")
        op = CompareOp::Equal;
    else if (t == "!=")
        op = CompareOp::NotEqual;
    else if (t == "<")
        op = CompareOp::Less;
    else if (t == "<=")
        op = CompareOp::LessEqual;
    else if (t == ">")
        op = CompareOp::Greater;
    else if (t == ">=")
        op = CompareOp::GreaterEqual;
    else
        return false;
    return true;
}

const char* ValueCompare::opText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
    }
    return "==";
}

Result<Value> ValueCompare::resolve(const Value& left, const ConsoleOperand& right) {
    if (!right.bareWord) {
        Value out = right.value;
        bool tupleLeft = left.kind == ValueKind::Vec3 || left.kind == ValueKind::Colour || left.kind == ValueKind::Quat;
        if (tupleLeft && out.kind == ValueKind::String) {
            Value parsed;
            // A string that does not parse as a tuple is kept, and compare then refuses it beside
            // the vector, colour or rotation.
            if (ValueParser::parseTuple(out.s, parsed)) out = parsed;
        }
        return out;
    }
    if (left.kind == ValueKind::String) return Value::of(right.word);
    if (left.kind == ValueKind::Enum && left.enumInfo) {
        int n = 0;
        if (!left.enumInfo->valueOf(right.word, n))
            return Failure("no value '" + right.word + "' in " + left.enumInfo->name);
        return Value::ofEnum(left.enumInfo, n);
    }
    return Failure("'" + right.word + "' is not a value (quote it for a string)");
}

Result<bool> ValueCompare::compare(const Value& a, CompareOp op, const Value& b) {
    // Enum names against an enum: by the value the name stands for.
    if (a.kind == ValueKind::Enum && b.kind == ValueKind::String) {
        int n = 0;
        if (!a.enumInfo || !a.enumInfo->valueOf(b.s, n))
            return Failure("no value '" + b.s + "' in " + (a.enumInfo ? a.enumInfo->name : std::string("enum")));
        return compare(a, op, Value::ofEnum(a.enumInfo, n));
    }
    if (b.kind == ValueKind::Enum && a.kind == ValueKind::String) {
        int n = 0;
        if (!b.enumInfo || !b.enumInfo->valueOf(a.s, n))
            return Failure("no value '" + a.s + "' in " + (b.enumInfo ? b.enumInfo->name : std::string("enum")));
        // The sides keep their order, since swapping them would turn < into >.
        return compare(Value::ofEnum(b.enumInfo, n), op, b);
    }
    if (a.isNumber() && b.isNumber()) {
        bool anyFloat = a.kind == ValueKind::Float || b.kind == ValueKind::Float;
        return applyNumber(a.number(), op, b.number(), anyFloat);
    }
    if (a.kind == ValueKind::Bool && b.kind == ValueKind::Bool) {
        if (ordered(op)) return cannot(a, op, b);
        // With orderings gone, op is == or !=, and comparing the two truths flips the answer for
        // !=: true != false becomes false == false, which is true.
        return (a.b == b.b) == (op == CompareOp::Equal);
    }
    if (a.kind == ValueKind::String && b.kind == ValueKind::String) return applyExact(a.s.compare(b.s), op, 0);
    if (a.kind == ValueKind::Vec3 && b.kind == ValueKind::Vec3) {
        const float x[3] = {a.vec.x, a.vec.y, a.vec.z};
        const float y[3] = {b.vec.x, b.vec.y, b.vec.z};
        return applyComponents(x, op, y);
    }
    if (a.kind == ValueKind::Colour && b.kind == ValueKind::Colour) {
        const float x[4] = {a.colour.r, a.colour.g, a.colour.b, a.colour.a};
        const float y[4] = {b.colour.r, b.colour.g, b.colour.b, b.colour.a};
        return applyComponents(x, op, y);
    }
    bool rotA = a.kind == ValueKind::Quat, rotB = b.kind == ValueKind::Quat;
    if ((rotA && (rotB || b.kind == ValueKind::Vec3)) || (rotB && a.kind == ValueKind::Vec3)) {
        if (ordered(op)) return cannot(a, op, b);
        // A vector beside a rotation is taken as Euler angles, and comparing the angle rather than
        // the numbers lets 350 degrees equal -10 about the same axis.
        Quat qa = rotA ? a.quat : Quat::euler(a.vec);
        Quat qb = rotB ? b.quat : Quat::euler(b.vec);
        bool eq = angleBetween(qa, qb) <= kRotationToleranceDegrees;
        return op == CompareOp::Equal ? eq : !eq;
    }
    if (isReference(a) && isReference(b)) {
        if (ordered(op)) return cannot(a, op, b);
        const void* x = referent(a);
        const void* y = referent(b);
        // An object and a component are the same thing when the component sits on that object.
        if (a.kind == ValueKind::Object && b.kind == ValueKind::Component && b.component) y = &b.component->object();
        if (b.kind == ValueKind::Object && a.kind == ValueKind::Component && a.component) x = &a.component->object();
        return (x == y) == (op == CompareOp::Equal);
    }
    if (a.kind == ValueKind::List && b.kind == ValueKind::List) {
        if (ordered(op)) return cannot(a, op, b);
        bool eq = a.list.size() == b.list.size();
        // Items are tested with == whatever op is, and the loop ends at the first mismatch, so op
        // is applied once, to the list as a whole. [1,2] equals [1.00005,2], as a float item
        // brings the tolerance with it.
        for (std::size_t i = 0; eq && i < a.list.size(); ++i) {
            // Items that cannot be compared are not equal.
            Result<bool> same = compare(a.list[i], CompareOp::Equal, b.list[i]);
            eq = same && *same;
        }
        return eq == (op == CompareOp::Equal);
    }
    // A missing value (an absent stored key) is simply not equal to a present one.
    if (a.kind == ValueKind::None || b.kind == ValueKind::None) {
        // Two none values were matched as references above, so exactly one side is missing here.
        if (ordered(op)) return cannot(a, op, b);
        return op == CompareOp::NotEqual;
    }
    return cannot(a, op, b);
}
