// A small static server for the built site, on the loopback address only:
//   node web/serve.mjs <site folder> [port]
// It prints the address once it listens. Files only: no listings, nothing outside the folder.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".ogg": "audio/ogg", ".txt": "text/plain; charset=utf-8", ".png": "image/png",
  ".json": "application/json",
};

const root = resolve(process.argv[2] || ".");
// Port 0 takes any free one.
const firstPort = Number(process.argv[3] ?? 8070);

const server = createServer(async (request, response) => {
  try {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const body = await readFile(file);
    const ext = extname(file).toLowerCase();
    response.writeHead(200, {
      "Content-Type": TYPES[ext] || "application/octet-stream",
      "Content-Length": body.length,
      "Cache-Control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : body);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found\n");
  }
});

let port = firstPort;
server.on("error", (error) => {
  if (error.code === "EADDRINUSE" && port > 0 && port < firstPort + 20) server.listen(++port, "127.0.0.1");
  else {
    console.error(error.message);
    process.exit(1);
  }
});
server.on("listening", () => console.log(`Brannoch is served at http://127.0.0.1:${server.address().port}/`));
server.listen(port, "127.0.0.1");
