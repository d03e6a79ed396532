// Run under node, the game is a command-line program like the native one: it sees the host's files at
// their own paths (each top-level folder mounted where it is), starts in node's working folder, gets
// node's environment, and writes its output straight to the process's descriptors, line by line, so
// that none is lost when it exits while a slow reader has not taken it all yet (the toolchain's own
// console.log goes through a queue that exit drops). In a browser none of this runs.
if (typeof process === 'object' && process.versions && process.versions.node) {
  var curbsideWriteLine = function (fd, text) {
    var fs = require('fs');
    var bytes = Buffer.from(text + '\n');
    for (var done = 0; done < bytes.length;) {
      try {
        done += fs.writeSync(fd, bytes, done);
      } catch (e) {
        // A pipe node made non-blocking: wait for the reader.
        if (e.code !== 'EAGAIN') throw e;
      }
    }
  };
  Module['print'] = function (text) { curbsideWriteLine(1, text); };
  Module['printErr'] = function (text) { curbsideWriteLine(2, text); };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      if (name === 'dev' || name === 'proc' || name === 'sys') return;
      var path = '/' + name;
      try {
        if (!fs.statSync(path).isDirectory()) return;
      } catch (e) {
        return;
      }
      try {
        FS.mkdir(path);
      } catch (e) {
        // there already (/tmp, /home)
      }
      FS.mount(NODEFS, { root: path }, path);
    });
    FS.chdir(process.cwd());
    // ENV is there when the program reads its environment at all.
    if (typeof ENV === 'object') for (var key in process.env) ENV[key] = process.env[key];
  });
}
