// The options a page address may give the game, and nothing else: each becomes one argument of the
// game's command line only when it is one of the few forms the page allows, so no address can reach
// a script, the console, the store or a file path. Used by the page and by node (tests/web/).
(function (exports) {
  'use strict';

  // Where a recording asked for by the page is written: the save's folder, kept in IndexedDB.
  var kRecordPath = '/home/web_user/.local/share/curbside/recording.rec';
  var kMaxSeed = BigInt('18446744073709551615');

  // `search`: the address's query ("?seed=4&scene=MainMenu"); `scenes`: the names in build.json.
  // Returns the arguments and the names of what was refused (each once, in the address's order).
  function gameArguments(search, scenes) {
    var params = new URLSearchParams(search);
    var args = [], refused = [], seen = {};
    params.forEach(function (value, name) {
      var ok = false;
      if (Object.prototype.hasOwnProperty.call(seen, name)) {
        ok = false;  // an option given twice is taken once, as first given
      } else if (name === 'seed') {
        ok = /^[0-9]{1,20}$/.test(value) && BigInt(value) <= kMaxSeed;
        if (ok) args.push('--seed', value);
      } else if (name === 'scene') {
        ok = Array.isArray(scenes) && scenes.indexOf(value) >= 0;
        if (ok) args.push('--scene', value);
      } else if (name === 'autoplay') {
        ok = /^career:[1-3]:(10|[1-9])$/.test(value);
        if (ok) args.push('--autoplay', value);
      } else if (name === 'record') {
        ok = value === '' || value === '1';
        if (ok) args.push('--record', kRecordPath);
      }
      if (!ok && refused.indexOf(name) < 0) refused.push(name);
      seen[name] = true;
    });
    return { args: args, refused: refused };
  }

  exports.gameArguments = gameArguments;
  exports.kRecordPath = kRecordPath;
})(typeof module === 'object' && module.exports ? module.exports : (this.CurbsideOptions = {}));
