#pragma once
// Runs this build's curbside binary through the shell and captures what it writes: for tests of the
// executable end to end (exit codes, what a host prints).
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

struct BinaryRun {
    int code = -1;
    std::string output;
};

// `args` as the shell splits them; stdin from `stdinFile` (/dev/null when empty). With `withErrors`
// stderr is captured too, interleaved as the pipe takes it; without, only stdout, whose order is exact.
// `prefix` goes before the binary (an `env` that changes its environment).
inline BinaryRun runCurbsideBinary(const std::string& args, const std::string& stdinFile = "", bool withErrors = true,
                                   const std::string& prefix = "") {
    std::string cmd = (prefix.empty() ? "" : prefix + " ") + "'" + CURBSIDE_BINARY + "' " + args;
    cmd += stdinFile.empty() ? " </dev/null" : " <'" + stdinFile + "'";
    cmd += withErrors ? " 2>&1" : " 2>/dev/null";
    BinaryRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// For runs of the window: the system libraries a window loads keep memory to the end that the leak
// checker cannot name in another process; that process's own code is checked in this one.
class NoLeakCheck {
public:
    NoLeakCheck() {
        if (const char* v = std::getenv("LSAN_OPTIONS")) old_ = v;
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    }
    ~NoLeakCheck() {
        if (old_)
            setenv("LSAN_OPTIONS", old_->c_str(), 1);
        else
            unsetenv("LSAN_OPTIONS");
    }
    NoLeakCheck(const NoLeakCheck&) = delete;
    NoLeakCheck& operator=(const NoLeakCheck&) = delete;

private:
    std::optional<std::string> old_;
};
