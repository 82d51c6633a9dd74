// Build tool: writes the site's service worker from its template, with the
// site's files and the SHA-256 of each (the worker caches a file only as
// the build made it), and a cache name made of a hash of them all, so
// that any change to the site is a new cache.
//
//   node stamp_service_worker.mjs TEMPLATE SITE_FOLDER
// Every file in SITE_FOLDER is listed but the worker itself.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [template, folder] = process.argv.slice(2);
if (!template || !folder) {
  console.error("usage: node stamp_service_worker.mjs TEMPLATE SITE_FOLDER");
  process.exit(2);
}
const worker = "service_worker.js";
const names = readdirSync(folder, { withFileTypes: true })
  .filter(entry => entry.isFile() && entry.name !== worker && !entry.name.endsWith(".part"))
  .map(entry => entry.name)
  .sort();
const hash = createHash("sha256");
const files = {};
for (const name of names) {
  const content = readFileSync(join(folder, name));
  hash.update(`${name}\0`).update(content).update("\0");
  files[name] = createHash("sha256").update(content).digest("hex");
}
const text = readFileSync(template, "utf8")
  .replace("@CONTENT_HASH@", hash.digest("hex").slice(0, 16))
  // The folder itself is index.html, under whatever path it is served.
  .replace("@FILES@", JSON.stringify({ "./": files["index.html"], ...files }, null, 1));
writeFileSync(join(folder, `${worker}.part`), text);
renameSync(join(folder, `${worker}.part`), join(folder, worker));
