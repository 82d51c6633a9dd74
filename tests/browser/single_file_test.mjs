// calculo.html, the whole site in one file, opened from the disk with no
// server and no network, in each engine: the journey shows the headless
// pictures pixel for pixel, the PNG button saves the picture, the panel
// lists the exact points, the program ends and starts again; and the file
// stays small enough to send by e-mail.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { after, before, test } from "node:test";
import {
  browsersOfFile, decodePng, enginesOf, headlessSnapshots, lacking, onEngine, pictureDifference, readIdleCanvas, siteFolder,
} from "./harness.mjs";
import { ending, journey, journeyScript } from "./journey.mjs";

const singleFile = join(siteFolder, "calculo.html");
const browsers = browsersOfFile();
let expected;

before(() => {
  expected = headlessSnapshots(journeyScript, [...journey.map(([name]) => name), "final"]);
});

after(() => browsers.close());

for (const engine of enginesOf(["chromium", "firefox", "webkit"])) test(`${engine}: calculo.html opened as a file, offline, plays the journey as the headless display draws it`, async t => {
  const browser = await browsers.get(engine);
  const offline = !lacking(t, browser, "offline", "the page's loads are checked to be the file's own alone");
  const page = await browser.open(`${pathToFileURL(singleFile).href}?speed=0`, { offline });

  const differences = [];
  let typed = 0;
  for (const [name, keys] of journey) {
    await page.type(keys);
    typed += [...keys].length;
    const difference = pictureDifference(await readIdleCanvas(page, typed), expected[name]);
    if (difference) differences.push(`${name}: ${difference}`);
    if (name === "function_graph") {
      const saved = pictureDifference(decodePng((await page.download("#guardar")).bytes), expected[name]);
      if (saved) differences.push(`${name}, saved as PNG: ${saved}`);
    }
  }
  assert.deepEqual(differences, []);
  assert.match(await page.text("#puntos-tabla"), /^Y = X³ - 3X\n/, "the panel of exact points");
  // Nothing but the file itself and the picture saved from the page.
  const loads = await page.evaluate(() => performance.getEntriesByType("resource").map(entry => entry.name));
  assert.deepEqual(loads.filter(url => !/^(file|blob|data):/.test(url)), []);
  await page.type(ending);
  const last = await readIdleCanvas(page, typed + ending.length, { ended: true });
  assert.equal(pictureDifference(last, expected.final), "", "the last screen");
  assert.deepEqual(await page.errors(), []);
  await page.click("#de-nuevo");
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "started again");
  await page.close();
});

test("calculo.html is one file of at most 110 KB gzipped that refers to no other", () => {
  const text = readFileSync(singleFile);
  const gzipped = gzipSync(text, { level: 9 }).length;
  assert.ok(gzipped <= 110 * 1024, `${gzipped} bytes gzipped`);
  const page = text.toString("utf8");
  assert.deepEqual(page.match(/\b(src|href)="(?!data:)[^"]*"/g) ?? [], []);
});

test("calculo.html in a browser that cannot inflate its program says so, and what to do", onEngine("chromium"), async () => {
  const browser = await browsers.get("chromium");
  const page = await browser.open(pathToFileURL(singleFile).href, { beforeLoad: () => { delete window.DecompressionStream; } });
  await page.waitFor(() => document.getElementById("aviso").textContent !== "", null, { timeout: 30000 });
  assert.match(await page.text("#aviso"), /demasiado antiguo para calculo\.html.*sitio de la escuela/);
  await page.close();
});

