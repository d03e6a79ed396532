/*
 * Calls the web page's hook, if set, after a commit; other builds do nothing.
 */
#include "platform/prefs/SaveSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, curbside_save_committed, (), {
    if (Module['curbsideSaveCommitted']) Module['curbsideSaveCommitted']();
});

void SaveSync::committed() { curbside_save_committed(); }
#else
void SaveSync::committed() {}
#endif
