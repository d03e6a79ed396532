#include "platform/services/AppServices.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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
}  // namespace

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
    if (launchExternally) launch(url);
    return true;
}

void AppServices::launch(const std::string& url) {
    // Fork twice so the opener is adopted by init and never left as a zombie of ours; the URL is
    // one argv element, so nothing in it is ever interpreted.
    pid_t child = fork();
    if (child < 0) {
        Log::error("could not start the link opener");
        return;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void AppServices::quit() {
    quitRequested = true;
    Log::debug("quit requested");
}

REGISTER_CLASS(AppServices, void) {
    c.staticField("openedUrls", &AppServices::openedUrls);
    c.staticField("quitRequested", &AppServices::quitRequested);
    c.staticField("keepScreenOn", &AppServices::keepScreenOn);
    c.staticField("identifier", &AppServices::identifier);
    c.staticField("releaseCount", &AppServices::releaseCount);
    c.staticOp("openUrl", &AppServices::openUrl);
    c.staticOp("quit", &AppServices::quit);
    c.staticOp("appIdentifier", &AppServices::appIdentifier);
    c.staticOp("releaseUnusedResources", &AppServices::releaseUnusedResources);
}
