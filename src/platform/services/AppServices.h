#pragma once
// What the game asks of the device: open a link in the browser or store app, quit, keep the screen
// on, its own identifier, and freeing resources no longer in use. Headless every request is only
// recorded (tests and the console read the records); a windowed host reads them and acts.
#include <string>
#include <string_view>
#include <vector>

class AppServices {
public:
    // Opens `url` when it is an http(s) link or a store link (market://, itms-apps://); anything
    // else is refused with one error line. Never goes through a shell.
    static bool openUrl(std::string url);
    static void quit();
    static std::string appIdentifier() { return identifier; }
    static void releaseUnusedResources() { ++releaseCount; }

    // Whether `url` is a link we would open.
    static bool isOpenableUrl(std::string_view url);

    static inline std::vector<std::string> openedUrls;  // every URL opened, oldest first
    static inline bool quitRequested = false;           // the host ends the run when it sees this
    static inline bool keepScreenOn = false;
    static inline std::string identifier = "com.curbside.game";
    static inline int releaseCount = 0;

    // Set by a windowed host only: links then also go to the desktop's opener (xdg-open). Not
    // registered, so neither a restart nor the console can switch it on.
    static inline bool launchExternally = false;

private:
    static void launch(const std::string& url);
};
