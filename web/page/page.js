// The page around the game: the loading bar while the data downloads, the save's folder kept in
// IndexedDB, one tab at a time on the save, the options the address may give (options.js), and full
// screen on a phone's first tap. The game itself (curbside.js) draws into the canvas, reads the
// page's keys, pointer, touches and gamepads through SDL, and pauses while the tab is hidden.
(function () {
  'use strict';
  var kSaveFolder = '/home/web_user/.local/share/curbside';
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var label = loading.querySelector('.text');
  var canvas = document.getElementById('canvas');

  function say(text) {
    var box = document.getElementById('message');
    box.textContent = text;
    box.style.display = 'flex';
    loading.style.display = 'none';
  }

  // IndexedDB holds a copy of the save's folder: read in before the game's first look at it, and
  // written back after each write the store commits, one copy at a time (a write that comes in while
  // one is under way is in the next).
  var syncing = false, again = false;
  function saveToIndexedDb() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('curbside: the save could not be kept in IndexedDB: ' + err);
      if (again) {
        again = false;
        saveToIndexedDb();
      }
    });
  }

  function mountSave() {
    var path = '';
    kSaveFolder.split('/').slice(1).forEach(function (part) {
      path += '/' + part;
      try { FS.mkdir(path); } catch (e) { /* there already */ }
    });
    FS.mount(IDBFS, {}, kSaveFolder);
    Module.addRunDependency('save');
    FS.syncfs(true, function (err) {
      if (err) console.error('curbside: the save could not be read from IndexedDB: ' + err);
      Module.removeRunDependency('save');
    });
  }

  // A recording asked for by the address: its stop ends the run (the recording is written whole
  // then), offers the file as a download, and keeps a copy in the save's folder in IndexedDB.
  function offerRecording() {
    var bytes;
    try {
      bytes = FS.readFile(CurbsideOptions.kRecordPath);
    } catch (e) {
      console.error('curbside: no recording was written');
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = 'curbside-' + new Date().toISOString().replace(/[:.]/g, '-') + '.rec';
    document.body.appendChild(link);
    link.click();
    saveToIndexedDb();
  }

  function start(args) {
    var recording = args.indexOf('--record') >= 0;
    var stop = document.getElementById('stop');
    if (recording) {
      stop.style.display = 'block';
      stop.addEventListener('click', function () {
        stop.disabled = true;
        Module._curbside_stop();
      });
    }
    window.Module = {
      canvas: canvas,
      arguments: args,
      preRun: [mountSave],
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      // The data file's download: "Downloading data... (done/total)".
      setStatus: function (text) {
        var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (m && Number(m[2]) > 0) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        if (text) label.textContent = text.replace(/\s*\(.*\)$/, '') || label.textContent;
      },
      curbsideStarted: function () {
        loading.style.display = 'none';
        canvas.focus();
        // SDL sizes the canvas to its place on the page at each resize of the page; once now.
        window.dispatchEvent(new Event('resize'));
      },
      curbsideSaveCommitted: saveToIndexedDb,
      onAbort: function (what) { say('Curbside stopped: ' + what); },
      curbsideEnded: function (code) {
        stop.style.display = 'none';
        if (recording) offerRecording();
        say(code === 0 ? 'Curbside has ended. Reload the page to play again.' : 'Curbside stopped (exit ' + code + ').');
      },
    };
    var script = document.createElement('script');
    script.src = 'curbside.js';
    document.body.appendChild(script);
  }

  // A phone's first tap takes the page full screen (as the finger lifts: a touch's press is not yet
  // the gesture a browser lets go full screen on).
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerType !== 'touch' || document.fullscreenElement || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen().catch(function () { /* the browser said no */ });
  });

  // Web Audio starts only on a gesture: the game's sound (SDL's audio context) on the first one.
  function startAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerup', 'keydown', 'touchend'].forEach(function (name) {
    document.addEventListener(name, startAudio, true);
  });

  function withScenes(then) {
    fetch('build.json').then(function (r) { return r.json(); }).then(then, function () { then([]); });
  }

  withScenes(function (scenes) {
    var options = CurbsideOptions.gameArguments(window.location.search, scenes);
    if (options.refused.length) console.warn('curbside: the page address may not give: ' + options.refused.join(', '));
    // Two tabs on one save would each write back what it read: the second tab waits for none.
    if (!navigator.locks) {
      start(options.args);
      return;
    }
    navigator.locks.request('curbside-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        say('Curbside is already open in another tab. Close it there to play here.');
        return undefined;
      }
      start(options.args);
      return new Promise(function () { /* held as long as the page is open */ });
    });
  });
})();
