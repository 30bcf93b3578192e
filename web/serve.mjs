// Serves the browser build's site folder on 127.0.0.1 (the page loads its
// WebAssembly, which a file:// page cannot), with Node's own http server
// and the least a static site needs:
// - GET and HEAD only (405 otherwise);
// - a Host of 127.0.0.1 or localhost with the port (403 otherwise), so that
//   a page of another site whose name was rebound to this address reads
//   nothing;
// - regular files whose real path is inside the folder (404 otherwise): a
//   symbolic link out of it is not followed, and the check is made on the
//   file once it is open, so nothing swapped in between gets served.
//
//   node web/serve.mjs SITE_DIR [PORT]     prints the address, serves until stopped
//
// The browser test imports serve() and takes any free port.
import { createServer } from 'node:http';
import { constants } from 'node:fs';
import { open, readlink, realpath } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// The open file if it is a regular file inside root, else null.
async function openInside(root, path) {
  let file;
  try {
    file = await open(join(root, path), constants.O_RDONLY | constants.O_NOFOLLOW);
  } catch {
    return null;
  }
  try {
    const real = await readlink(`/proc/self/fd/${file.fd}`);
    if (real.startsWith(root + sep) && (await file.stat()).isFile()) return file;
  } catch {
    // falls through to closing it
  }
  await file.close();
  return null;
}

export async function serve(site, port = 0) {
  const root = await realpath(site);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const own = server.address().port;
    if (request.headers.host !== `127.0.0.1:${own}` && request.headers.host !== `localhost:${own}`) {
      response.writeHead(403).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = path.includes('\0') ? null : await openInside(root, path);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await file.readFile();
      response.writeHead(200, {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(500).end();
    } finally {
      await file.close();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const wanted = Number(port || 8080);
  try {
    const server = await serve(site, wanted);
    console.log(`Open http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
  } catch (e) {
    if (e.code === 'EADDRINUSE')
      console.error(`serve: port ${wanted} is in use; choose another with PORT, as in PORT=${wanted + 1} ./scripts/web`);
    else
      console.error(`serve: ${e.message}`);
    process.exit(1);
  }
}
