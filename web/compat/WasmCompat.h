#pragma once
// What the WebAssembly toolchain's C++ library (libc++ 13) does not have yet and the game uses: the
// coroutine names in std (it has them only in std::experimental), std::bit_cast, and to_chars and
// from_chars for floating point. Force-included into every file of the WebAssembly build, never into
// the native one, whose library has them all. Each stands in for the standard one exactly: the
// shortest text that reads back to the same bits, so a value printed in a browser reads the same as
// on the desktop (tools/web/float-text.cpp prints a table of them in both builds to compare).
#if defined(__cplusplus) && defined(__EMSCRIPTEN__)

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace curbside_compat {

// The shortest significand (as printf's %.*e writes it) that reads back to `value` exactly.
template <class T>
inline int shortestScientific(T value, char* out, int size) {
    constexpr int maxPrecision = is_same_v<T, float> ? 8 : 16;
    for (int precision = 0;; ++precision) {
        int n = snprintf(out, static_cast<size_t>(size), "%.*e", precision, static_cast<double>(value));
        if (precision >= maxPrecision) return n;
        T back;
        if constexpr (is_same_v<T, float>)
            back = strtof(out, nullptr);
        else
            back = strtod(out, nullptr);
        if (back == value) return n;
    }
}

// to_chars(first, last, value): fixed or scientific, whichever is shorter (fixed on a tie), each
// with the fewest digits that read back to the same value; a whole number in fixed form is written
// exactly, as the closest of the equally short forms.
template <class T>
inline to_chars_result floatToChars(char* first, char* last, T value) {
    char text[64];
    int n = 0;
    if (isnan(value)) {
        n = snprintf(text, sizeof text, "%s", signbit(value) ? "-nan" : "nan");
    } else if (isinf(value)) {
        n = snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        n = snprintf(text, sizeof text, "%s", signbit(value) ? "-0" : "0");
    } else {
        char sci[48];
        shortestScientific(value, sci, sizeof sci);
        // sci is [-]d[.ddd]e(+|-)XX
        const char* p = sci;
        bool negative = *p == '-';
        if (negative) ++p;
        char digits[24];
        int count = 0;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits[count++] = *p;
        int exponent = atoi(p + 1);
        // Scientific as to_chars writes it: at least two exponent digits.
        char scientific[48];
        int sn = 0;
        if (negative) scientific[sn++] = '-';
        scientific[sn++] = digits[0];
        if (count > 1) {
            scientific[sn++] = '.';
            for (int i = 1; i < count; ++i) scientific[sn++] = digits[i];
        }
        sn += snprintf(scientific + sn, sizeof scientific - static_cast<size_t>(sn), "e%c%02d",
                       exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        // Fixed: its length without writing it.
        int fixedLength = (negative ? 1 : 0);
        if (exponent >= 0)
            fixedLength += (exponent + 1 > count ? exponent + 1 : count) + (count > exponent + 1 ? 1 : 0);
        else
            fixedLength += 2 + (-exponent - 1) + count;
        if (sn < fixedLength) {
            memcpy(text, scientific, static_cast<size_t>(sn));
            n = sn;
        } else if (exponent + 1 >= count) {
            n = snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        } else if (exponent >= 0) {
            if (negative) text[n++] = '-';
            for (int i = 0; i < count; ++i) {
                if (i == exponent + 1) text[n++] = '.';
                text[n++] = digits[i];
            }
        } else {
            if (negative) text[n++] = '-';
            text[n++] = '0';
            text[n++] = '.';
            for (int i = 0; i < -exponent - 1; ++i) text[n++] = '0';
            for (int i = 0; i < count; ++i) text[n++] = digits[i];
        }
    }
    if (n > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// from_chars: no leading blanks, no '+', no "0x"; fixed takes no exponent, scientific needs one.
// Out of range leaves the value as it was.
template <class T>
inline from_chars_result floatFromChars(const char* first, const char* last, T& value, chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    bool special = p != last && (lower(*p) == 'i' || lower(*p) == 'n');
    const char* digitsEnd = p;
    if (!special) {
        bool any = false;
        while (digitsEnd != last && *digitsEnd >= '0' && *digitsEnd <= '9') ++digitsEnd, any = true;
        if (digitsEnd != last && *digitsEnd == '.') {
            ++digitsEnd;
            while (digitsEnd != last && *digitsEnd >= '0' && *digitsEnd <= '9') ++digitsEnd, any = true;
        }
        if (!any) return {first, errc::invalid_argument};
        const char* exponentEnd = digitsEnd;
        if (fmt != chars_format::fixed && exponentEnd != last && lower(*exponentEnd) == 'e') {
            const char* q = exponentEnd + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            const char* e = q;
            while (q != last && *q >= '0' && *q <= '9') ++q;
            if (q != e) exponentEnd = q;
        }
        if (fmt == chars_format::scientific && exponentEnd == digitsEnd) return {first, errc::invalid_argument};
        digitsEnd = exponentEnd;
    }
    // strtod reads a terminated copy; for the special names it finds their end itself.
    size_t length = special ? static_cast<size_t>(last - first) : static_cast<size_t>(digitsEnd - first);
    if (length > 511) length = 511;
    char buffer[512];
    memcpy(buffer, first, length);
    buffer[length] = '\0';
    char* end = nullptr;
    int saved = errno;
    errno = 0;
    T parsed;
    if constexpr (is_same_v<T, float>)
        parsed = strtof(buffer, &end);
    else
        parsed = strtod(buffer, &end);
    bool range = errno == ERANGE;
    errno = saved;
    if (end == buffer) return {first, errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (range && (isinf(parsed) || parsed == 0)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

}  // namespace curbside_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return curbside_compat::floatToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return curbside_compat::floatToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return curbside_compat::floatFromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return curbside_compat::floatFromChars(first, last, value, fmt);
}

}  // namespace std

#endif
