/*
 * Turns console text into typed values in two stages. parseLiteral reads a word without knowing
 * its purpose, and toType later fits the operand to the wanted type, which is also where a bare
 * word gets its meaning. Tuples are read through parseNumber, so their parts take the same forms
 * as single numbers. Nothing is kept between calls, and the readers that return a bool write their
 * output only on success.
 */
#include "app/console/ValueParser.h"

#include <charconv>
#include <vector>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isIdentChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; }

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

bool ValueParser::parseNumber(std::string_view text, Value& out) {
    if (text.empty()) return false;
    std::string_view body = text;
    if (body.front() == '-' || body.front() == '+') body.remove_prefix(1);
    // from_chars would accept "inf" and "nan", and "-5" once the plus of "+-5" is gone; asking for
    // a digit or a dot here refuses them.
    if (body.empty() || !(isDigit(body.front()) || body.front() == '.')) return false;
    bool isFloat = body.find_first_of(".eE") != std::string_view::npos;
    // from_chars takes no leading '+'.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    const char* end = digits.data() + digits.size();
    if (!isFloat) {
        std::int64_t v = 0;
        auto res = std::from_chars(digits.data(), end, v);
        // Stopping short of the end means trailing text, as in "12x". An integer too big for 64
        // bits is refused too, not retried as a float.
        if (res.ec != std::errc() || res.ptr != end) return false;
        out = Value::ofInt(v);
        return true;
    }
    float f = 0;
    auto res = std::from_chars(digits.data(), end, f);
    if (res.ec != std::errc() || res.ptr != end) return false;
    out = Value::of(f);
    return true;
}

bool ValueParser::parseTuple(std::string_view text, Value& out) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    std::string_view inner = text.substr(1, text.size() - 2);
    std::vector<float> parts;
    while (true) {
        std::size_t comma = inner.find(',');
        std::string_view part = inner.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        Value n;
        // An empty part fails here, which refuses "()", "(1,,2)" and a trailing comma.
        if (!parseNumber(part, n)) return false;
        parts.push_back(n.kind == ValueKind::Float ? n.f : static_cast<float>(n.i));
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    if (parts.size() == 3) {
        out = Value::of(Vec3{parts[0], parts[1], parts[2]});
        return true;
    }
    if (parts.size() == 4) {
        out = Value::of(Colour{parts[0], parts[1], parts[2], parts[3]});
        return true;
    }
    return false;
}

bool ValueParser::parseLiteral(const ConsoleWord& word, Value& out) {
    // Quotes are looked at first, so a quoted "true" or "12" stays a string.
    if (word.quoted) {
        out = Value::of(word.text);
        return true;
    }
    const std::string& t = word.text;
    if (t == "true" || t == "false") {
        out = Value::of(t == "true");
        return true;
    }
    if (t == "none") {
        out = Value::none();
        return true;
    }
    return parseNumber(t, out) || parseTuple(t, out);
}

bool ValueParser::isExpression(std::string_view t) {
    if (t.empty()) return false;
    if (t.front() == '@' || t.front() == '/') return true;
    for (std::string_view head : {"tagged.", "scene.", "time.", "prefs.", "clock."})
        if (startsWith(t, head)) return true;
    std::size_t i = 0;
    while (i < t.size() && isIdentChar(t[i])) ++i;
    // "Car::speed" stops at i = 3 with "::" next and passes; "::speed" has no name before the
    // colons and does not.
    return i > 0 && t.substr(i, 2) == "::";
}

Result<Value> ValueParser::toType(const ConsoleOperand& operand, const TypeDesc& type) {
    Value in = operand.value;
    if (operand.bareWord) {
        // A bare word means a string only where a string (or an enum name) is wanted.
        if (type.kind != ValueKind::String && type.kind != ValueKind::Enum)
            return Failure("'" + operand.word + "' is not a value of type " + type.name());
        in = Value::of(operand.word);
    }
    bool tupleType = type.kind == ValueKind::Vec3 || type.kind == ValueKind::Colour || type.kind == ValueKind::Quat;
    // A quoted "(1,2,3)" is still a string at this point, so it is read as a tuple before the
    // conversion.
    if (tupleType && in.kind == ValueKind::String) {
        Value parsed;
        if (!parseTuple(in.s, parsed)) return Failure("'" + in.s + "' is not a " + type.name());
        in = parsed;
    }
    Result<Value> out = coerceValue(type, in);
    // Values carry 64-bit integers, but an Int target takes only the 32-bit range, so 2147483648
    // is refused.
    if (out && type.kind == ValueKind::Int && (out->i < INT32_MIN || out->i > INT32_MAX))
        return Failure("int out of range");
    return out;
}

bool ValueParser::framesForSeconds(std::string_view text, std::int64_t& frames) {
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // ".5" and "5." both pass; a lone dot does not.
    if (whole.empty() && frac.empty()) return false;
    // Enough digits for any sensible wait, few enough that the integers below cannot overflow.
    if (whole.size() > 9 || frac.size() > 9) return false;
    std::int64_t w = 0, f = 0, scale = 1;
    for (char c : whole) {
        if (!isDigit(c)) return false;
        w = w * 10 + (c - '0');
    }
    // Leading zeros count through scale: "05" gives f = 5 and scale = 100. A second dot lands in
    // this part and is refused.
    for (char c : frac) {
        if (!isDigit(c)) return false;
        f = f * 10 + (c - '0');
        scale *= 10;
    }
    // frames = ceil((w + f / scale) * 60) = w * 60 + ceil(f * 60 / scale)
    frames = w * 60 + (f * 60 + scale - 1) / scale;
    return true;
}
