#pragma once
// A quick reader of well-formed JSON into the JSON library's own document. It reads what the
// library reads, to the same values (the same number kinds, the same doubles, the same UTF-8 bytes),
// several times faster, and gives up on anything else: malformed text, a key given twice, nesting
// deeper than it goes. Whoever calls it reads the text again with the library on a false answer,
// so every refusal and its message stay the library's.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

template <class Json>
class JsonReader {
public:
    using String = typename Json::string_t;

    explicit JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
        // strtod reads the decimal point of the C library's locale, and the library allows for it.
        const char* point = std::localeconv()->decimal_point;
        point_ = point && *point ? *point : '.';
    }

    // The same document to the last bit: kinds (a signed, an unsigned and a double number are
    // three), keys in their order, every string's bytes, every double's bits. The library's own ==
    // takes 1, 1u and 1.0 as equal.
    static bool same(const Json& a, const Json& b) {
        if (a.type() != b.type()) return false;
        switch (a.type()) {
            case Json::value_t::object: {
                if (a.size() != b.size()) return false;
                for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
                    if (i.key() != k.key() || !same(i.value(), k.value())) return false;
                return true;
            }
            case Json::value_t::array:
                if (a.size() != b.size()) return false;
                for (std::size_t i = 0; i < a.size(); ++i)
                    if (!same(a[i], b[i])) return false;
                return true;
            case Json::value_t::number_float: {
                const auto x = a.template get<typename Json::number_float_t>();
                const auto y = b.template get<typename Json::number_float_t>();
                return std::memcmp(&x, &y, sizeof x) == 0;
            }
            default: return a == b;
        }
    }

    // True with the whole text read into out; false when the library must judge it.
    bool read(Json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    // Deeper text goes to the library, which keeps its own stack and so has no depth to run out of.
    static constexpr int kDeepest = 400;

    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': {
                String s;
                if (!string(s)) return false;
                out = Json(std::move(s));
                return true;
            }
            case 't': return word("true", 4) && (out = Json(true), true);
            case 'f': return word("false", 5) && (out = Json(false), true);
            case 'n': return word("null", 4) && (out = Json(nullptr), true);
            default: return number(out);
        }
    }

    bool object(Json& out, int depth) {
        if (depth >= kDeepest) return false;
        ++p_;
        out = Json(Json::value_t::object);
        auto& members = out.template get_ref<typename Json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            key_.clear();
            if (!string(key_)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            auto [at, fresh] = members.emplace(key_, Json());
            if (!fresh) return false;
            if (!value(at->second, depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool array(Json& out, int depth) {
        if (depth >= kDeepest) return false;
        ++p_;
        out = Json(Json::value_t::array);
        auto& items = out.template get_ref<typename Json::array_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back(), depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool word(const char* w, int n) {
        if (end_ - p_ < n) return false;
        for (int i = 0; i < n; ++i)
            if (p_[i] != w[i]) return false;
        p_ += n;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as the library reads it: a whole number is
    // signed when negative, unsigned otherwise, and a double when it does not fit; a double must
    // be finite.
    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && digit(*p_)) ++p_;
        } else {
            return false;
        }
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        // The library's own conversions on the same characters, so every value and every kind is its.
        number_.assign(start, p_);
        errno = 0;
        char* end = nullptr;
        if (whole && negative) {
            const long long v = std::strtoll(number_.c_str(), &end, 10);
            if (errno == 0) {
                out = Json(static_cast<typename Json::number_integer_t>(v));
                return true;
            }
        } else if (whole) {
            const unsigned long long v = std::strtoull(number_.c_str(), &end, 10);
            if (errno == 0) {
                out = Json(static_cast<typename Json::number_unsigned_t>(v));
                return true;
            }
        }
        if (point_ != '.')
            for (char& c : number_)
                if (c == '.') c = point_;
        const double v = std::strtod(number_.c_str(), &end);
        if (!std::isfinite(v)) return false;
        out = Json(static_cast<typename Json::number_float_t>(v));
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u", or -1.
    int codeUnit() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex(p_[i]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    }

    static void putUtf8(String& s, int c) {
        if (c < 0x80) {
            s.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            s.push_back(static_cast<char>(0xE0 | (c >> 12)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xF0 | (c >> 18)));
            s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }

    // One escape after the backslash.
    bool escape(String& s) {
        if (p_ == end_) return false;
        char c = *p_++;
        switch (c) {
            case '"': s.push_back('"'); return true;
            case '\\': s.push_back('\\'); return true;
            case '/': s.push_back('/'); return true;
            case 'b': s.push_back('\b'); return true;
            case 'f': s.push_back('\f'); return true;
            case 'n': s.push_back('\n'); return true;
            case 'r': s.push_back('\r'); return true;
            case 't': s.push_back('\t'); return true;
            case 'u': break;
            default: return false;
        }
        int unit = codeUnit();
        if (unit < 0) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            int low = codeUnit();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        putUtf8(s, unit);
        return true;
    }

    static bool follower(unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return c >= lo && c <= hi;
    }

    // One well-formed UTF-8 sequence of two to four bytes, copied as it is.
    bool utf8(String& s) {
        const auto* u = reinterpret_cast<const unsigned char*>(p_);
        const std::ptrdiff_t left = end_ - p_;
        int n = 0;
        if (u[0] >= 0xC2 && u[0] <= 0xDF) {
            n = 2;
            if (left < 2 || !follower(u[1])) return false;
        } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
            n = 3;
            const unsigned char lo = u[0] == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = u[0] == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !follower(u[1], lo, hi) || !follower(u[2])) return false;
        } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
            n = 4;
            const unsigned char lo = u[0] == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = u[0] == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !follower(u[1], lo, hi) || !follower(u[2]) || !follower(u[3])) return false;
        } else {
            return false;
        }
        s.append(p_, static_cast<std::size_t>(n));
        p_ += n;
        return true;
    }

    // A string from its opening quote; control characters must be escaped.
    bool string(String& s) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            s.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                if (!escape(s)) return false;
            } else if (c >= 0x80) {
                if (!utf8(s)) return false;
            } else {
                return false;
            }
        }
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    const char* p_;
    const char* end_;
    String key_;
    std::string number_;
    char point_ = '.';
};
