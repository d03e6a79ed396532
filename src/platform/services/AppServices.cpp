#include "platform/services/AppServices.h"

#include <cstdlib>

#if CURBSIDE_SDL
#include <SDL.h>
#endif
#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// Control characters and spaces never belong in a link we hand on; printing one back would let a
// bad link forge log lines, so the error shows it with them masked.
std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size() > 200 ? 200 : s.size());
    for (char c : s.substr(0, 200)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    return out;
}

#if CURBSIDE_SDL && defined(__linux__)
// Whether an executable `name` lies in a folder of the PATH.
bool onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string file = std::string(dir) + "/" + name;
        if (::access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}
#endif

bool openOnDesktop(const std::string& url) {
#if CURBSIDE_SDL
#if defined(__linux__)
    // SDL's way out is xdg-open; without it SDL would start a process only to fail.
    if (!onPath("xdg-open")) {
        AppServices::openerFailure = "no program to open links is installed (xdg-open)";
        return false;
    }
#endif
    // SDL hands the link to xdg-open as one argument of an exec, with no shell in between.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    AppServices::openerFailure = std::string("the desktop could not open it: ") + SDL_GetError();
#else
    (void)url;
#endif
    return false;
}
}  // namespace

std::function<bool(const std::string&)> AppServices::opener = openOnDesktop;

bool AppServices::isOpenableUrl(std::string_view url) {
    static constexpr std::string_view kSchemes[] = {"https://", "http://", "market://", "itms-apps://"};
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : kSchemes)
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool AppServices::openUrl(std::string url) {
    if (!isOpenableUrl(url)) {
        Log::errorf("refusing to open '{}': only http(s) and store links are opened", printable(url));
        return false;
    }
    openedUrls.push_back(url);
    // An accepted link holds no control characters, so it prints as one line as it stands.
    if (!launchExternally) {
        Log::debugf("link: {}", url);
        return true;
    }
    openerFailure.clear();
    if (opener && opener(url)) return true;
    // One line: why, when the opener said, and the link to open by hand.
    if (openerFailure.empty())
        Log::errorf("could not open the link; open it by hand: {}", url);
    else
        Log::errorf("could not open the link, {}; open it by hand: {}", printable(openerFailure), url);
    return false;
}

void AppServices::setKeepScreenOn(bool on) {
    keepScreenOn_ = on;
    applyToDisplay();
}

void AppServices::applyToDisplay() {
#if CURBSIDE_SDL
    // Without SDL's video running both calls do nothing, so headless runs are untouched.
    if (keepScreenOn_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
#endif
}

void AppServices::quit() {
    quitRequested = true;
    Log::debug("quit requested");
}

REGISTER_CLASS(AppServices, void) {
    c.staticField("openedUrls", &AppServices::openedUrls);
    c.staticField("quitRequested", &AppServices::quitRequested);
    c.staticProperty("keepScreenOn", &AppServices::keepsScreenOn, &AppServices::setKeepScreenOn);
    c.staticField("identifier", &AppServices::identifier);
    c.staticField("releaseCount", &AppServices::releaseCount);
    c.staticOp("openUrl", &AppServices::openUrl);
    c.staticOp("quit", &AppServices::quit);
    c.staticOp("appIdentifier", &AppServices::appIdentifier);
    c.staticOp("releaseUnusedResources", &AppServices::releaseUnusedResources);
    c.staticOp("setKeepScreenOn", &AppServices::setKeepScreenOn);
}
