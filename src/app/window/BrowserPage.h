#pragma once
// The window host's part of the page it runs in when built for the browser: the game's loops (the
// live run, the front-end tour, the autoplay, a replay) hand the browser its turn after each frame
// they show and go on at its next animation frame, so the page stays responsive and draws at the
// display's pace. The page may end the run (curbside_stop, its "Stop recording"). In a desktop build there is no page and nothing here does anything.
class BrowserPage {
public:
    // True in the browser build.
    static bool inBrowser();
    // Waits for the browser's next animation frame (or the tab being hidden or shown, so the app
    // pause is seen at once); returns at once on the desktop.
    static void nextFrame();
    // Tells the page the game has started drawing (its loading bar goes).
    static void started();
    // Tells the page the run has ended with `code` (its recording, if any, written).
    static void ended(int code);
};
