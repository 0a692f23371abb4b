// Serves the web build's folder: `node web/serve.mjs [FOLDER] [PORT] [HOST]`, on the loopback address unless
// another is named (0.0.0.0 lets a phone on the same network open it).
// The browser tests start it on a free port (startServer) and the page can be played from it by hand.
import {createServer} from 'node:http';
import {createReadStream, promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Resolves with {server, url} once listening; port 0 takes any free port. mounts maps a path prefix
// ('/e2e/') to another folder served under it.
export function startServer(root, {port = 0, host = '127.0.0.1', mounts = {}} = {}) {
  const folders = Object.entries(mounts).map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  folders.push(['/', path.resolve(root)]);
  const server = createServer(async (request, response) => {
    const {pathname} = new URL(request.url, 'http://localhost');
    const [prefix, base] = folders.find(([p]) => pathname.startsWith(p));
    let file = path.join(base, decodeURIComponent(pathname.slice(prefix.length)));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await fs.stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const stat = await fs.stat(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    } catch (e) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found: ' + pathname + '\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      resolve({server, url: `http://${host}:${server.address().port}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  startServer(root, {port, host}).then(({url}) => {
    console.log(`serving ${root} at ${url} (Ctrl-C stops)`);
  }, (e) => {
    console.error(`web/serve.mjs: cannot serve on port ${port}: ${e.message}`);
    process.exit(1);
  });
}
