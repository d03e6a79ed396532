#pragma once
// A private X server for the tests that open a window: Xvfb on a display number it picks itself
// (-displayfd, so test processes running side by side never race for one), drawn by Mesa's software
// GL. DISPLAY points at it while it lives. When none can be started, `why()` says why, for the
// test to skip with.
#include <sys/types.h>

#include <optional>
#include <string>

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

private:
    void stop();

    pid_t pid_ = -1;
    std::string why_;
    std::optional<std::string> oldDisplay_;
};
