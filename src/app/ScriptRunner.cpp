/*
 * Feeds lines to the console one at a time, counting from 1, and turns the results into report
 * lines and an exit code. A script stops at its first line that is not Ok, while an interactive
 * session reports it and reads on, returning kAllHeld whatever happened.
 */
#include "app/ScriptRunner.h"

#include <fstream>
#include <iostream>

// Not for Ok results: everything but Failed reads as ERROR.
std::string ScriptRunner::describe(const Console::Result& result, int line) {
    const char* head = result.outcome == Console::Result::Outcome::Failed ? "FAIL" : "ERROR";
    return std::string(head) + " line " + std::to_string(line) + ": " + result.message;
}

int ScriptRunner::runScript(Console& console, std::istream& in, std::ostream& report) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        Console::Result r = console.run(line);
        if (r.outcome == Console::Result::Outcome::Ok) continue;
        // Flushed first so that the output leading up to the failure appears before its report.
        console.out().flush();
        report << describe(r, number) << std::endl;
        return r.outcome == Console::Result::Outcome::Failed ? kExpectationFailed : kScriptError;
    }
    console.out().flush();
    return kAllHeld;
}

int ScriptRunner::runFile(Console& console, const std::string& path, std::ostream& report) {
    std::ifstream in(path);
    if (!in) {
        report << "ERROR line 0: cannot open script '" << path << "'" << std::endl;
        return kScriptError;
    }
    return runScript(console, in, report);
}

int ScriptRunner::runInteractive(Console& console, std::istream& in, std::ostream& report, bool prompt) {
    std::string line;
    int number = 0;
    while (true) {
        if (prompt) console.out() << "> " << std::flush;
        if (!std::getline(in, line)) break;
        ++number;
        Console::Result r = console.run(line);
        console.out().flush();
        if (r.outcome != Console::Result::Outcome::Ok) report << describe(r, number) << std::endl;
    }
    // End of input leaves the cursor after the prompt, so the line is finished here.
    if (prompt) console.out() << '\n';
    return kAllHeld;
}
