// The served site as an installed app, in a folder deep in a static server
// (Python's, with its dates for the browser's own cache): chromium finds
// nothing against installing it and reads its manifest and icons; after one
// visit it opens and runs with no network and no server, in each engine;
// a version published later runs at the next visit online, page and
// program alike, its cache taking the old one's place; and one caught half
// published is never cached, and the page says so.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import {
  browsersOfFile, decodePng, enginesOf, headlessSnapshots, lacking, launch, onEngine, pictureDifference, readIdleCanvas,
  siteFolder,
} from "./harness.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const optionFive = "x1\n0\n0\n1\n0\n-3\n0\n2\n5\n50\n";  // x³ − 3x, both graphs at scale 50
const allEngines = enginesOf(["chromium", "firefox", "webkit"]);
const browsers = browsersOfFile();
let expected;
const folders = [];
const servers = [];

before(() => {
  expected = headlessSnapshots(`{snap title}${optionFive}{snap both}x7\n`, ["title", "both"]);
});

after(async () => {
  await browsers.close();
  for (const server of servers) server.kill();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

function temporaryFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), name));
  folders.push(folder);
  return folder;
}

// A copy of the site that a test may change, in a folder deep in Python's
// static server, as a school's server would hold it.
async function servedCopy(path = "escuela/matematica/calculo") {
  const root = temporaryFolder("calculo-server-");
  mkdirSync(join(root, path), { recursive: true });
  cpSync(siteFolder, join(root, path), { recursive: true });
  // Published days ago: the browser's own cache may keep such files a while.
  const before = new Date(Date.now() - 10 * 24 * 3600 * 1000);
  for (const name of readdirSync(join(root, path))) utimesSync(join(root, path, name), before, before);
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", root],
                       { stdio: ["ignore", "pipe", "ignore"] });
  servers.push(server);
  const port = await new Promise((done, failed) => {
    server.stdout.on("data", text => { const found = /port (\d+)/.exec(text); if (found) done(found[1]); });
    server.on("exit", () => failed(new Error("python3 -m http.server ended")));
  });
  return { folder: join(root, path), url: `http://127.0.0.1:${port}/${path}/`, close: () => server.kill() };
}

// Opens the site and waits until its worker has cached it and controls the page.
async function visit(browser, url) {
  const page = await browser.open(`${url}?speed=0`);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise(done => setTimeout(done, 20));
  });
  return page;
}

const cacheNames = page => page.evaluate(() => caches.keys());
// The cache the site's worker fills: its folder and the hash of its files.
const workerCacheName = (folder, url) =>
  `calculo ${url} ${readFileSync(join(folder, "service_worker.js"), "utf8").match(/\}([0-9a-f]{16})`/)[1]}`;

test("chromium finds the site installable, its manifest in Spanish with 192 and 512 px icons, maskable", onEngine("chromium"), async () => {
  const site = await servedCopy();
  const browser = await launch("chromium", { profile: temporaryFolder("calculo-profile-") });
  const page = await visit(browser, site.url);
  const cdp = await page.native.context().newCDPSession(page.native);
  assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
  const { url, errors, data } = await cdp.send("Page.getAppManifest");
  assert.equal(url, `${site.url}manifest.webmanifest`);
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.equal(manifest.lang, "es");
  assert.match(manifest.name, /Cálculo/);
  assert.match(manifest.description, /derivada/);
  // Relative, so that the folder works under any path of any server.
  assert.deepEqual([manifest.start_url, manifest.scope], ["./", "./"]);
  const icons = [];
  for (const icon of manifest.icons) {
    const file = Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer());
    const { width, height } = decodePng(file);
    icons.push(`${icon.sizes} ${icon.type} ${icon.purpose}: ${width}x${height}`);
  }
  assert.deepEqual(icons.sort(), [
    "192x192 image/png any: 192x192", "192x192 image/png maskable: 192x192",
    "512x512 image/png any: 512x512", "512x512 image/png maskable: 512x512"]);
  await browser.close();
  site.close();
});

// With no switch to take the browser offline, the server stopped is the network gone.
async function goOffline(t, browser, page) {
  if (!lacking(t, browser, "offline", "the server stopped is the network gone")) await page.setOffline(true);
}

for (const engine of allEngines) test(`${engine}: after one visit the site opens with the network gone and the server stopped, and runs option 5`, async t => {
  const site = await servedCopy();
  const browser = await browsers.get(engine);
  const page = await visit(browser, site.url);
  site.close();
  await goOffline(t, browser, page);
  await page.reload();
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "title");
  await page.type(optionFive);
  assert.equal(pictureDifference(await readIdleCanvas(page, [...optionFive].length), expected.both), "", "both graphs");
  await page.close();
});

for (const engine of allEngines) test(`${engine}: a version published later runs at the next visit, its cache takes the old one's place, another site's stays`, { timeout: 120000 }, async t => {
  const site = await servedCopy();
  const browser = await browsers.get(engine);
  const page = await visit(browser, site.url);
  const first = workerCacheName(site.folder, site.url);
  assert.deepEqual(await cacheNames(page), [first]);
  // Another site's cache on the same server stays.
  await page.evaluate(() => caches.open("another site"));

  // A new page and a new program, whose files keep their names.
  const index = join(site.folder, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("</head>", "<script>window.published = 2;</script>\n</head>"));
  const program = join(site.folder, "calculo.js");
  writeFileSync(program, `${readFileSync(program, "utf8")}\nwindow.publishedProgram = 2;\n`);
  execFileSync(process.execPath, [join(root, "tools/stamp_service_worker.mjs"), join(root, "platform/browser/service_worker.js"), site.folder]);
  const second = workerCacheName(site.folder, site.url);
  assert.notEqual(second, first);
  // Published now, later than the visit to the second.
  const now = new Date(Date.now() + 2000);
  for (const name of ["index.html", "calculo.js", "service_worker.js"]) utimesSync(join(site.folder, name), now, now);

  await page.reload();
  assert.deepEqual(await page.evaluate(() => [window.published, window.publishedProgram]), [2, 2]);
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "the new version runs");
  // The new worker takes over once it has cached the new version whole.
  await page.evaluate(async names => {
    while (String((await caches.keys()).sort()) !== names) await new Promise(done => setTimeout(done, 20));
  }, String(["another site", second].sort()));
  // And the new copy is the one used offline.
  site.close();
  await goOffline(t, browser, page);
  await page.reload();
  assert.deepEqual(await page.evaluate(() => [window.published, window.publishedProgram]), [2, 2]);
  await page.close();
});

for (const engine of allEngines) test(`${engine}: a site caught half published (a new page and program, the old .wasm) is never cached, and the page says so`, { timeout: 120000 }, async t => {
  const site = await servedCopy();
  const browser = await browsers.get(engine);
  const page = await visit(browser, site.url);
  const first = workerCacheName(site.folder, site.url);

  // The next version, built whole elsewhere; then its page, program and
  // worker published, the old .wasm still in place.
  const next = temporaryFolder("calculo-next-");
  cpSync(site.folder, next, { recursive: true });
  writeFileSync(join(next, "index.html"), readFileSync(join(next, "index.html"), "utf8").replace("</head>", "<script>window.published = 2;</script>\n</head>"));
  writeFileSync(join(next, "calculo.js"), `${readFileSync(join(next, "calculo.js"), "utf8")}\nwindow.publishedProgram = 2;\n`);
  execFileSync(process.execPath, [join(root, "tools/stamp_program_build.mjs"), join(next, "calculo.js"), join(next, "calculo.wasm")]);
  execFileSync(process.execPath, [join(root, "tools/stamp_service_worker.mjs"), join(root, "platform/browser/service_worker.js"), next]);
  const now = new Date(Date.now() + 2000);
  for (const name of ["index.html", "calculo.js", "service_worker.js"]) {
    cpSync(join(next, name), join(site.folder, name));
    utimesSync(join(site.folder, name), now, now);
  }

  await page.reload();
  const said = await page.waitFor(() => {
    const lines = [...document.querySelectorAll("#aviso p")].map(line => line.textContent);
    return lines.some(line => /dos versiones distintas/.test(line)) && lines.some(line => /llegó incompleta/.test(line)) && lines;
  }, null, { timeout: 60000 });
  assert.ok(!said.some(line => /se detuvo/.test(line)), said.join("\n"));
  assert.deepEqual(await cacheNames(page), [first], "the version before stays the one kept");
  // Offline, the version before runs whole.
  site.close();
  await goOffline(t, browser, page);
  await page.reload();
  assert.equal(await page.evaluate(() => window.published ?? null), null);
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "the version before runs");
  await page.close();
});
