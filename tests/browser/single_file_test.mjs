// calculo.html, the whole site in one file, opened from the disk with no
// server and no network, in each engine: the journey shows the headless
// pictures pixel for pixel, the PNG button saves the picture, the panel
// lists the exact points, the program ends and starts again; «Marcas
// exactas» draws with the program the file holds; the file stays small
// enough to send by e-mail; and damaged, it says so.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { after, before, test } from "node:test";
import {
  browsersOfFile, decodePng, enginesOf, headlessSnapshots, lacking, nativePicture, onEngine, pictureDifference, readIdleCanvas,
  siteFolder,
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

test("calculo.html's «Marcas exactas» draws with the program it holds what calculo --picture --marks exactas draws", onEngine("chromium"), async () => {
  const expected = nativePicture(["--view", "funcion", "--coefficients", "0 0 1 0 -3 0", "--scale", "50", "--marks", "exactas"]);
  const page = await (await browsers.get("chromium")).open(`${pathToFileURL(singleFile).href}?speed=0`, { offline: true });
  await readIdleCanvas(page, 0);
  await page.click("#marcas");
  await page.evaluate(() => document.getElementById("pantalla").focus());
  const keys = "x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n";
  await page.type(keys);
  await page.waitFor(() => window.calculoPage.exactMarksShown);
  assert.equal(pictureDifference(await readIdleCanvas(page, keys.length), expected), "");
  assert.deepEqual(await page.errors(), []);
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

for (const engine of enginesOf(["chromium", "firefox", "webkit"])) test(`${engine}: a damaged calculo.html says that it is damaged and should be copied again`, async t => {
  const whole = readFileSync(singleFile, "utf8");
  const base64 = whole.indexOf('atob("') + 6;
  const inMiddle = base64 + 40000;
  const otherCharacter = whole[inMiddle] === "A" ? "B" : "A";
  const pageScript = whole.indexOf("const programScreen");
  // [what was done to the file, the file]
  const damages = [
    ["one base64 character changed", whole.slice(0, inMiddle) + otherCharacter + whole.slice(inMiddle + 1)],
    ["cut in the middle", whole.slice(0, Math.floor(whole.length / 2))],
    ["one byte of the page's script changed", whole.slice(0, pageScript) + "c0nst" + whole.slice(pageScript + 5)],
  ];
  const browser = await browsers.get(engine);
  const offline = !lacking(t, browser, "offline", "a file's page fetches nothing anyway");
  const page = await browser.open(undefined, { offline });
  const folder = mkdtempSync(join(tmpdir(), "calculo-damaged-"));
  const wrong = [];
  try {
    for (const [at, [damage, text]] of damages.entries()) {
      const file = join(folder, `${at}`, "calculo.html");
      mkdirSync(dirname(file));
      writeFileSync(file, text);
      await page.goto(pathToFileURL(file).href);
      const said = await page.waitFor(() => {
        const text = document.body?.innerText ?? document.documentElement.innerText;
        return /está dañado/.test(text) && text;
      }).catch(() => null);
      if (said === null) wrong.push(`${damage}: no word of the damage`);
      else if (/servidor web|Cargando el programa/.test(said)) wrong.push(`${damage}: ${said}`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await page.close();
  assert.deepEqual(wrong, []);
});
