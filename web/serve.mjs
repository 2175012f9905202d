// A small web server for the built page: the right types (WebAssembly needs its own), the
// build's precompressed copies (x.br, x.gz) to browsers that take them, gzip made here for
// the rest, pictures and sounds as they are (already compressed), and every answer
// revalidated on use (the page's service worker keeps the files for offline visits).
//   node serve.mjs FOLDER [PORT [HOST]]      (HOST 127.0.0.1 unless given)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.ogg': 'audio/ogg',
};
// Compressing these again only costs time.
const alreadyCompressed = new Set(['.png', '.ogg', '.br', '.gz']);

// A file's version: its size and time of change. A rebuild changes it.
const versionOf = (info) => `${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}`;

async function fileInfo(file) {
  try {
    const info = await stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The body to send for FILE (stat INFO) to a browser accepting ACCEPTED: a precompressed copy
// made by the build for this version of the file, else gzip made here (kept per version, so a
// rebuilt file is compressed anew), else the bytes as they are.
async function chooseBody(file, info, accepted, zipped) {
  const takes = (coding) => new RegExp(`\\b${coding}\\b`).test(accepted);
  if (alreadyCompressed.has(extname(file))) return { coding: null, read: () => readFile(file) };
  for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes(coding)) continue;
    const copy = await fileInfo(file + suffix);
    if (copy && copy.mtimeMs >= info.mtimeMs) return { coding, read: () => readFile(file + suffix) };
  }
  if (!takes('gzip')) return { coding: null, read: () => readFile(file) };
  const key = `${file}\n${versionOf(info)}`;
  return {
    coding: 'gzip',
    async read() {
      if (!zipped.has(key)) {
        for (const old of zipped.keys()) if (old.startsWith(`${file}\n`)) zipped.delete(old);
        zipped.set(key, gzipSync(await readFile(file), { level: 9 }));
      }
      return zipped.get(key);
    },
  };
}

// Serves FOLDER on HOST:PORT (0: any free port). Resolves to the server once it listens.
export function servePage(folder, port = 0, host = '127.0.0.1') {
  const zipped = new Map();  // "path\nversion" -> gzip of those bytes
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
      if (!file.startsWith(normalize(folder) + sep)) throw new Error('outside');
      const info = await fileInfo(file);
      if (!info) throw new Error('not a file');
      const body = await chooseBody(file, info, request.headers['accept-encoding'] || '', zipped);
      // Each coding of each version has its own tag: asked again (the offline cache fetches
      // what the page just loaded), a file that has not changed costs a few bytes.
      const tag = `"${versionOf(info)}${body.coding ? '-' + body.coding : ''}"`;
      const headers = { 'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding' };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers);
        return response.end();
      }
      const bytes = await body.read();
      headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
      if (body.coding) headers['Content-Encoding'] = body.coding;
      headers['Content-Length'] = bytes.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : bytes);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT [HOST]]');
    process.exit(2);
  }
  try {
    const server = await servePage(folder, Number(port), host);
    const shown = host === '0.0.0.0' || host === '::' ? 'localhost' : host;
    console.log(`Zorvatel: http://${shown}:${server.address().port}/ (listening on ${host}; Ctrl+C stops)`);
  } catch (err) {
    console.error(`serve.mjs: cannot listen on ${host}:${port}: ${err.message}`);
    process.exit(1);
  }
}
