// The whole program in the page: the screens of a journey through every
// menu option, typed on the keyboard and on the page's own keys, are the
// headless display's pictures pixel for pixel and its text copy is the
// headless display's text; the page keeps the keys the program takes,
// saves pictures, blinks the cursor, fills any screen crisply, is used by
// keyboard alone and says in Spanish what went wrong. All of it in
// chromium; the journey typed on the keyboard, the keys, full screen and
// the keyboard alone in firefox and webkit too.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { after, before, test } from "node:test";
import {
  browsersOfFile, decodePng, enginesOf, headlessScreens, headlessSnapshots, lacking, onEngine, palette, pictureDifference,
  readIdleCanvas, serveSite, shownCanvasSelector, siteFolder,
} from "./harness.mjs";
import { ending, journey, journeyScript } from "./journey.mjs";

const startHint = "Pulse una tecla o toque la pantalla para empezar.";
// Screens whose picture "Guardar imagen" saves, in text and graphics mode.
const savedScreens = new Set(["menu", "function_graph"]);
// The screens drawn at the typed scale, whose text copy names it.
const scaledDrawings = new Set(["function_graph", "derivative_graph", "both_graphs"]);

const allEngines = enginesOf(["chromium", "firefox", "webkit"]);
const browsers = browsersOfFile();
let site;
let expected;
let expectedTexts;

before(async () => {
  // "final": the headless display's picture as the program ends.
  const screens = headlessScreens(journeyScript, [...journey.map(([name]) => name), "final"]);
  expected = Object.fromEntries(Object.entries(screens).map(([name, { picture }]) => [name, picture]));
  expectedTexts = Object.fromEntries(Object.entries(screens).map(([name, { text }]) => [name, text]));
  // Where the title says "Cargando..." as it waits for a key, the page says what to do.
  expectedTexts.title = expectedTexts.title.replace(/^Cargando\.\.\. *$/m, row => startHint.padEnd(row.length));
  site = await serveSite();
});

after(async () => {
  await browsers.close();
  site?.close();
});

// A page of the site on engine; options as the harness's open.
async function openPage(engine, query = "?speed=0", options = {}) {
  const browser = await browsers.get(engine);
  return browser.open(site.url + query, options);
}

// Typing methods: each types the keys of a string, "\n" being Enter and
// "x" any key (where the program waits for one).
const onScreenKey = character =>
  character === "\n" ? '#teclas button[data-code="13"]'
    : character === "x" ? "#cualquiera" : `#teclas button[data-key="${character}"]`;
const typingMethods = {
  keyboard: { touch: false, engines: allEngines, type: (page, keys) => page.type(keys) },
  "on-screen keys": {
    touch: true,
    engines: allEngines,
    type: async (page, keys) => {
      for (const character of keys) await page.click(onScreenKey(character));
    },
  },
};

const textCopy = page => page.text("#texto-pantalla");
const notice = page => page.evaluate(() => [...document.querySelectorAll("#aviso p")].map(line => line.textContent));

async function savedPicture(page) {
  const { name, bytes } = await page.download("#guardar");
  assert.match(name, /^calculo-\d{8}-\d{6}(-\d+)?\.png$/);
  return decodePng(bytes);
}

// What the text copy says of a drawing: its texts, the formula lines the
// text screen showed, and at last that a key returns to the menu.
function checkDrawingText(name, text, formulas, problems) {
  const lines = text.split("\n");
  if (lines.at(-1) !== "Dibujo terminado: pulse una tecla para volver al menú.") problems.push(`${name}: ends ${lines.at(-1)}`);
  for (const formula of formulas) if (!lines.includes(formula)) problems.push(`${name}: no "${formula}"`);
  if (scaledDrawings.has(name) && !lines.includes("Escala:50")) problems.push(`${name}: no scale in ${text}`);
  if (name === "function_graph" && lines[0] !== "Gráfica de la función") problems.push(`${name}: title ${lines[0]}`);
}

for (const [method, { touch, engines, type }] of Object.entries(typingMethods)) {
  for (const engine of engines) {
  test(`${engine}: the journey typed with the ${method} shows the headless pictures and texts, then the page says the program ended`, async t => {
    const browser = await browsers.get(engine);
    if (touch && lacking(t, browser, "touch", "the page's keys stay hidden without one, and nothing else changes")) {
      const page = await browser.open(`${site.url}?speed=0`);
      assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "");
      assert.equal(await page.visible("#teclas"), false);
      await page.close();
      return;
    }
    const page = await browser.open(`${site.url}?speed=0`, { touch });
    const differences = [];
    let typed = 0;
    let formulas = [];
    for (const [name, keys] of journey) {
      await type(page, keys);
      typed += [...keys].length;
      const difference = pictureDifference(await readIdleCanvas(page, typed), expected[name]);
      if (difference) differences.push(`${name}: ${difference}`);
      const text = await textCopy(page);
      if (expectedTexts[name] !== null) {
        if (text !== expectedTexts[name]) differences.push(`${name}: the text copy is\n${text}`);
        const shown = expectedTexts[name].split("\n").filter(row => /^(Su funcion es|La derivada es):/.test(row));
        if (shown.length) formulas = shown.map(row => row.trim());
      } else {
        checkDrawingText(name, text, formulas, differences);
      }
      if (method === "keyboard" && savedScreens.has(name)) {
        const saved = pictureDifference(await savedPicture(page), expected[name]);
        if (saved) differences.push(`${name}, saved as PNG: ${saved}`);
      }
    }
    assert.deepEqual(differences, []);

    await type(page, ending);
    const last = await readIdleCanvas(page, typed + ending.length, { ended: true });
    assert.equal(pictureDifference(last, expected.final), "", "the last screen");
    assert.deepEqual(await notice(page), ["El programa terminó.", "Empezar de nuevo"]);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), "Empezar de nuevo");
    await page.click("#de-nuevo");
    assert.equal(pictureDifference(await readIdleCanvas(page, 0), expected.title), "", "started again");
    assert.deepEqual(await page.errors(), []);
    await page.close();
  });
  }
}

test("new lines are announced politely when the program waits, not the typed keys nor a drawing's readouts", onEngine("chromium"), async () => {
  const page = await openPage("chromium");
  const announced = () => page.text("#anuncio");
  let typed = 0;
  const typeAndWait = async keys => {
    await page.type(keys);
    typed += [...keys].length;
    await readIdleCanvas(page, typed);
  };
  assert.equal(await page.attribute("#anuncio", "aria-live"), "polite");
  await readIdleCanvas(page, 0);
  const title = (await announced()).split("\n");
  assert.equal(title.at(-1), startHint, "the title's last row");
  assert.doesNotMatch((await announced()) + await textCopy(page), /Cargando/);
  await typeAndWait("x");
  const menu = (await announced()).split("\n");
  assert.equal(menu.at(-1), "OPCION:");
  assert.ok(menu.includes("7) Salir..."), menu.join("\n"));
  await typeAndWait("3\n");
  assert.equal(await announced(), "Todavia no a ingresado coeficientes o no a derivado la función...", "the refusal");
  await typeAndWait("x");
  await typeAndWait("1\n");
  assert.equal(await announced(), "Ingrese a?:");
  await typeAndWait("2");
  assert.equal(await announced(), "Ingrese a?:", "the typed digit");
  await typeAndWait("\n0\n0\n0\n0\n0\n");
  assert.ok((await announced()).split("\n").includes("Su funcion es: Y = 2.00Xexp5"), await announced());
  await typeAndWait("2\n");
  assert.equal(await announced(), "La derivada es: Y' = 10.00Xexp4");
  await typeAndWait("3\n");
  assert.equal(await announced(), "Ingrese la escala(%):");
  await typeAndWait("50\n");
  // A finished drawing is said in words (page_features_test.mjs), not as the text copy's labels.
  assert.deepEqual((await announced()).split("\n").slice(0, 2), ["Gráfica de la función, a escala 50.", "Y = 2 por X⁵."]);
  assert.match(await textCopy(page), /^Gráfica de la función\neje Y\n/);
  assert.doesNotMatch(await announced(), /\d\.\d{6}/, "a readout");
  await page.close();
});

for (const engine of allEngines) test(`${engine}: keys the browser would take are the program's, its own shortcuts stay the browser's`, async () => {
  const coefficient = headlessSnapshots("x1\n9{bs}5{f1}{tab}{up}\n{snap edited}0\n0\n0\n0\n0\n7\n", ["edited"]);
  const page = await openPage(engine);
  await readIdleCanvas(page, 0);
  await page.evaluate(() => {
    window.seenKeys = [];  // registered after the page's own listener, so it sees its verdict
    addEventListener("keydown", event => window.seenKeys.push([event.key, event.defaultPrevented]));
  });
  await page.type("x1\n9");
  for (const key of ["Backspace", "5", "F1", "Tab", "ArrowUp", "Control+a", "Enter"]) await page.press(key);
  assert.equal(pictureDifference(await readIdleCanvas(page, 10), coefficient.edited), "");
  const verdicts = Object.fromEntries(await page.evaluate(() => window.seenKeys));
  assert.deepEqual(
    { Backspace: verdicts.Backspace, F1: verdicts.F1, Tab: verdicts.Tab, ArrowUp: verdicts.ArrowUp, a: verdicts.a },
    { Backspace: true, F1: true, Tab: true, ArrowUp: true, a: false });
  assert.deepEqual(await page.errors(), []);
  await page.close();
});

test("each key gives the program the PC's code: characters, Enter, Esc, Backspace, Tab, 0 and a scan code", onEngine("chromium"), async () => {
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
  const page = await openPage("chromium");
  const given = await page.evaluate(all => all.map(([key, modifiers]) => window.calculoPage.keyFor({ key, ...modifiers })), cases);
  assert.deepEqual(given, cases.map(([, , code]) => code));
  await page.close();
});

test("characters of Spanish keyboards arrive as their code page 437 codes", onEngine("chromium"), async () => {
  const characters = "ñÑáéíóúü¿¡";
  const typed = headlessSnapshots(`x${characters}{snap typed}\n7\n`, ["typed"]);
  const page = await openPage("chromium");
  await page.type("x");
  // Each a key of its own, as on a Spanish keyboard: Playwright knows only
  // the US keys, so the key events go to chromium's input directly.
  const input = await page.native.context().newCDPSession(page.native);
  for (const character of characters) {
    await input.send("Input.dispatchKeyEvent", { type: "keyDown", key: character, text: character });
    await input.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
  }
  assert.equal(pictureDifference(await readIdleCanvas(page, 1 + characters.length), typed.typed), "");
  await page.close();
});

test("the cursor blinks in text mode: an underline of the cell's colour, on and off", onEngine("chromium"), async () => {
  const page = await openPage("chromium");
  await page.type("x");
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

test("a screen mode's canvas put away during the other mode keeps its picture, without the cursor", onEngine("chromium"), async () => {
  // Each mode keeps a canvas of its own, and the program sends a canvas
  // only the rows that differ from its last picture: a cursor left on the
  // text screen's canvas would stay there on the rows that did not change.
  const page = await openPage("chromium");
  const title = await readIdleCanvas(page, 0);
  await page.evaluate(() => {
    const shown = window.calculoPage;
    const show = shown.show.bind(shown);
    shown.show = () => {};  // the program paints no more
    const unchanged = { buffer: new ArrayBuffer(0), at: 0, firstRow: 0, rows: 0 };
    show(unchanged, 400, { x: 8, y: 13, width: 8, height: 2, colour: 15 });
    show({ buffer: new ArrayBuffer(640 * 480 * 4), at: 0, firstRow: 0, rows: 480 }, 480, null);
    show(unchanged, 400, null);
  });
  assert.equal(pictureDifference(await readIdleCanvas(page, 0), title), "");
  await page.close();
});

for (const engine of allEngines) test(`${engine}: the full-screen button enters and leaves full screen, and the keyboard stays with the program`, async t => {
  const page = await openPage(engine);
  await readIdleCanvas(page, 0);
  assert.equal(await page.text("#completa"), "Pantalla completa");
  await page.click("#completa");
  await page.waitFor(() => document.fullscreenElement !== null &&
    document.getElementById("completa").textContent === "Salir de pantalla completa");
  assert.equal(await page.visible("#guardar"), false, "only the picture and the way back");
  // Enter and blank go to the program, not to the button just clicked.
  await page.press("Enter");
  await page.press(" ");
  await readIdleCanvas(page, 2);
  assert.equal(await page.evaluate(() => document.fullscreenElement !== null), true);
  await page.click("#completa");
  await page.waitFor(() => document.fullscreenElement === null &&
    document.getElementById("completa").textContent === "Pantalla completa");
  // A browser without full screen (a phone's, often) shows no such button.
  const browser = await browsers.get(engine);
  const cannotMakeOne = lacking(t, browser, "beforeLoad",
                                "a browser without full screen is not made here; the button follows document.fullscreenEnabled");
  if (cannotMakeOne) assert.equal(await page.evaluate(() => document.fullscreenEnabled), await page.visible("#completa"));
  await page.close();
  if (cannotMakeOne) return;
  const without = await openPage(engine, "?speed=0", {
    beforeLoad: () => Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => false }),
  });
  await readIdleCanvas(without, 0);
  assert.equal(await without.visible("#completa"), false);
  await without.close();
});

// Paints the canvas with PC colours in a cycle of three along rows and
// columns, takes a screenshot in device pixels and measures, across the
// middle row and column of the picture, how wide each PC pixel came out:
// a colour outside the cycle is a blend, a skipped colour a lost pixel.
async function measuredPixels(page, ratio) {
  const shown = await page.evaluate(([colours, shownCanvas]) => {
    window.calculoPage.show = () => {};  // the program paints no more
    const canvas = document.querySelector(shownCanvas);
    const context = canvas.getContext("2d");
    const cycle = colours.map(([r, g, b]) => `rgb(${r},${g},${b})`);
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < 640; ++x) {
        context.fillStyle = cycle[(x + y) % 3];
        context.fillRect(x, y, 1, 1);
      }
    }
    const box = canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height, rows: canvas.height };
  }, [[palette[15], palette[12], palette[10]], shownCanvasSelector]);
  await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
  const shot = decodePng(await page.screenshot());
  const [left, top] = [Math.round(shown.left * ratio), Math.round(shown.top * ratio)];
  const [width, height] = [Math.round(shown.width * ratio), Math.round(shown.height * ratio)];
  const runs = pixels => {
    const sizes = [];
    let previous = null;
    for (const pixel of pixels) {
      if (pixel === previous) ++sizes[sizes.length - 1];
      else sizes.push(1);
      if (previous !== null && pixel !== previous && ![[15, 12], [12, 10], [10, 15]].some(([a, b]) => a === previous && b === pixel)) {
        return { broken: `${previous} then ${pixel}` };
      }
      previous = pixel;
    }
    return { sizes };
  };
  const row = Array.from({ length: width }, (_, x) => shot.indices[(top + (height >> 1)) * shot.width + left + x]);
  const column = Array.from({ length: height }, (_, y) => shot.indices[(top + y) * shot.width + left + (width >> 1)]);
  return { columns: runs(row), rows: runs(column), width, height, pictureRows: shown.rows };
}

test("the picture fills the room the page's controls leave, crisp at any factor, keys beside it on a touch screen held sideways", onEngine("chromium"), async () => {
  // [width, height, device pixel ratio, touch screen]
  const viewports = [
    [320, 568, 2, true], [390, 844, 3, true], [844, 390, 3, true], [568, 320, 2, true], [820, 1180, 2, true],
    [1180, 820, 2, true], [412, 915, 2.625, true], [1366, 768, 1, false], [1920, 947, 1, false],
    [1536, 730, 1.25, false], [1366, 768, 1.5, false], [3840, 2160, 1, false], [1280, 720, 1.75, false],
  ];
  const wrong = [];
  for (const [width, height, ratio, touch] of viewports) {
    const name = `${width}x${height}@${ratio}${touch ? " touch" : ""}`;
    const page = await openPage("chromium", "?speed=0", { width, height, ratio, touch });
    await readIdleCanvas(page, 0);
    const layout = await page.evaluate(() => {
      const box = id => document.getElementById(id).getBoundingClientRect().toJSON();
      const controls = [...document.querySelectorAll("#controles button")].filter(button => button.offsetParent !== null);
      return {
        picture: box("pantalla"), room: box("marco"), keys: document.getElementById("teclas").offsetParent ? box("teclas") : null,
        controls: controls.map(button => button.getBoundingClientRect().toJSON()),
      };
    });
    const { picture, room, keys, controls } = layout;
    const within = (inner, outer) => inner.left >= outer.left - 0.01 && inner.top >= outer.top - 0.01 &&
      inner.right <= outer.right + 0.01 && inner.bottom <= outer.bottom + 0.01;
    const screen = { left: 0, top: 0, right: width, bottom: height };
    if (Math.abs(picture.height * 4 / 3 - picture.width) > 1.5 / ratio) wrong.push(`${name}: ${picture.width}x${picture.height} is not 4:3`);
    if (!within(picture, room) || !within(room, screen)) wrong.push(`${name}: the picture is cut off`);
    if (picture.width < 0.9 * room.width && picture.height < 0.9 * room.height) {
      wrong.push(`${name}: ${picture.width}x${picture.height} in a room of ${room.width}x${room.height}`);
    }
    if (picture.width < 0.9 * width && picture.height < 0.75 * height) wrong.push(`${name}: the controls take too much room`);
    const outside = controls.filter(control => !within(control, screen));
    if (outside.length) wrong.push(`${name}: ${outside.length} buttons off the screen`);
    if (touch !== (keys !== null)) wrong.push(`${name}: the keys are ${keys ? "shown" : "hidden"}`);
    if (keys && width > height && keys.left < picture.right) wrong.push(`${name}: the keys are not beside the picture`);
    if (keys && width < height && keys.top < picture.bottom) wrong.push(`${name}: the keys are not under the picture`);
    // Nearest neighbour on the device grid: each PC pixel is the factor's
    // whole part or one more device pixels wide and high, never 0.
    const measured = await measuredPixels(page, ratio);
    for (const [what, runs, device, count] of [["columns", measured.columns, measured.width, 640],
                                                ["rows", measured.rows, measured.height, measured.pictureRows]]) {
      const factor = device / count;
      if (runs.broken) { wrong.push(`${name}: ${what} blended or lost: ${runs.broken}`); continue; }
      const sizes = new Set(runs.sizes);
      const allowed = new Set([Math.floor(factor), Math.ceil(factor)]);
      if (runs.sizes.length !== count || [...sizes].some(size => !allowed.has(size) || size === 0)) {
        wrong.push(`${name}: ${runs.sizes.length} ${what} of ${[...sizes]} device pixels for a factor of ${factor}`);
      }
    }
    await page.close();
  }
  assert.deepEqual(wrong, []);
});

test("the picture is fitted again each time the device pixel ratio changes on the same page", onEngine("chromium"), async () => {
  // A zoom or a move to another monitor changes the ratio with no resize.
  // Headless chromium changes the ratio when told but sends no events for
  // it, so the page's media queries are watched here and their "change"
  // sent as a browser sends it: to each query whose answer changed.
  const page = await openPage("chromium", "?speed=0", { width: 1024, height: 768, beforeLoad: () => {
    const watched = [];
    const original = window.matchMedia.bind(window);
    window.matchMedia = query => {
      const list = original(query);
      const entry = { list, matched: list.matches, listeners: [] };
      watched.push(entry);
      const add = list.addEventListener.bind(list);
      list.addEventListener = (type, listener, options) => {
        if (type === "change") entry.listeners.push({ listener, once: options?.once === true });
        else add(type, listener, options);
      };
      return list;
    };
    window.sendMediaChanges = () => {
      for (const entry of [...watched]) {
        if (entry.list.matches === entry.matched) continue;
        entry.matched = entry.list.matches;
        const listeners = entry.listeners;
        entry.listeners = listeners.filter(({ once }) => !once);
        for (const { listener } of listeners) listener(new Event("change"));
      }
    };
  } });
  await readIdleCanvas(page, 0);
  const session = await page.native.context().newCDPSession(page.native);
  const wrong = [];
  for (const ratio of [2, 1.5, 3, 1.25]) {
    await session.send("Emulation.setDeviceMetricsOverride", { width: 1024, height: 768, deviceScaleFactor: ratio, mobile: false });
    await page.waitFor(wanted => devicePixelRatio === wanted, ratio);
    await page.evaluate(() => window.sendMediaChanges());
    await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
    // As large as the room allows in whole device pixels of the new ratio,
    // its corner on a device pixel.
    const { picture, room } = await page.evaluate(() => ({
      picture: document.getElementById("pantalla").getBoundingClientRect().toJSON(),
      room: document.getElementById("marco").getBoundingClientRect().toJSON(),
    }));
    const quarter = Math.floor(Math.min(room.width * ratio / 4, room.height * ratio / 3) + 0.01 / 4);
    const device = value => value * ratio;
    const whole = value => Math.abs(device(value) - Math.round(device(value))) < 0.02;
    if (Math.abs(device(picture.width) - 4 * quarter) > 0.02 || !whole(picture.left) || !whole(picture.top)) {
      wrong.push(`@${ratio}: ${device(picture.width)} device pixels wide at ${device(picture.left)}, ${device(picture.top)}; ${4 * quarter} wanted`);
    }
  }
  assert.deepEqual(wrong, []);
  await page.close();
});

test("the keys hide once a keyboard is used and come back at the next touch", onEngine("chromium"), async () => {
  const page = await openPage("chromium", "?speed=0", { width: 390, height: 844, touch: true });
  await readIdleCanvas(page, 0);
  const keysShown = () => page.visible("#teclas");
  const pictureWidth = () => page.evaluate(() => document.getElementById("pantalla").getBoundingClientRect().width);
  const roomWidth = () => page.evaluate(() => document.getElementById("marco").getBoundingClientRect().width);
  assert.equal(await keysShown(), true);
  const withKeys = await pictureWidth();
  await page.press("x");
  await readIdleCanvas(page, 1);
  assert.equal(await keysShown(), false);
  const resized = () => page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.resize(844, 390);
  await resized();
  const sideways = await roomWidth();
  await page.tap("#pantalla");  // at the menu's line: shows the keys, types nothing
  assert.equal(await keysShown(), true);
  assert.ok(await roomWidth() < sideways, "the keys take their room");
  await page.resize(390, 844);
  await resized();
  assert.equal(await pictureWidth(), withKeys);
  await page.close();
});

test("a tap on the picture and «Cualquier tecla» are any key where the program waits for one, and type nothing into a line", onEngine("chromium"), async () => {
  const page = await openPage("chromium", "?speed=0", { touch: true });
  await readIdleCanvas(page, 0);
  await page.tap("#pantalla");
  assert.equal(pictureDifference(await readIdleCanvas(page, 1), expected.menu), "", "the tap at the title");
  await page.tap("#pantalla");  // the menu reads a line: no key
  await page.tap("#cualquiera");  // a key that types nothing
  assert.equal(pictureDifference(await readIdleCanvas(page, 2), expected.menu), "", "nothing typed");
  for (const key of "3\n") await page.tap(onScreenKey(key));
  assert.equal(pictureDifference(await readIdleCanvas(page, 4), expected.refusal), "", "the line holds only 3");
  await page.tap("#pantalla");
  assert.equal(pictureDifference(await readIdleCanvas(page, 5), expected.menu_again), "", "the tap after the refusal");
  await page.close();
});

test("while it loads the page says so; at the title it says how to start, until the menu", onEngine("chromium"), async () => {
  let release;
  const slow = await serveSite(siteFolder, { "calculo.wasm": { until: new Promise(done => { release = done; }) } });
  const page = await (await browsers.get("chromium")).open(`${slow.url}?speed=0`);
  assert.equal(await page.text("#carga"), "Cargando el programa…");
  assert.equal(await page.visible("#carga"), true);
  assert.equal(await page.disabled("#guardar"), true, "nothing to save yet");
  release();
  await readIdleCanvas(page, 0);
  assert.equal(await page.visible("#carga"), false);
  assert.equal(await page.disabled("#guardar"), false);
  assert.deepEqual(await notice(page), ["Pulse una tecla o toque la pantalla para empezar."]);
  await page.press("x");
  await readIdleCanvas(page, 1);
  assert.deepEqual(await notice(page), []);
  await page.close();
  slow.close();
});

test("pictures saved within one second get names of their own", onEngine("chromium"), async () => {
  const page = await openPage("chromium");
  await readIdleCanvas(page, 0);
  await page.native.clock.setFixedTime(new Date(2026, 2, 5, 9, 7, 3));  // the page's clock only: its timers run on
  const names = [];
  for (let save = 0; save < 3; ++save) names.push((await page.download("#guardar")).name);
  assert.deepEqual(names, ["calculo-20260305-090703.png", "calculo-20260305-090703-2.png", "calculo-20260305-090703-3.png"]);
  await page.close();
});

test("from 320 px wide, upright and sideways, nothing is wider than the screen and every button is at least 44 px square with its whole label", onEngine("chromium"), async () => {
  // [width, height]: phones upright and sideways, small tablets.
  const viewports = [[320, 568], [360, 740], [375, 667], [390, 844], [412, 915], [430, 932], [480, 800], [600, 960],
                     [568, 320], [667, 375], [740, 360], [844, 390], [915, 412], [960, 600]];
  const wrong = [];
  for (const [width, height] of viewports) {
    const page = await openPage("chromium", "?speed=0", { width, height, ratio: 2, touch: true });
    const check = async screen => {
      const found = await page.evaluate(() => ({
        pageWidth: document.documentElement.scrollWidth,
        buttons: [...document.querySelectorAll("button")].filter(button => button.offsetParent !== null).map(button => {
          const box = button.getBoundingClientRect();
          return { label: button.textContent, width: box.width, height: box.height,
                   cut: button.scrollWidth > button.clientWidth || button.scrollHeight > button.clientHeight };
        }),
      }));
      const name = `${width}x${height} ${screen}`;
      if (found.pageWidth > width) wrong.push(`${name}: the page is ${found.pageWidth} px wide`);
      for (const { label, width: buttonWidth, height: buttonHeight, cut } of found.buttons) {
        if (buttonWidth < 44 - 0.01 || buttonHeight < 44 - 0.01) wrong.push(`${name}: «${label}» is ${buttonWidth}x${buttonHeight}`);
        if (cut) wrong.push(`${name}: «${label}» is cut`);
      }
    };
    await readIdleCanvas(page, 0);
    await check("title");
    await page.type("x");
    await readIdleCanvas(page, 1);
    await check("menu");
    await page.type("7\n");
    await readIdleCanvas(page, 3, { ended: true });
    await check("end");
    // The page's options, where they wait behind «Más opciones».
    if (await page.visible("#mas")) {
      await page.click("#mas");
      await check("end, its options opened");
    }
    await page.close();
  }
  assert.deepEqual(wrong, []);
});

for (const engine of allEngines) test(`${engine}: «Ayuda», among the page's first buttons, leads to the keyboard's help and the keys come back to the program`, async () => {
  const page = await openPage(engine);
  await readIdleCanvas(page, 0);
  const top = await page.evaluate(() => document.getElementById("ayuda-boton").getBoundingClientRect().bottom);
  assert.ok(top <= await page.evaluate(() => innerHeight), "on the first screen");
  await page.click("#ayuda-boton");
  const help = await page.evaluate(() => {
    const heading = document.getElementById("ayuda");
    const box = heading.getBoundingClientRect();
    return { text: heading.textContent, focused: document.activeElement === heading, top: box.top, shown: box.top >= 0 && box.bottom <= innerHeight };
  });
  assert.deepEqual([help.text, help.focused, help.shown], ["Cómo se usa con el teclado", true, true], `at ${help.top}`);
  // Back at the picture, keys are the program's again.
  await page.evaluate(() => document.getElementById("pantalla").focus());
  await page.press("x");
  await readIdleCanvas(page, 1);
  await page.close();
});

for (const engine of allEngines) test(`${engine}: keyboard alone: Tab reaches the buttons and comes back, Esc leaves a typed line, the focus ends on «Empezar de nuevo»`, async () => {
  const page = await openPage(engine);
  await readIdleCanvas(page, 0);
  const focused = () => page.focused();
  assert.equal(await focused(), "pantalla");
  const onButton = () => page.evaluate(() => document.activeElement.tagName === "BUTTON");
  // Tab forward from a button of the page until "Guardar imagen".
  const tabToSave = async () => {
    for (let step = 0; step < 10 && await focused() !== "guardar"; ++step) await page.press("Tab");
    assert.equal(await focused(), "guardar");
  };
  await page.press("Tab");  // the title waits for any key: Tab leaves
  assert.equal(await onButton(), true);
  await tabToSave();
  await page.press("Tab");
  assert.equal(await focused(), "completa");
  while (await focused() !== "pantalla" && await onButton()) await page.press("Shift+Tab");
  assert.equal(await focused(), "pantalla");
  assert.equal(await page.evaluate(() => window.calculoPage.keysTaken), 0);
  await page.type("x1\n");
  await readIdleCanvas(page, 3);
  await page.press("Tab");  // in a line: the program's
  await readIdleCanvas(page, 4);
  assert.equal(await focused(), "pantalla");
  await page.press("Escape");
  assert.equal(await onButton(), true);
  await tabToSave();
  const download = await page.download(() => page.press("Enter"));
  assert.match(download.name, /^calculo-/);
  while (await focused() !== "pantalla" && await onButton()) await page.press("Shift+Tab");
  assert.equal(await focused(), "pantalla");
  await page.type("0\n0\n0\n0\n0\n0\n7\n");
  await readIdleCanvas(page, 18, { ended: true });
  assert.equal(await focused(), "de-nuevo");
  await page.press("Enter");
  await readIdleCanvas(page, 0);
  assert.deepEqual(await page.errors(), []);
  await page.close();
});

for (const [width, height, touch] of [[1280, 720, false], [375, 667, true], [740, 360, true]]) test(`axe finds nothing serious on the title, the menu, a drawing and the end, at ${width}x${height}${touch ? " on a touch screen" : ""}`, onEngine("chromium"), async () => {
  const page = await openPage("chromium", "?speed=0", { width, height, touch, ratio: touch ? 2 : 1 });
  const axeScript = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../../node_modules/axe-core/axe.min.js"), "utf8");
  const findings = [];
  const check = async screen => {
    await page.evaluate(script => { if (!window.axe) (0, eval)(script); }, axeScript);
    const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
    for (const { id, impact, nodes } of violations) {
      if (impact === "serious" || impact === "critical") findings.push(`${screen}: ${id} (${impact}) at ${nodes.map(node => node.target).join(" ")}`);
    }
  };
  await readIdleCanvas(page, 0);
  await check("title");
  await page.type("x");
  await readIdleCanvas(page, 1);
  await check("menu");
  await page.type("1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n");
  await readIdleCanvas(page, 23);
  await check("drawing");
  await page.type("x7\n");
  await readIdleCanvas(page, 26, { ended: true });
  await check("end");
  assert.deepEqual(findings, []);
  await page.close();
});

test("what went wrong is said in Spanish, with what to do: a bad speed, the .wasm of another type or missing, the .js missing", onEngine("chromium"), async () => {
  const badSpeed = shown => "La velocidad «" + shown + "» de la dirección no vale (debe ser un número entero de 0 a " +
    "100000000), así que el programa va a su paso normal: abrir la página sin ella.";
  // [what is in the address, how the page names it]
  const speeds = [
    ["-1", "-1"], ["abc", "abc"], ["999999999", "999999999"], ["+5", "+5"], ["4000.5", "4000.5"],
    ["5%00x", "5\ufffdx"], ["%C3%B1%E2%82%AC", "ñ€"], ["%ZZ", "%ZZ"], [" 5", " 5"],
  ];
  const browser = await browsers.get("chromium");
  const page = await browser.open();
  const wrong = [];
  for (const [speed, shown] of speeds) {
    await page.goto(`${site.url}?speed=${speed}&otro=1`);
    await readIdleCanvas(page, 0);  // at the program's own pace
    const said = await notice(page);
    if (said[0] !== badSpeed(shown)) wrong.push(`${speed}: ${said[0]}`);
    const link = new URL(await page.attribute("#aviso a", "href"));
    if (link.search !== "?otro=1") wrong.push(`${speed}: the link goes to ${link}`);
  }
  assert.deepEqual(wrong, []);
  // Starting again leaves the bad speed out.
  await page.type("x7\n");
  await readIdleCanvas(page, 3, { ended: true });
  await page.click("#de-nuevo");
  await readIdleCanvas(page, 0);
  assert.equal(new URL(await page.url()).search, "?otro=1");
  assert.deepEqual(await notice(page), ["Pulse una tecla o toque la pantalla para empezar."]);
  await page.close();

  const student = "No se pudo cargar el programa: vuelva a intentarlo más tarde.";
  const host = file => `Para quien publica la página: el servidor no entrega bien ${file}, que debe estar junto a esta ` +
    "página (y calculo.wasm con el tipo application/wasm).";
  // [what the server does, what the page says, whether the program starts]
  const servers = [
    [{ "calculo.wasm": { type: "text/plain" } }, null],
    [{ "calculo.wasm": { type: "application/octet-stream" } }, null],
    [{ "calculo.wasm": { status: 404 } }, [student, host("calculo.wasm"), "Empezar de nuevo"]],
    [{ "calculo.wasm": { status: 500 } }, [student, host("calculo.wasm"), "Empezar de nuevo"]],
    [{ "calculo.wasm": { type: "application/wasm", body: "not WebAssembly" } }, [student, host("calculo.wasm"), "Empezar de nuevo"]],
    [{ "calculo.js": { status: 404 } }, [student, host("calculo.js"), "Empezar de nuevo"]],
  ];
  for (const [changes, said] of servers) {
    const server = await serveSite(siteFolder, changes);
    // No offline worker: its own copy of the site would be a second request.
    const served = await browser.open(`${server.url}?speed=0`, { serviceWorkers: false });
    const what = JSON.stringify(changes);
    if (said === null) {
      await readIdleCanvas(served, 0);
      assert.deepEqual(await notice(served), ["Pulse una tecla o toque la pantalla para empezar."], what);
    } else {
      await served.waitFor(() => window.calculoPage?.ended, null, { timeout: 30000 });
      assert.deepEqual(await notice(served), said, what);
      assert.equal(await served.visible("#carga"), false, what);
      assert.equal(await served.disabled("#guardar"), true, what);
    }
    if (!changes["calculo.js"]) assert.equal(server.requests["calculo.wasm"], 1, `${what}: fetched once`);
    assert.deepEqual(await served.errors(), [], what);
    await served.close();
    server.close();
  }

  const opened = await browser.open(pathToFileURL(join(siteFolder, "index.html")).href);
  await opened.waitFor(() => window.calculoPage?.ended, null, { timeout: 30000 });
  assert.deepEqual(await notice(opened), ["La página no se puede abrir como archivo: ábrala desde un servidor web.", "Empezar de nuevo"]);
  await opened.close();

  // A program that stops itself once running (here the page's key queue
  // breaking under it) is not the server's fault.
  const stopped = await browser.open(`${site.url}?speed=0`);
  await readIdleCanvas(stopped, 0);
  await stopped.evaluate(() => { window.calculoPage.takeKey = () => { throw new Error("broken"); }; });
  await stopped.press("x");
  await stopped.waitFor(() => window.calculoPage.ended, null, { timeout: 30000 });
  assert.deepEqual(await notice(stopped), ["El programa se detuvo por un error: pulse «Empezar de nuevo».", "Empezar de nuevo"]);
  await stopped.close();
});
