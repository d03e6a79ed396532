/*
 * Runs typed lines through the console and turns everything that comes of them into a bounded list
 * of screen lines. A submitted line is echoed, put in the history and checked against the frame
 * limit, then run while the console's stream writes into output_; the captured text follows, and
 * after it the failure, if there was one. Between open() and close() a log sink adds to the same
 * list. The history keys move browse_ through history_, with draft_ standing for the position
 * after the newest entry.
 */
#include "app/console/ConsoleSession.h"

#include <charconv>
#include <ostream>

#include "app/console/Console.h"
#include "app/console/ConsoleLexer.h"
#include "app/console/ValueParser.h"
#include "platform/core/Log.h"

namespace {
// Points the console's output at `buffer` for one command, and back again even when it throws.
class OutputRedirect {
public:
    // rdbuf(buffer) installs the new buffer and returns the one it replaces, so a single call both
    // switches the stream and saves what the destructor puts back.
    OutputRedirect(std::ostream& out, std::streambuf* buffer) : out_(out), old_(out.rdbuf(buffer)) {}
    ~OutputRedirect() { out_.rdbuf(old_); }
    OutputRedirect(const OutputRedirect&) = delete;
    OutputRedirect& operator=(const OutputRedirect&) = delete;

private:
    std::ostream& out_;
    std::streambuf* old_;
};
}  // namespace

ConsoleSession::ConsoleSession(Console& console) : console_(console) {}

// The sink registered by open() captures this, so it has to be removed before the members it
// writes to are gone.
ConsoleSession::~ConsoleSession() { close(); }

void ConsoleSession::open() {
    // Zero means no sink. Registering a second one would show each log line twice and lose the
    // first one's id, which close() needs.
    if (logSink_ != 0) return;
    logSink_ = Log::addSink([this](LogLevel level, std::string_view text) {
        // What a command printed before it logged comes first, as on a terminal.
        flushOutput();
        if (level == LogLevel::Error)
            add(Line::Kind::Error, "error: " + std::string(text));
        else if (level == LogLevel::Warning)
            add(Line::Kind::Log, "warning: " + std::string(text));
        else
            add(Line::Kind::Log, text);
    });
}

void ConsoleSession::close() {
    if (logSink_ == 0) return;
    Log::removeSink(logSink_);
    logSink_ = 0;
}

std::string ConsoleSession::refusal(std::string_view line) const {
    Result<std::vector<ConsoleWord>> split = ConsoleLexer::split(line);
    // A line that cannot be split is not refused here, so it goes on to the console, which reports
    // the fault in its own words.
    if (!split) return {};
    const std::vector<ConsoleWord>& words = *split;
    if (words.size() != 2 || words[0].quoted || words[1].quoted) return {};
    const std::string& count = words[1].text;
    std::int64_t frames = 0;
    if (words[0].text == "frames") {
        auto res = std::from_chars(count.data(), count.data() + count.size(), frames);
        // Digits too many for a count are too many frames; anything else is the console's to refuse.
        if (res.ec == std::errc::result_out_of_range && count.find_first_not_of("0123456789") == std::string::npos)
            frames = kMaxFrames + 1;
        else if (res.ec != std::errc() || res.ptr != count.data() + count.size())
            return {};
    } else if (words[0].text == "wait") {
        if (!ValueParser::framesForSeconds(count, frames)) return {};
    } else {
        return {};
    }
    if (frames <= kMaxFrames) return {};
    return words[0].text + " " + count + ": the in-game console runs at most " + std::to_string(kMaxFrames) +
           " frames (" + std::to_string(kMaxFrames / 60) +
           " s of game time) at once; longer runs belong in a script or the headless console";
}

void ConsoleSession::submit(std::string_view line) {
    add(Line::Kind::Input, "> " + std::string(line));
    if (line.find_first_not_of(" \t") != std::string_view::npos && (history_.empty() || history_.back() != line)) {
        if (history_.size() == kMaxHistory) history_.erase(history_.begin());
        history_.emplace_back(line);
    }
    // Set even when the line was not stored, so the next up key starts from the newest entry
    // again.
    browse_ = history_.size();
    draft_.clear();

    if (std::string why = refusal(line); !why.empty()) {
        add(Line::Kind::Error, "ERROR: " + why);
        return;
    }
    Console::Result result;
    {
        OutputRedirect redirect(console_.out(), &output_);
        result = console_.run(line);
        // Flushed while the redirect still stands; after the block the stream writes to its old
        // buffer.
        console_.out().flush();
    }
    flushOutput();
    if (result.outcome == Console::Result::Outcome::Failed) add(Line::Kind::Error, "FAIL: " + result.message);
    if (result.outcome == Console::Result::Outcome::Error) add(Line::Kind::Error, "ERROR: " + result.message);
}

void ConsoleSession::flushOutput() {
    std::string text = output_.str();
    if (text.empty()) return;
    output_.str({});
    std::string_view rest = text;
    // Drops one final newline only: "a\n" gives one entry, while "a\n\n" gives "a" and a blank
    // one.
    if (rest.back() == '\n') rest.remove_suffix(1);
    add(Line::Kind::Output, rest);
}

void ConsoleSession::add(Line::Kind kind, std::string_view text) {
    // One entry a screen line, so the view can skip every line it does not show.
    while (true) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        // A piece of 2005 characters keeps its first 2000 and ends in " ... (5 more characters)".
        std::string shown(piece.substr(0, kMaxLineChars));
        if (piece.size() > kMaxLineChars)
            shown += " ... (" + std::to_string(piece.size() - kMaxLineChars) + " more characters)";
        if (lines_.size() == kMaxLines) lines_.pop_front();
        lines_.push_back({kind, std::move(shown)});
        ++linesAdded_;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

const std::string* ConsoleSession::historyOlder(std::string_view draft) {
    if (browse_ > history_.size()) browse_ = history_.size();
    if (browse_ == 0) return nullptr;
    // Saved only on leaving the end, since on later steps `draft` may be a recalled entry. With
    // three entries, browse_ goes from 3 to 2 and the newest is returned. The pointer leads into
    // history_, so it is good only until the next submit().
    if (browse_ == history_.size()) draft_ = draft;
    return &history_[--browse_];
}

const std::string* ConsoleSession::historyNewer() {
    if (browse_ >= history_.size()) return nullptr;
    ++browse_;
    return browse_ == history_.size() ? &draft_ : &history_[browse_];
}
