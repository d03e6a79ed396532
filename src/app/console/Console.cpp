/*
 * Splits a line into words, looks the first one up in a table of named commands and calls what it
 * finds. The constructor fills the table and hooks into the log, so lines logged from then on
 * gather in a window that commands clear and search. A line goes through run, which wraps
 * dispatch: it brackets the command for a replay recorder if there is one, marks the UI layout as
 * possibly changed, and cleans the message of a result that did not hold.
 */
#include "app/console/Console.h"

#include "app/console/AdsCommands.h"
#include "app/console/AutoplayCommands.h"
#include "app/console/ConsoleCommands.h"
#include "app/console/DriveCommands.h"
#include "app/console/InputQuote.h"
#include "app/host/FrameRunner.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiLayout.h"

Console::Console(std::ostream& out) : out_(out) {
    // The sink keeps a pointer to this object, so the destructor has to remove it before the
    // window goes away.
    sinkId_ = Log::addSink([this](LogLevel, std::string_view line) { window_.emplace_back(line); });
    addCommand("help", {"help [COMMAND]", "list the commands, one line each; with COMMAND, its usage and what it does"},
               [](Console& c, const std::vector<ConsoleWord>& w) { return c.help(w); });
    ConsoleCommands::addBuiltins(*this);
    AdsCommands::add(*this);
    DriveCommands::add(*this);
    AutoplayCommands::add(*this);
}

Console::~Console() { Log::removeSink(sinkId_); }

void Console::addCommand(std::string name, Help help, Command command) {
    // Adding a name a second time replaces the earlier command and its help.
    commands_[std::move(name)] = {std::move(command), std::move(help)};
}

bool Console::hasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

Console::Result Console::usageError(std::string_view name) const {
    auto it = commands_.find(name);
    return Result::error("usage: " + (it == commands_.end() ? std::string(name) : it->second.help.usage));
}

Console::Result Console::help(const std::vector<ConsoleWord>& w) {
    if (w.size() > 2) return usageError("help");
    if (w.size() == 2) {
        auto it = commands_.find(w[1].text);
        if (it == commands_.end()) return Result::error("unknown command '" + w[1].text + "' (help lists them)");
        out_ << "usage: " << it->second.help.usage << "\n  " << it->second.help.summary << '\n';
        return Result::ok();
    }
    // Pads names to the longest plus two: with a longest of 10 letters, a 4-letter name gets 8
    // spaces.
    std::size_t width = 0;
    for (const auto& [name, entry] : commands_) width = std::max(width, name.size());
    out_ << "Commands (help COMMAND gives its usage):\n";
    for (const auto& [name, entry] : commands_)
        out_ << "  " << name << std::string(width - name.size() + 2, ' ') << entry.help.summary << '\n';
    return Result::ok();
}

Console::Result Console::run(std::string_view line) {
    ReplayRecorder* recorder = ReplayRecorder::current();
    if (recorder) recorder->commandStarting(line);
    Result r = dispatch(line);
    UiLayout::uiMayHaveChanged();  // a line may set any field the layout reads
    if (recorder) recorder->commandEnded();
    if (r.held()) return r;
    std::vector<std::string_view> quoted{line};
    // A message may quote a word as unescaped by the lexer, which need not appear in the raw line,
    // so both forms are handed over.
    for (const ConsoleWord& w : words_) quoted.emplace_back(w.text);
    r.message = InputQuote::sanitize(r.message, std::move(quoted));
    return r;
}

Console::Result Console::dispatch(std::string_view line) {
    ::Result<std::vector<ConsoleWord>> split = ConsoleLexer::split(line);
    if (!split) {
        // Without this, run would pass the previous line's words to the sanitizer.
        words_.clear();
        return Result::error(split.why());
    }
    words_ = std::move(*split);
    if (words_.empty()) return Result::ok();
    if (words_[0].quoted) return Result::error("a command is a bare word, not " + words_[0].text);
    auto it = commands_.find(words_[0].text);
    if (it == commands_.end()) return Result::error("unknown command '" + words_[0].text + "' (help lists them)");
    // The command may run game code that logs or even adds commands; keep our own copy of the words.
    std::vector<ConsoleWord> words = words_;
    return it->second.command(*this, words);
}

void Console::runFrames(std::int64_t count) {
    openLogWindow();
    runFramesInWindow(count);
}

void Console::runFramesInWindow(std::int64_t count) { FrameRunner::runFrames(Engine::get(), count); }
