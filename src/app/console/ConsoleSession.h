#pragma once
// What the in-game console keeps between the lines a player types: the scrollback of the lines run,
// what they printed, their failures and the log lines written while it is open, and the history the
// up and down keys walk. It knows nothing of the window, so the headless tests hold it to account.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class Console;

class ConsoleSession {
public:
    // Frames run inside the window's own frame, which stands still meanwhile: ten seconds of game
    // time keeps the window answering; longer runs belong in a script or the headless console.
    static constexpr std::int64_t kMaxFrames = 600;
    // The oldest lines go first, so an afternoon of log lines cannot fill the memory.
    static constexpr std::size_t kMaxLines = 2000;
    static constexpr std::size_t kMaxHistory = 100;
    // Longer lines are cut here on the screen's behalf; the console itself sees the whole line.
    static constexpr std::size_t kMaxLineChars = 2000;

    struct Line {
        enum class Kind { Input, Output, Log, Error };
        Kind kind;
        std::string text;
    };

    explicit ConsoleSession(Console& console);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Log lines reach the scrollback only while the session is open.
    void open();
    void close();
    bool isOpen() const { return logSink_ != 0; }

    // Runs one line as the console runs it, writing the line, its output and its failure into the
    // scrollback; it joins the history unless blank or the same as the line before.
    void submit(std::string_view line);

    const std::deque<Line>& lines() const { return lines_; }
    // Grows whenever a line is added, so a view knows to scroll to the newest.
    std::uint64_t linesAdded() const { return linesAdded_; }

    // The up key: the line before the one shown, or null at the oldest. The first step back keeps
    // `draft`, the line being typed, for the down key to come back to.
    const std::string* historyOlder(std::string_view draft);
    // The down key: the line after the one shown, the draft after the newest, null when not walking.
    const std::string* historyNewer();
    const std::vector<std::string>& history() const { return history_; }

private:
    void add(Line::Kind kind, std::string_view text);
    void flushOutput();
    // The words of `line` when it runs frames beyond kMaxFrames, else empty.
    std::string refusal(std::string_view line) const;

    Console& console_;
    std::stringbuf output_;
    std::deque<Line> lines_;
    std::uint64_t linesAdded_ = 0;
    std::vector<std::string> history_;
    // The history entry shown, history_.size() when none is.
    std::size_t browse_ = 0;
    std::string draft_;
    int logSink_ = 0;
};
