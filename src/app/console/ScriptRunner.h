#pragma once
// Feeds lines to the console: a script stops at its first failure (exit 1 for a failed expectation,
// 2 for a script error, 0 when everything held); the interactive console reports and goes on, and
// ends with the code a script of the same lines would have stopped with.
#include <istream>
#include <ostream>
#include <string>

#include "app/console/Console.h"

class ScriptRunner {
public:
    static constexpr int kAllHeld = 0;
    static constexpr int kExpectationFailed = 1;
    static constexpr int kScriptError = 2;

    // Failures are reported on `report` as "FAIL line N: ..." or "ERROR line N: ...".
    static int runScript(Console& console, std::istream& in, std::ostream& report);
    static int runFile(Console& console, const std::string& path, std::ostream& report);
    static int runInteractive(Console& console, std::istream& in, std::ostream& report, bool prompt);
    static std::string describe(const Console::Result& result, int line);
};
