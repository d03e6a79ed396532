#include "app/window/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/services/AppServices.h"

// The page's "Stop recording": the run ends as closing the window ends it, so the recording gets
// its end and its state hash, and the page offers the file.
extern "C" EMSCRIPTEN_KEEPALIVE void curbside_stop() { AppServices::quitRequested = true; }

// The page's loop: the game's code is suspended here (the build's asynchronous calls) until the
// browser draws again. A hidden tab draws no frames; its visibility change wakes the loop so the
// window's hidden event (the app pause) is read without waiting for the tab to come back.
EM_ASYNC_JS(void, curbside_next_frame, (), {
    await new Promise(function(resume) {
        var done = false;
        var once = function() {
            if (done) return;
            done = true;
            document.removeEventListener('visibilitychange', once);
            resume();
        };
        requestAnimationFrame(once);
        document.addEventListener('visibilitychange', once);
    });
});

// web/browser-library.js: what SDL's backends need of the toolchain's library, linked in by this call.
extern "C" void curbside_browser_library();

EM_JS(void, curbside_started, (), {
    if (Module['curbsideStarted']) Module['curbsideStarted']();
});

EM_JS(void, curbside_ended, (int code), {
    if (Module['curbsideEnded']) Module['curbsideEnded'](code);
});

bool BrowserPage::inBrowser() { return true; }
void BrowserPage::ended(int code) { curbside_ended(code); }
void BrowserPage::nextFrame() { curbside_next_frame(); }
void BrowserPage::started() {
    curbside_browser_library();
    curbside_started();
}
#else
bool BrowserPage::inBrowser() { return false; }
void BrowserPage::nextFrame() {}
void BrowserPage::started() {}
void BrowserPage::ended(int) {}
#endif
