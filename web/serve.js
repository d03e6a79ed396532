// Serves a folder (the built page, build/web-window/page/) to this machine only, on 127.0.0.1: a
// page on 127.0.0.1 is a secure context, which the save's lock and a phone's motion events ask for.
//   node web/serve.js FOLDER [PORT]     PORT 0 (the default 8034 taken) picks a free one
// Prints the page's address as one line. Only files inside FOLDER are served.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.data': 'application/octet-stream', '.png': 'image/png',
};

function serve(folder, port, onListening) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    fs.realpath(file, (err, real) => {
      if (err || (real !== root && !real.startsWith(root + path.sep))) {
        res.writeHead(404).end();
        return;
      }
      fs.stat(real, (err2, st) => {
        if (err2 || !st.isFile()) {
          res.writeHead(404).end();
          return;
        }
        res.writeHead(200, { 'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
                             'Content-Length': st.size, 'Cache-Control': 'no-cache' });
        if (req.method === 'HEAD') res.end();
        else fs.createReadStream(real).pipe(res);
      });
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  const port = process.argv[3] === undefined ? 8034 : Number(process.argv[3]);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, port, (server, url) => console.log(`Curbside is at ${url} (Ctrl-C stops it)`));
}
