// Prints a table of floating-point values as to_chars writes them and as from_chars reads them back,
// and of texts as from_chars reads them. Built natively and in WebAssembly (whose C++ library lacks
// these, web/compat/WasmCompat.h stands in): .ci/run compares the two tables line by line, so a
// value the console prints or reads in a browser is the same as on the desktop.
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {
// errc by name: the two C libraries number their error codes apart.
const char* errorName(std::errc ec) {
    if (ec == std::errc{}) return "ok";
    if (ec == std::errc::invalid_argument) return "invalid";
    if (ec == std::errc::result_out_of_range) return "range";
    if (ec == std::errc::value_too_large) return "too-large";
    return "other";
}

template <class T, class Bits>
void printValue(T value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc{}) {
        std::printf("to_chars failed\n");
        return;
    }
    *end = '\0';
    T back{};
    auto read = std::from_chars(text, end, back);
    Bits in, out;
    std::memcpy(&in, &value, sizeof in);
    std::memcpy(&out, &back, sizeof out);
    std::printf("%0*" PRIx64 " %s -> %0*" PRIx64 " used %d %s\n", int(2 * sizeof in), std::uint64_t(in), text,
                int(2 * sizeof out), std::uint64_t(out), int(read.ptr - text), errorName(read.ec));
}

template <class T, class Bits>
void printParse(const char* text, std::chars_format format) {
    T value = T(-12345);
    auto read = std::from_chars(text, text + std::strlen(text), value, format);
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("'%s' fmt %d -> %0*" PRIx64 " used %d %s\n", text, int(format), int(2 * sizeof bits),
                std::uint64_t(bits), int(read.ptr - text), errorName(read.ec));
}
}  // namespace

int main() {
    const float floats[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 3.14159265f, 100.0f, 1e6f, 1e7f, 1e8f,
                            123456792.0f, 16777216.0f, 16777218.0f, 1e10f, 1e20f, 1e-3f, 1e-4f, 1e-5f, 1e-6f,
                            1.0e-7f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 2.5e-40f, 0.3f, 2.0f / 3.0f,
                            1234.5678f, 0.000123f, 60.0f, 1.0f / 60.0f, 9.80665f, 299792458.0f, 4294967296.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : floats) printValue<float, std::uint32_t>(f);
    const double doubles[] = {0.1, 1.0 / 3.0, 1e15, 1e16, 1e17, 123456789012345680.0, 5e-324, 1.7976931348623157e308,
                              2.2250738585072014e-308, 0.001, 1e-5, 9007199254740993.0, 0.30000000000000004};
    for (double d : doubles) printValue<double, std::uint64_t>(d);
    // Every float's form is decided alike, so a spread of bit patterns covers the lengths and exponents.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        std::uint32_t bits = state;
        if ((bits & 0x7f800000u) == 0x7f800000u) continue;  // NaN payloads print alike but read back apart
        float f;
        std::memcpy(&f, &bits, sizeof f);
        printValue<float, std::uint32_t>(f);
    }
    std::uint64_t wide = 987654321;
    for (int i = 0; i < 20000; ++i) {
        wide = wide * 6364136223846793005ull + 1442695040888963407ull;
        if ((wide & 0x7ff0000000000000ull) == 0x7ff0000000000000ull) continue;
        double d;
        std::memcpy(&d, &wide, sizeof d);
        printValue<double, std::uint64_t>(d);
    }
    const char* texts[] = {"1.5",   "-2.25", "+1",     " 1",     "1e5",    "1e",       "1e+",   "1.e2",    ".5",
                           "5.",    ".",     "-",      "inf",    "-INF",   "infinity", "nan",   "1e40",    "1e-50",
                           "1e-40", "0x1p3", "12abc",  "3.0f",   "1e400",  "",         "007.50", "1.0e-2x", "e5"};
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::fixed,
                                         std::chars_format::scientific};
    for (const char* t : texts)
        for (std::chars_format format : formats) {
            printParse<float, std::uint32_t>(t, format);
            printParse<double, std::uint64_t>(t, format);
        }
    return 0;
}
