/*
 * Drives the console from a stream, line by line, and turns the outcomes into an exit code.
 * runFile checks and opens the path, then hands the stream to runScript, which returns at the
 * first result that did not hold; runInteractive reports such a result and reads on, remembering
 * the first code. Both number lines from 1 and flush the console's output before they report a
 * line's result, so that the two appear in order.
 */
#include "app/console/ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/console/LineReader.h"

namespace {
using Outcome = Console::Result::Outcome;

Console::Result tooLong() {
    return Console::Result::error("a line may be at most " + std::to_string(LineReader::kMaxLineBytes) +
                                  " bytes; this one is longer");
}

// Every outcome but Failed maps to the script error code, a held one included, so callers test
// held() first.
int codeOf(Outcome outcome) {
    return outcome == Outcome::Failed ? ScriptRunner::kExpectationFailed : ScriptRunner::kScriptError;
}
}  // namespace

std::string ScriptRunner::describe(const Console::Result& result, int line) {
    const char* head = result.outcome == Console::Result::Outcome::Failed ? "FAIL" : "ERROR";
    return std::string(head) + " line " + std::to_string(line) + ": " + result.message;
}

int ScriptRunner::runScript(Console& console, std::istream& in, std::ostream& report) {
    LineReader reader(in);
    std::string line;
    int number = 0;
    while (true) {
        LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::End) break;
        // Counted before the status is looked at, so a line that is too long or cannot be read is
        // reported under its own number.
        ++number;
        Console::Result r;
        if (status == LineReader::Status::Failed)
            r = Console::Result::error(std::string("cannot read the script: ") + std::strerror(errno));
        else
            r = status == LineReader::Status::TooLong ? tooLong() : console.run(line);
        if (r.held()) continue;
        console.out().flush();
        report << describe(r, number) << std::endl;
        return codeOf(r.outcome);
    }
    console.out().flush();
    return kAllHeld;
}

int ScriptRunner::runFile(Console& console, const std::string& path, std::ostream& report) {
    // A directory opens as a file would, and only fails at the first read; say what it is up front.
    std::error_code ec;
    // With ec passed, a path that cannot be examined gives false here rather than an exception,
    // and control goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        report << "ERROR line 0: cannot read script '" << path << "': it is a directory" << std::endl;
        return kScriptError;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report << "ERROR line 0: cannot open script '" << path << "': " << std::strerror(errno) << std::endl;
        return kScriptError;
    }
    return runScript(console, in, report);
}

int ScriptRunner::runInteractive(Console& console, std::istream& in, std::ostream& report, bool prompt) {
    LineReader reader(in);
    std::string line;
    int number = 0;
    int code = kAllHeld;
    while (true) {
        if (prompt) console.out() << "> " << std::flush;
        LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::End) break;
        ++number;
        if (status == LineReader::Status::Failed) {
            report << describe(Console::Result::error(std::string("cannot read the input: ") + std::strerror(errno)),
                               number)
                   << std::endl;
            return kScriptError;
        }
        Console::Result r = status == LineReader::Status::TooLong ? tooLong() : console.run(line);
        console.out().flush();
        if (r.held()) continue;
        report << describe(r, number) << std::endl;
        // The exit code is the one a script of the same lines would have stopped with.
        if (code == kAllHeld) code = codeOf(r.outcome);
        // Without the skip, the unread tail of the long line would be run as the next command. A
        // false return means the input ended inside that line.
        if (status == LineReader::Status::TooLong && !reader.skipRest()) break;
    }
    if (prompt) console.out() << '\n';
    return code;
}
