// Helpers of the toolchain's own library that SDL's emscripten backends call without asking for
// them (its audio resumes Web Audio on the page's first gesture, its callbacks go through dynCall).
mergeInto(LibraryManager.library, {
  curbside_browser_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  curbside_browser_library: function () {},
});
