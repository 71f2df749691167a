// Serves a folder (the built page) over HTTP on 127.0.0.1 only, for a look in a browser and
// for the browser test.
//
//   node serve.js DIR [PORT]     PORT 0 (the default) takes any free port
//
// It prints the page's address as its first line.  Only GET and HEAD of files below DIR are
// answered; a path that leaves DIR is not found.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".jsdos": "application/zip",
    ".png": "image/png",
    ".txt": "text/plain; charset=us-ascii",
    ".json": "application/json",
    ".woff": "font/woff",
};

// The file below root that url names ("/" is index.html), or null when it names none.
function fileFor(root, url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, "http://127.0.0.1/").pathname);
    } catch (error) {
        return null;
    }
    if (name.endsWith("/")) {
        name += "index.html";
    }
    const file = path.resolve(root, "." + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
        return null;
    }
    try {
        return fs.statSync(file).isFile() ? file : null;
    } catch (error) {
        return null;
    }
}

// Starts serving root on 127.0.0.1:port; resolves to the server once it listens.
function serve(root, port) {
    root = path.resolve(root);
    const server = http.createServer((request, response) => {
        if (request.method !== "GET" && request.method !== "HEAD") {
            response.writeHead(405, { Allow: "GET, HEAD" }).end();
            return;
        }
        const file = fileFor(root, request.url);
        if (file === null) {
            response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
            return;
        }
        const type = TYPES[path.extname(file).toLowerCase()] || "application/octet-stream";
        response.writeHead(200, {
            "Content-Type": type,
            "Content-Length": fs.statSync(file).size,
            "Cache-Control": "no-cache",
        });
        if (request.method === "HEAD") {
            response.end();
        } else {
            fs.createReadStream(file).pipe(response);
        }
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port || 0, "127.0.0.1", () => resolve(server));
    });
}

module.exports = { serve };

if (require.main === module) {
    const [dir, port] = process.argv.slice(2);
    if (!dir || (port !== undefined && !/^\d+$/.test(port))) {
        process.stderr.write("usage: node serve.js DIR [PORT]\n");
        process.exit(2);
    }
    serve(dir, Number(port || 0)).then((server) => {
        process.stdout.write("http://127.0.0.1:" + server.address().port + "/\n");
    }, (error) => {
        process.stderr.write("serve.js: " + error.message + "\n");
        process.exit(1);
    });
}
