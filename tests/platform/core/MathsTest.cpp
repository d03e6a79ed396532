// The shared maths functions: they are the ones every part of the program binds to (the game's code,
// the Bullet libraries loaded with it, a lookup by name), they give musl's bits where the system's
// library gives others, and the game's sources call them rather than the compiler's built-ins.
#include <gtest/gtest.h>

// The system's maths library to compare with is Linux's libm.so.6, opened with dlopen; the WebAssembly
// build has neither (its link is checked by tools/web/check-maths instead).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define CURBSIDE_SYSTEM_LIBM 1
#include <dlfcn.h>
#endif

#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Maths.h"

namespace {
#if CURBSIDE_SYSTEM_LIBM
using Unary = float (*)(float);
using Binary = float (*)(float, float);

// The system's own maths library, opened apart from the program's global scope.
void* systemLibm() {
    static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return handle;
}
#endif

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Inputs spread over a few turns, the same each run.
std::vector<float> spreadInputs(float lo, float hi, int count) {
    std::vector<float> out;
    std::uint32_t s = 12345;
    for (int i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        out.push_back(lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1 << 24));
    }
    return out;
}
}  // namespace

#if CURBSIDE_SYSTEM_LIBM
// Every shared function is the one a lookup by name finds first, which is how the dynamic loader
// binds the calls of Debian's Bullet libraries (they name sinf, atan2f, powf... without binding them
// to the system's library).
TEST(Maths, TheProgramsGlobalMathsFunctionsAreTheSharedOnes) {
    struct Named {
        const char* name;
        void* ours;
    };
    const Named functions[] = {
        {"sinf", reinterpret_cast<void*>(&::sinf)},     {"cosf", reinterpret_cast<void*>(&::cosf)},
        {"sincosf", reinterpret_cast<void*>(&::sincosf)}, {"tanf", reinterpret_cast<void*>(&::tanf)},
        {"asinf", reinterpret_cast<void*>(&::asinf)},   {"acosf", reinterpret_cast<void*>(&::acosf)},
        {"atanf", reinterpret_cast<void*>(&::atanf)},   {"atan2f", reinterpret_cast<void*>(&::atan2f)},
        {"powf", reinterpret_cast<void*>(&::powf)},     {"fmodf", reinterpret_cast<void*>(&::fmodf)},
        {"expf", reinterpret_cast<void*>(&::expf)},     {"logf", reinterpret_cast<void*>(&::logf)},
        {"hypotf", reinterpret_cast<void*>(&::hypotf)}, {"tanhf", reinterpret_cast<void*>(&::tanhf)},
        {"sin", reinterpret_cast<void*>(static_cast<double (*)(double)>(&::sin))},
        {"atan2", reinterpret_cast<void*>(static_cast<double (*)(double, double)>(&::atan2))},
        {"pow", reinterpret_cast<void*>(static_cast<double (*)(double, double)>(&::pow))},
    };
    ASSERT_NE(systemLibm(), nullptr) << dlerror();
    for (const Named& f : functions) {
        void* global = dlsym(RTLD_DEFAULT, f.name);
        void* system = dlsym(systemLibm(), f.name);
        EXPECT_EQ(global, f.ours) << f.name << " is not bound to the shared function";
        EXPECT_NE(global, system) << f.name << " is the system library's";
    }
}

// On awkward inputs the shared functions give musl's bits where glibc's give others, and Bullet's
// own compiled code (not the headers we compile) returns the shared bits: a hinge's angle is its
// library's atan2f of two dot products that come out exact here.
TEST(Maths, BulletsCompiledCodeComputesWithTheSharedFunctions) {
    ASSERT_NE(systemLibm(), nullptr) << dlerror();
    auto systemAtan2 = reinterpret_cast<Binary>(dlsym(systemLibm(), "atan2f"));
    ASSERT_NE(systemAtan2, nullptr);

    btSphereShape shape(0.5f);
    btRigidBody body(1.0f, nullptr, &shape);
    btHingeConstraint hinge(body, btTransform::getIdentity());
    int awkward = 0;
    const std::vector<float> ys = spreadInputs(-2, 2, 4000);
    const std::vector<float> xs = spreadInputs(-10, 10, 4000 + 7);
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const float y = ys[i], x = xs[i + 7];
        // The hinge's swing axis is the second column of the second body's basis.
        btMatrix3x3 basis(1, y, 0, 0, x, 0, 0, 0, 1);
        const float angle = hinge.getHingeAngle(btTransform::getIdentity(), btTransform(basis));
        if (bits(Maths::atan2(y, x)) == bits(systemAtan2(y, x))) continue;
        ++awkward;
        EXPECT_EQ(bits(angle), bits(Maths::atan2(y, x))) << "atan2f(" << y << ", " << x << ")";
    }
    EXPECT_GT(awkward, 0) << "no input told the two libraries apart";

    // Damping goes through the library's powf.
    btRigidBody damped(1.0f, nullptr, &shape);
    damped.setDamping(0.3f, 0.0f);
    damped.setLinearVelocity(btVector3(1, 0, 0));
    damped.applyDamping(1.0f / 60.0f);
    EXPECT_EQ(bits(damped.getLinearVelocity().x()), bits(Maths::pow(0.7f, 1.0f / 60.0f)));
}
#endif

// The values the shared functions give on inputs where the two libraries differ, pinned: they are
// what Debian's own static musl build prints for the same calls (glibc gives the neighbours), and a build that computed them any other way (another library, a compiler's folding) ends
// its runs elsewhere.
TEST(Maths, AwkwardInputsGiveMuslsBits) {
    struct Case {
        const char* what;
        float got;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"sinf(0x1.502c3p+1)", Maths::sin(0x1.502c3p+1f), 0x3efc4961},
        {"cosf(0x1.f20a1p+2)", Maths::cos(0x1.f20a1p+2f), 0x3d93918e},
        {"asinf(0x1.98cb8p-2)", Maths::asin(0x1.98cb8p-2f), 0x3ed241eb},
        {"acosf(0x1.ca2406p-1)", Maths::acos(0x1.ca2406p-1f), 0x3eecf414},
        {"atan2f(-0x1.6db778p+0, 0x1.3614ecp+2)", Maths::atan2(-0x1.6db778p+0f, 0x1.3614ecp+2f), 0xbe92ce47},
    };
    for (const Case& c : cases) EXPECT_EQ(bits(c.got), c.want) << c.what;
#if CURBSIDE_SYSTEM_LIBM
    // And these are the inputs the system's library rounds the other way.
    ASSERT_NE(systemLibm(), nullptr) << dlerror();
    auto systemSin = reinterpret_cast<Unary>(dlsym(systemLibm(), "sinf"));
    EXPECT_NE(bits(systemSin(0x1.502c3p+1f)), bits(cases[0].got));
#endif
}

namespace {
// Whether a line calls std::NAME or std::NAMEf for one of the shared functions.
bool callsStdMaths(const std::string& line) {
    static const char* const kNames[] = {"sin", "cos",  "tan",   "asin",  "acos", "atan",  "atan2", "pow",
                                         "exp", "exp2", "expm1", "log",   "log2", "fmod",  "hypot", "tanh"};
    for (std::size_t at = line.find("std::"); at != std::string::npos; at = line.find("std::", at + 1)) {
        std::size_t end = at + 5;
        while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
        std::string name = line.substr(at + 5, end - at - 5);
        while (end < line.size() && line[end] == ' ') ++end;
        if (end == line.size() || line[end] != '(') continue;
        if (name.size() > 1 && name.back() == 'f') name.pop_back();
        for (const char* n : kNames)
            if (name == n) return true;
    }
    return false;
}
}  // namespace

// The game's sources call Maths:: rather than std::sin and the like, which are compiler built-ins.
TEST(Maths, TheGamesSourcesCallTheSharedFunctions) {
    ASSERT_TRUE(callsStdMaths("  float a = std::atan2(y, x);"));
    ASSERT_TRUE(callsStdMaths("return std::sinf (x);"));
    ASSERT_FALSE(callsStdMaths("float r = std::sqrt(x) + std::floor(y); // std::sinh"));
    std::vector<std::string> offenders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CURBSIDE_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (callsStdMaths(line)) offenders.push_back(entry.path().string() + ":" + std::to_string(n));
    }
    std::ostringstream list;
    for (const std::string& o : offenders) list << "\n  " << o;
    EXPECT_TRUE(offenders.empty()) << "use platform/core/Maths.h:" << list.str();
}
