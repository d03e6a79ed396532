#pragma once
// Runs this build's curbside binary through the shell and captures what it writes: for tests of the
// executable end to end (exit codes, what a host prints).
#include <sys/wait.h>
#include <cstdio>
#include <string>

struct BinaryRun {
    int code = -1;
    std::string output;
};

// `args` as the shell splits them; stdin from `stdinFile` (/dev/null when empty). With `withErrors`
// stderr is captured too, interleaved as the pipe takes it; without, only stdout, whose order is exact.
inline BinaryRun runCurbsideBinary(const std::string& args, const std::string& stdinFile = "", bool withErrors = true) {
    std::string cmd = std::string("'") + CURBSIDE_BINARY + "' " + args;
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
