#pragma once
// What the game asks of the device: open a link in the browser or store app, quit, keep the screen
// on, its own identifier, and freeing resources no longer in use. Headless every request is only
// recorded (tests and the console read the records) and a link is printed for the person at the
// console; a windowed host lets them reach the desktop through SDL.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AppServices {
public:
    // Opens `url` when it is an http(s) link or a store link (market://, itms-apps://); anything
    // else is refused with one error line. The link goes to the desktop's opener as one argument,
    // never through a shell. False when it was refused or the desktop could not open it (the link
    // is then printed, so the player can open it by hand).
    static bool openUrl(std::string url);
    static void quit();
    static std::string appIdentifier() { return identifier; }
    static void releaseUnusedResources() { ++releaseCount; }
    // Keeps the display from dimming or going to its screen saver while on (SDL's screen saver
    // switch where SDL is built; harmless before a window exists).
    static void setKeepScreenOn(bool on);
    static bool keepsScreenOn() { return keepScreenOn_; }
    // Puts the display in line with keepsScreenOn(). A windowed host calls it once SDL's video is
    // up, as SDL's own start switches the screen saver off whatever the game asked for.
    static void applyToDisplay();

    // Whether `url` is a link we would open.
    static bool isOpenableUrl(std::string_view url);

    static inline std::vector<std::string> openedUrls;  // every link accepted, oldest first
    static inline bool quitRequested = false;           // the host ends the run when it sees this
    static inline std::string identifier = "com.curbside.game";
    static inline int releaseCount = 0;

    // Set by a windowed host only: links then also go to the desktop's opener. Not registered, so
    // neither a restart nor the console can switch it on.
    static inline bool launchExternally = false;
    // What hands a link to the desktop, true when it took it: SDL_OpenURL where SDL is built, none
    // otherwise. Tests put a recorder here.
    static std::function<bool(const std::string& url)> opener;
    // Why the opener could not take the last link, when it says (it sets this before answering
    // false); openUrl puts it on the same line as the link.
    static inline std::string openerFailure;

private:
    static inline bool keepScreenOn_ = false;
};
