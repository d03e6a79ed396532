/*
 * Starts an Xvfb child process, waits for it to report its display number through a pipe and
 * points DISPLAY at it. A failure at any step leaves pid_ at -1 and a reason in why_. The
 * destructor ends the server and puts the earlier DISPLAY back.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {
// Long enough for a loaded CI machine; a server that has not answered by then is not coming.
constexpr int kStartTimeoutMs = 20000;
}  // namespace

XvfbDisplay::XvfbDisplay() {
    if (const char* d = std::getenv("DISPLAY")) oldDisplay_ = d;
    int fds[2];
    // Close-on-exec keeps both original ends out of the server, which gets only the copy made on
    // fd 3.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why_ = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server writes its display number on fd 3; its chatter about fonts and keymaps goes nowhere.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, a server that died early would never give end of
    // file, and the read loop would sit out its full timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // posix_spawnp returns its error code, so the text comes from rc and not from errno.
        why_ = std::string("cannot start Xvfb (install xvfb): ") + std::strerror(rc);
        return;
    }
    pid_ = pid;

    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, so only the newline marks it complete. The timeout applies to
    // each wait, not to the whole loop.
    while (number.find('\n') == std::string::npos) {
        if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        stop();
        why_ = "Xvfb started but never said which display it serves";
        return;
    }
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    stop();
    if (oldDisplay_)
        setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void XvfbDisplay::stop() {
    // Makes a second call harmless and keeps -1 away from kill, where it would signal every
    // process this one may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the server so no zombie is left, waiting again if a signal interrupts.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
}
