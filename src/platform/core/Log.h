#pragma once
// Debug, warning and error lines. Every line goes to the sinks (stderr by default); tests and the
// console capture them through a sink of their own. A warning is something the player may want to
// know that the game plays on through as meant (no sound device); an error is something wrong.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

enum class LogLevel { Debug, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void warn(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    template <class... A>
    static void debugf(fmt::format_string<A...> f, A&&... a) {
        debug(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void warnf(fmt::format_string<A...> f, A&&... a) {
        warn(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    static void write(LogLevel level, std::string_view line);
    // Adds a sink; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Whether lines also go to stderr (warnings with the errors; debug lines only when verbose).
    static void setEcho(bool errors, bool debugLines);
};

// Records every line written while it lives; the tests' way to read the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;
    int errorCount() const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};
