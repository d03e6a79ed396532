#pragma once
// What a console step came to, three ways: it held; it failed (an expectation did not hold, or the
// game said no); or it was an error (the line itself was wrong: a bad word, a missing object). A
// command returns one, and an expression's evaluation is one with its value on top, so a failed
// evaluation is handed on as the command's own result.
#include <string>
#include <utility>

struct ConsoleResult {
    enum class Outcome { Ok, Failed, Error };
    Outcome outcome = Outcome::Ok;
    std::string message;  // why it failed, naming the step or the word

    static ConsoleResult ok() { return {}; }
    static ConsoleResult failed(std::string why) { return {Outcome::Failed, std::move(why)}; }
    static ConsoleResult error(std::string why) { return {Outcome::Error, std::move(why)}; }

    bool held() const { return outcome == Outcome::Ok; }
};
