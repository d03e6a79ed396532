/*
 * Sends each log line to stderr, if echo is on for its level, and then to every registered sink in
 * the order they were added. Sinks and echo flags sit in one process-wide record that the static
 * Log functions share. LogCapture registers a sink that stores lines in its own list, which its
 * queries scan.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace {
struct Sinks {
    std::vector<std::pair<int, Log::Sink>> list;
    int nextId = 1;
    bool echoErrors = true;
    bool echoDebug = false;
};
// Built on first use, so logging also works from the constructors of other static objects.
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    Sinks& s = sinks();
    if ((level != LogLevel::Debug && s.echoErrors) || (level == LogLevel::Debug && s.echoDebug)) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // The precision bounds the read, because a string_view need not end in a null byte.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    // A sink may remove itself while we walk, so walk a copy of the ids.
    for (std::size_t i = 0; i < s.list.size(); ++i) s.list[i].second(level, line);
}

int Log::addSink(Sink sink) {
    Sinks& s = sinks();
    // Ids count up from 1 and are not reused after removal.
    int id = s.nextId++;
    s.list.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& l = sinks().list;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

void Log::setEcho(bool errors, bool debugLines) {
    sinks().echoErrors = errors;
    sinks().echoDebug = debugLines;
}

LogCapture::LogCapture() {
    // The text is copied because the view is only borrowed for the call.
    id_ = Log::addSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

// The sink holds `this`, so it must go before the object does.
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view text) const {
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::containsError(std::string_view text) const {
    for (const Line& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::errorCount() const {
    int n = 0;
    for (const Line& l : lines_) n += l.level == LogLevel::Error;
    return n;
}
