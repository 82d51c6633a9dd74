// Build tool: writes the site's service worker from its template, with the
// list of the site's files and a cache name made of a hash of their
// contents, so that any change to the site is a new cache.
//
//   node stamp_service_worker.mjs TEMPLATE SITE_FOLDER
// Every file in SITE_FOLDER is listed but the worker itself and
// calculo.html (the site in one file, which has no need of it).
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
  .filter(entry => entry.isFile() && ![worker, "calculo.html"].includes(entry.name) && !entry.name.endsWith(".part"))
  .map(entry => entry.name)
  .sort();
const hash = createHash("sha256");
for (const name of names) hash.update(`${name}\0`).update(readFileSync(join(folder, name))).update("\0");
const text = readFileSync(template, "utf8")
  .replace("@CONTENT_HASH@", hash.digest("hex").slice(0, 16))
  // The folder itself is index.html, under whatever path it is served.
  .replace("@FILES@", JSON.stringify(["./", ...names]));
writeFileSync(join(folder, `${worker}.part`), text);
renameSync(join(folder, `${worker}.part`), join(folder, worker));
