/*
 * Keeps commands by name and runs one line at a time: the line is split, its first word finds the
 * command, and the command gets the console and all the words. From construction to destruction a
 * log sink copies log lines into window_.
 */
#include "app/Console.h"

#include "app/AdsCommands.h"
#include "app/AutoplayCommands.h"
#include "app/ConsoleCommands.h"
#include "app/DriveCommands.h"
#include "app/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

Console::Console(std::ostream& out) : out_(out) {
    sinkId_ = Log::addSink([this](LogLevel, std::string_view line) { window_.emplace_back(line); });
    ConsoleCommands::addBuiltins(*this);
    AdsCommands::add(*this);
    DriveCommands::add(*this);
    AutoplayCommands::add(*this);
}

// The sink holds a pointer to this console, so it must go before the console does.
Console::~Console() { Log::removeSink(sinkId_); }

// Adding a name a second time replaces the earlier command.
void Console::addCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

bool Console::hasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

Console::Result Console::run(std::string_view line) {
    std::string why;
    if (!ConsoleLexer::split(line, words_, why)) return Result::error(why);
    // A line with no words succeeds without running anything.
    if (words_.empty()) return Result::ok();
    if (words_[0].quoted) return Result::error("a command is a bare word, not " + words_[0].text);
    auto it = commands_.find(words_[0].text);
    if (it == commands_.end()) return Result::error("unknown command '" + words_[0].text + "'");
    // The command may run game code that logs or even adds commands; keep our own copy of the words.
    std::vector<ConsoleWord> words = words_;
    return it->second(*this, words);
}

void Console::runFrames(std::int64_t count) {
    openLogWindow();
    runFramesInWindow(count);
}

void Console::runFramesInWindow(std::int64_t count) { FrameRunner::runFrames(Engine::get(), count); }
