// calculo.html, the whole site in one file, opened from the disk with no
// server and no network: the journey shows the headless pictures pixel for
// pixel, the PNG button saves the picture, the panel lists the exact
// points, the program ends and starts again; the file stays small enough
// to send by e-mail; and damaged, it says so.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { after, before, test } from "node:test";
import { decodePng, headlessSnapshots, launchChromium, pictureDifference, readIdleCanvas, siteFolder } from "./harness.mjs";
import { ending, journey, journeyScript } from "./journey.mjs";

const singleFile = join(siteFolder, "calculo.html");
let browser;
let expected;

before(async () => {
  expected = headlessSnapshots(journeyScript, [...journey.map(([name]) => name), "final"]);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test("calculo.html opened as a file, offline, plays the journey as the headless display draws it", async () => {
  const context = await browser.newContext({ acceptDownloads: true, offline: true });
  const page = await context.newPage();
  const errors = [];
  const requests = [];
  page.on("pageerror", error => errors.push(String(error)));
  page.on("request", request => requests.push(request.url()));
  await page.goto(`${pathToFileURL(singleFile).href}?speed=0`);

  const differences = [];
  let typed = 0;
  for (const [name, keys] of journey) {
    await page.keyboard.type(keys);
    typed += [...keys].length;
    const difference = pictureDifference(await readIdleCanvas(page, typed), expected[name]);
    if (difference) differences.push(`${name}: ${difference}`);
    if (name === "function_graph") {
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#guardar")]);
      const saved = pictureDifference(decodePng(readFileSync(await download.path())), expected[name]);
      if (saved) differences.push(`${name}, saved as PNG: ${saved}`);
    }
  }
  assert.deepEqual(differences, []);
  assert.match(await page.textContent("#puntos-tabla"), /^Y = X³ - 3X\n/, "the panel of exact points");
  await page.keyboard.type(ending);
  const last = await readIdleCanvas(page, typed + ending.length, { ended: true });
  assert.equal(pictureDifference(last, expected.final), "", "the last screen");
  await page.click("#de-nuevo");
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "started again");

  assert.deepEqual(errors, []);
  // Nothing but the file itself and the picture saved from the page.
  assert.deepEqual(requests.filter(url => !url.startsWith("file:") && !url.startsWith("blob:") && !url.startsWith("data:")), []);
  await context.close();
});

test("calculo.html is one file of at most 110 KB gzipped that refers to no other", () => {
  const text = readFileSync(singleFile);
  const gzipped = gzipSync(text, { level: 9 }).length;
  assert.ok(gzipped <= 110 * 1024, `${gzipped} bytes gzipped`);
  const page = text.toString("utf8");
  assert.deepEqual(page.match(/\b(src|href)="(?!data:)[^"]*"/g) ?? [], []);
});

test("calculo.html in a browser that cannot inflate its program says so, and what to do", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => { delete window.DecompressionStream; });
  const page = await context.newPage();
  await page.goto(pathToFileURL(singleFile).href);
  await page.waitForFunction(() => document.getElementById("aviso").textContent !== "", null, { timeout: 30000 });
  assert.match(await page.textContent("#aviso"), /demasiado antiguo para calculo\.html.*sitio de la escuela/);
  await context.close();
});


test("a damaged calculo.html says that it is damaged and should be copied again", async () => {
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
  const folder = mkdtempSync(join(tmpdir(), "calculo-damaged-"));
  const wrong = [];
  try {
    for (const [damage, text] of damages) {
      const file = join(folder, "calculo.html");
      writeFileSync(file, text);
      const context = await browser.newContext({ offline: true });
      const page = await context.newPage();
      await page.goto(pathToFileURL(file).href);
      const said = await page.waitForFunction(() => {
        const text = document.body?.innerText ?? document.documentElement.innerText;
        return /está dañado/.test(text) && text;
      }, null, { timeout: 30000 }).then(handle => handle.jsonValue(), () => null);
      if (said === null) wrong.push(`${damage}: no word of the damage`);
      else if (/servidor web|Cargando el programa/.test(said)) wrong.push(`${damage}: ${said}`);
      await context.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(wrong, []);
});
