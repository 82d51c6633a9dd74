// The whole program in the page, in Debian's chromium: the screens of a
// journey through every menu option, typed on the keyboard and on the
// page's own keys, are the headless display's pictures pixel for pixel;
// the page keeps the keys the program takes, saves PNGs, blinks the cursor
// and says when the program ends.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";
import {
  decodePng, headlessSnapshots, launchChromium, pictureDifference, readIdleCanvas, serveSite, siteFolder,
} from "./harness.mjs";
import { ending, journey, journeyScript } from "./journey.mjs";

// Screens whose picture the PNG button saves, in text and graphics mode.
const savedScreens = new Set(["menu", "function_graph"]);

let site;
let browser;
let expected;

before(async () => {
  // "final": the headless display's picture as the program ends.
  expected = headlessSnapshots(journeyScript, [...journey.map(([name]) => name), "final"]);
  site = await serveSite();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  site?.close();
});

async function openPage(query = "?speed=0") {
  const page = await browser.newPage({ acceptDownloads: true });
  const errors = [];
  page.on("pageerror", error => errors.push(String(error)));
  await page.goto(site.url + query);
  return { page, errors };
}

// Typing methods: each types the keys of a string, "\n" being Enter.
const onScreenKey = character =>
  character === "\n" ? '#teclas button[data-code="13"]' : `#teclas button[data-key="${character}"]`;
const typingMethods = {
  keyboard: (page, keys) => page.keyboard.type(keys),
  "on-screen keys": async (page, keys) => {
    for (const character of keys) await page.click(onScreenKey(character));
  },
};

async function savedPicture(page) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#guardar")]);
  assert.match(download.suggestedFilename(), /^calculo-\d{8}-\d{6}\.png$/);
  return decodePng(readFileSync(await download.path()));
}

for (const [method, type] of Object.entries(typingMethods)) {
  test(`the journey typed with the ${method} shows the headless pictures, then the page says the program ended`, async () => {
    const { page, errors } = await openPage();
    const differences = [];
    let typed = 0;
    for (const [name, keys] of journey) {
      await type(page, keys);
      typed += [...keys].length;
      const difference = pictureDifference(await readIdleCanvas(page, typed), expected[name]);
      if (difference) differences.push(`${name}: ${difference}`);
      if (method === "keyboard" && savedScreens.has(name)) {
        const saved = pictureDifference(await savedPicture(page), expected[name]);
        if (saved) differences.push(`${name}, saved as PNG: ${saved}`);
      }
    }
    assert.deepEqual(differences, []);

    await type(page, ending);
    const last = await readIdleCanvas(page, typed + ending.length, { ended: true });
    assert.equal(pictureDifference(last, expected.final), "", "the last screen");
    assert.equal(await page.isVisible("#aviso"), true);
    assert.equal(await page.textContent("#aviso-texto"), "El programa terminó.");
    await page.click("#de-nuevo");
    assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "started again");
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test("keys the browser would take are the program's, its own shortcuts stay the browser's", async () => {
  const coefficient = headlessSnapshots("x1\n9{bs}5{f1}{tab}{up}\n{snap edited}0\n0\n0\n0\n0\n7\n", ["edited"]);
  const { page, errors } = await openPage();
  await readIdleCanvas(page, 0);
  await page.evaluate(() => {
    window.seenKeys = [];  // registered after the page's own listener, so it sees its verdict
    addEventListener("keydown", event => window.seenKeys.push([event.key, event.defaultPrevented]));
  });
  await page.keyboard.type("x1\n9");
  for (const key of ["Backspace", "5", "F1", "Tab", "ArrowUp", "Control+a", "Enter"]) await page.keyboard.press(key);
  assert.equal(pictureDifference(await readIdleCanvas(page, 10), coefficient.edited), "");
  const verdicts = Object.fromEntries(await page.evaluate(() => window.seenKeys));
  assert.deepEqual(
    { Backspace: verdicts.Backspace, F1: verdicts.F1, Tab: verdicts.Tab, ArrowUp: verdicts.ArrowUp, a: verdicts.a },
    { Backspace: true, F1: true, Tab: true, ArrowUp: true, a: false });
  assert.deepEqual(errors, []);
  await page.close();
});

test("each key gives the program the PC's code: characters, Enter, Esc, Backspace, Tab, 0 and a scan code", async () => {
  // [key, modifiers, what the program takes: a character's Unicode, a PC
  // code below 32, minus a scan code, or 0 for a key left to the browser]
  const cases = [
    ["a", {}, 0x61], ["G", {}, 0x47], ["ñ", {}, 0xf1], ["¿", {}, 0xbf], [" ", {}, 0x20], ["@", { ctrlKey: true, altKey: true, altGraph: true }, 0x40],
    ["Enter", {}, 13], ["Escape", {}, 27], ["Backspace", {}, 8], ["Tab", {}, 9],
    ...["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"].map((key, at) => [key, {}, -(59 + at)]),
    ["Home", {}, -71], ["ArrowUp", {}, -72], ["PageUp", {}, -73], ["ArrowLeft", {}, -75], ["ArrowRight", {}, -77],
    ["End", {}, -79], ["ArrowDown", {}, -80], ["PageDown", {}, -81], ["Insert", {}, -82], ["Delete", {}, -83],
    ["F11", {}, 0], ["F12", {}, 0], ["Shift", {}, 0], ["Dead", {}, 0], ["a", { ctrlKey: true }, 0], ["r", { metaKey: true }, 0],
    ["ArrowLeft", { altKey: true }, 0], ["toString", {}, 0],
  ];
  const { page } = await openPage();
  const given = await page.evaluate(all => all.map(([key, modifiers]) => window.calculoPage.keyFor({ key, ...modifiers })), cases);
  assert.deepEqual(given, cases.map(([, , code]) => code));
  await page.close();
});

test("characters of Spanish keyboards arrive as their code page 437 codes", async () => {
  const characters = "ñÑáéíóúü¿¡";
  const typed = headlessSnapshots(`x${characters}{snap typed}\n7\n`, ["typed"]);
  const { page } = await openPage();
  await page.keyboard.type("x");
  // Each a key of its own, as on a Spanish keyboard: Playwright knows only
  // the US keys, so the key events go to chromium's input directly.
  const input = await page.context().newCDPSession(page);
  for (const character of characters) {
    await input.send("Input.dispatchKeyEvent", { type: "keyDown", key: character, text: character });
    await input.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }
  assert.equal(pictureDifference(await readIdleCanvas(page, 1 + characters.length), typed.typed), "");
  await page.close();
});

test("the cursor blinks in text mode: an underline of the cell's colour, on and off", async () => {
  const { page } = await openPage();
  await page.keyboard.type("x");
  await readIdleCanvas(page, 1);  // off
  const withCursor = await readIdleCanvas(page, 1, { cursorShown: true });
  const menu = expected.menu.indices;
  const changed = [];
  const colours = new Set();
  for (let at = 0; at < menu.length; ++at) {
    if (withCursor.indices[at] === menu[at]) continue;
    changed.push(`${at % 640},${Math.floor(at / 640)}`);
    colours.add(withCursor.indices[at]);
  }
  // The option field's cursor: column 33, row 15, lines 13 and 14 of the cell.
  const underline = [];
  for (const y of [14 * 16 + 13, 14 * 16 + 14]) for (let x = 256; x < 264; ++x) underline.push(`${x},${y}`);
  assert.deepEqual(changed, underline);
  assert.equal(colours.size, 1, "one colour");
  await readIdleCanvas(page, 1);  // and off again
  await page.close();
});

test("the full-screen button enters and leaves full screen, and the keyboard stays with the program", async () => {
  const { page } = await openPage();
  await readIdleCanvas(page, 0);
  await page.click("#completa");
  await page.waitForFunction(() => document.fullscreenElement !== null);
  // Enter and blank go to the program, not to the button just clicked.
  await page.keyboard.press("Enter");
  await page.keyboard.press(" ");
  await readIdleCanvas(page, 2);
  assert.equal(await page.evaluate(() => document.fullscreenElement !== null), true);
  await page.click("#completa");
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.close();
});

test("the picture is 4:3 at the largest whole multiple that fits, or shrunk to fit a small screen", async () => {
  const viewports = [[800, 700], [1400, 1200], [1920, 1080], [2600, 2000], [390, 844], [640, 400]];
  const page = await browser.newPage();
  await page.goto(`${site.url}?speed=0`);
  await readIdleCanvas(page, 0);
  const wrong = [];
  for (const [width, height] of viewports) {
    await page.setViewportSize({ width, height });
    await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));  // resize handled
    const { shown, room } = await page.evaluate(() => {
      const canvas = document.getElementById("pantalla").getBoundingClientRect();
      const frame = document.getElementById("marco");
      return { shown: [canvas.width, canvas.height], room: [frame.clientWidth, frame.clientHeight] };
    });
    const scale = shown[0] / 640;
    const fits = shown[0] <= room[0] && shown[1] <= room[1];
    const nextFits = 640 * (Math.floor(scale) + 1) <= room[0] && 480 * (Math.floor(scale) + 1) <= room[1];
    const whole = scale >= 1 ? Number.isInteger(scale) && !nextFits : Math.abs(scale - Math.min(room[0] / 640, room[1] / 480)) < 0.01;
    if (Math.abs(shown[1] - shown[0] * 0.75) > 0.5 || !fits || !whole) wrong.push(`${width}x${height}: ${shown} in ${room}`);
  }
  assert.deepEqual(wrong, []);
  await page.close();
});

test("the page says why the program cannot run: a bad speed, a page opened from a file", async () => {
  const cases = [
    [`${site.url}?speed=rapido`, /CALCULO_SPEED.*\n.*con un error \(2\)/],
    [pathToFileURL(join(siteFolder, "index.html")).href, /servidor web/],
  ];
  const page = await browser.newPage();
  for (const [address, said] of cases) {
    await page.goto(address);
    await page.waitForSelector("#aviso:not([hidden])", { timeout: 30000 });
    assert.match(await page.textContent("#aviso-texto"), said, address);
  }
  await page.close();
});
