#pragma once
// The command language of tests, the interactive console and bug reports: one command a line,
// dispatched by its first word through a table that later commands plug into. The game runs only
// inside the commands that run frames; every other command acts between frames, as if during
// step 3 of the next frame that runs.
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/ConsoleLexer.h"
#include "app/console/ConsoleResult.h"

class Console {
public:
    // The most frames one command may run: an hour of game time, far beyond any test's need, so a
    // slip of the keyboard (frames 1000000000000) is refused instead of running for ever.
    static constexpr std::int64_t kMaxFrames = 60 * 60 * 60;

    using Result = ConsoleResult;
    // A command gets every word of its line, its own name first.
    using Command = std::function<Result(Console&, const std::vector<ConsoleWord>&)>;

    // Results of commands (`get`, `call`, `prefs dump`) are written to `out`.
    explicit Console(std::ostream& out);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // What `help` says of a command: its usage ("frames N") and one line on what it does.
    struct Help {
        std::string usage;
        std::string summary;
    };

    // Runs one line; a blank or comment line does nothing. A failure's message quotes at most the
    // first 200 characters of any word, with control characters escaped.
    Result run(std::string_view line);
    void addCommand(std::string name, Help help, Command command);
    bool hasCommand(std::string_view name) const;
    // The error a command gives when its words do not fit its usage.
    Result usageError(std::string_view name) const;

    // The log window: every line written since the last command that runs frames started.
    void openLogWindow() { window_.clear(); }
    const std::vector<std::string>& logWindow() const { return window_; }
    // Opens a fresh window and runs `count` frames.
    void runFrames(std::int64_t count);
    // Runs frames inside the window already open (a load opens it before the load walk).
    void runFramesInWindow(std::int64_t count);

    std::ostream& out() { return out_; }

private:
    std::ostream& out_;
    struct Entry {
        Command command;
        Help help;
    };
    Result dispatch(std::string_view line);
    Result help(const std::vector<ConsoleWord>& words);

    std::map<std::string, Entry, std::less<>> commands_;
    std::vector<ConsoleWord> words_;
    std::vector<std::string> window_;
    int sinkId_ = 0;
};
