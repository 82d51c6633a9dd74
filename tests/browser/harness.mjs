// What the page's tests and benchmarks share: the site served on the
// loopback, the three engines behind one small API, the headless program's
// snapshots, PNG pictures as colour indices, and the page's canvas read back.
//
// The browsers. engines lists "chromium" (Debian's, through playwright-core),
// "firefox" (Debian's firefox-esr, through puppeteer-core over WebDriver
// BiDi) and "webkit" (WebKitGTK's MiniBrowser through Debian's
// WebKitWebDriver and selenium-webdriver, under an Xvfb of its own);
// CALCULO_ENGINES=firefox,webkit narrows it (enginesOf, onEngine). Nothing
// is downloaded: each driver is handed Debian's programs
// (tests/browser/drivers/).
//
//   const browser = await launch(engine, { profile })   // profile: chromium only
//   browser.engine, browser.version
//   browser.lacks.WHAT: what the engine cannot do through its driver, as a
//     sentence, for WHAT in touch, ratio, offline, beforeLoad, noWorkers,
//     cdp; undefined where it can (lacking(t, browser, WHAT, instead) says
//     so in the test's output); open throws when asked for such a thing
//   const page = await browser.open(url, { width: 1280, height: 720, ratio: 1,
//     touch: false, offline: false, serviceWorkers: true, beforeLoad })
//     a page of its own storage at a viewport of width x height CSS pixels
//     (WebKitGTK's window is at least 447 wide); beforeLoad, a function run
//     in the page before its own scripts; serviceWorkers: false keeps them out
//   await browser.close()
//
//   page.goto(url), page.reload(), page.url()
//   page.type(keys)       each character a key press, "\n" Enter
//   page.press(key)       a key by name, modifiers before it: "Tab",
//                         "Shift+Tab", "Control+a", "ArrowUp", "F1", " "
//   page.click(selector), page.tap(selector)   (tap: a touch screen's)
//   page.evaluate(script, argument)            script run in the page
//   page.waitFor(script, argument, { timeout: 30000, polling: 10 })
//                         until script returns something true: that value
//   page.text(selector), page.visible(selector), page.disabled(selector),
//   page.attribute(selector, name), page.focused()  (id or text of the focus)
//   page.resize(width, height), page.screenshot() (a PNG of the viewport)
//   page.download(action): { name, bytes } of the file that action saves:
//                         a click on a selector, or a function that acts
//   page.setOffline(offline), page.errors() (the page's uncaught errors)
//   page.close()
//   page.native           the driver's own page, for an engine's own calls
//                         (chromium's CDP, playwright's clock)
//
// In a test file, each browser launched at its first use:
//   const browsers = browsersOfFile();  after(() => browsers.close());
//   for (const engine of enginesOf(["chromium", "firefox", "webkit"]))
//     test(`${engine}: ...`, async t => { const page = await (await browsers.get(engine)).open(url); ... });
//   test("...", onEngine("chromium"), async () => { ... });  // chromium's alone
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const siteFolder = process.env.CALCULO_SITE ?? join(root, "build-web/site");
export const nativeProgram = process.env.CALCULO_NATIVE ?? join(root, "build/calculo");

// The 16 PC colours as the page paints them.
export const palette = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// ---- the site on 127.0.0.1, on a free port --------------------------------
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".svg": "image/svg+xml", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// changes: { NAME: { status, type, body, until } } serves that file with
// another status, Content-Type or content, or once the promise until is
// settled.
// requests counts the requests for each file. headers: sent with every
// file (the benchmarks isolate the page, whose clock then reads finer
// than 0.1 ms).
export async function serveSite(folder = siteFolder, changes = {}, headers = {}) {
  const requests = {};
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
    requests[name] = (requests[name] ?? 0) + 1;
    const change = changes[name] ?? {};
    const answer = () => {
      if (!/^[\w.-]+$/.test(name) || change.status) { response.writeHead(change.status ?? 404).end(); return; }
      try {
        const body = change.body ?? readFileSync(join(folder, name));
        const type = change.type ?? types[extname(name)] ?? "application/octet-stream";
        response.writeHead(200, { ...headers, "Content-Type": type }).end(body);
      } catch {
        response.writeHead(404).end();
      }
    };
    if (change.until) change.until.then(answer);
    else answer();
  });
  await new Promise(done => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`, requests,
    close: () => { server.close(); server.closeAllConnections(); },
  };
}

// ---- the browsers -------------------------------------------------------------
const drivers = {
  chromium: () => import("./drivers/chromium.mjs").then(module => module.launchChromiumDriver),
  firefox: () => import("./drivers/firefox.mjs").then(module => module.launchFirefoxDriver),
  webkit: () => import("./drivers/webkit.mjs").then(module => module.launchWebKitDriver),
};
const cdpOnly = "no Chrome DevTools Protocol";
const noWorkerSwitch = "no switch that keeps service workers out";
const lacksByEngine = {
  chromium: {},
  firefox: { touch: "no touch screen", cdp: cdpOnly, noWorkers: noWorkerSwitch },
  webkit: {
    touch: "no touch screen", ratio: "no device pixel ratio but 1", offline: "no offline switch",
    beforeLoad: "no script run before the page's own", cdp: cdpOnly, noWorkers: noWorkerSwitch,
  },
};

export const engines = (process.env.CALCULO_ENGINES ?? "chromium,firefox,webkit").split(",").filter(Boolean);
// The engines of names that this run plays.
export const enginesOf = names => names.filter(name => engines.includes(name));
// The options of a test of one engine's: skipped only where CALCULO_ENGINES leaves that engine out.
export const onEngine = engine => ({ skip: engines.includes(engine) ? false : `${engine} is left out by CALCULO_ENGINES` });

// What the harness adds to each driver's page, the same on every engine.
function withQueries(page) {
  const query = (script, selector, name) => page.evaluate(script, [selector, name]);
  return Object.assign(page, {
    text: selector => query(([chosen]) => document.querySelector(chosen)?.textContent ?? null, selector),
    visible: selector => query(([chosen]) => {
      const element = document.querySelector(chosen);
      return !!element && element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
    }, selector),
    disabled: selector => query(([chosen]) => document.querySelector(chosen).disabled, selector),
    attribute: (selector, name) => query(([chosen, attribute]) => document.querySelector(chosen)?.getAttribute(attribute) ?? null,
                                         selector, name),
    focused: () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent),
  });
}

export async function launch(engine, { profile } = {}) {
  const driver = await (await drivers[engine]())({ profile });
  const lacks = lacksByEngine[engine];
  return {
    engine,
    version: driver.version,
    lacks,
    native: driver.native,
    async open(url, { width = 1280, height = 720, ratio = 1, touch = false, offline = false, serviceWorkers = true,
                      beforeLoad } = {}) {
      const asked = [[touch, "touch"], [ratio !== 1, "ratio"], [offline, "offline"], [beforeLoad, "beforeLoad"],
                     [!serviceWorkers, "noWorkers"]];
      for (const [wanted, what] of asked) {
        if (wanted && lacks[what]) throw new Error(`${engine} has ${lacks[what]}`);
      }
      const page = withQueries(await driver.open({ width, height, ratio, touch, offline, serviceWorkers }));
      if (beforeLoad) await page.addInitScript(beforeLoad);
      if (url) await page.goto(url);
      return page;
    },
    close: () => driver.close(),
  };
}

// Whether browser lacks what; if so, says in the test's output what was
// checked in its place.
export function lacking(t, browser, what, instead) {
  if (!browser.lacks[what]) return false;
  t.diagnostic(`${browser.engine} has ${browser.lacks[what]}: ${instead}`);
  return true;
}

// The browsers of a test file, each launched at its first use.
export function browsersOfFile() {
  const launched = new Map();
  return {
    get(engine) {
      if (!launched.has(engine)) launched.set(engine, launch(engine));
      return launched.get(engine);
    },
    async close() {
      for (const browser of launched.values()) await (await browser.catch(() => null))?.close();
    },
  };
}

// ---- the headless program's snapshots ----------------------------------------
// Plays script (the headless key script) in the native program and returns
// the pictures of its {snap NAME}s as { NAME: { height, indices } }.
export function headlessSnapshots(script, names) {
  const screens = headlessScreens(script, names);
  return Object.fromEntries(names.map(name => [name, screens[name].picture]));
}

// As headlessSnapshots, with each screen's text: { NAME: { picture, text } },
// text null for a graphics screen.
export function headlessScreens(script, names) {
  const folder = mkdtempSync(join(tmpdir(), "calculo-snapshots-"));
  try {
    const run = spawnSync(nativeProgram, [], {
      input: script, encoding: "utf8", timeout: 60000,
      env: { ...process.env, CALCULO_DISPLAY: "headless", CALCULO_SNAPSHOTS: folder },
    });
    if (run.status !== 0) throw new Error(`headless calculo ended with ${run.status}: ${run.stderr}`);
    const textOf = name => {
      try { return readFileSync(join(folder, `${name}.txt`), "utf8"); } catch { return null; }
    };
    return Object.fromEntries(names.map(name => [name, {
      picture: decodePng(readFileSync(join(folder, `${name}.png`))), text: textOf(name),
    }]));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The picture that the native program's --picture draws with options (the
// words after --picture FILE), as decodePng gives it.
export function nativePicture(options) {
  const folder = mkdtempSync(join(tmpdir(), "calculo-picture-"));
  try {
    const file = join(folder, "picture.png");
    const run = spawnSync(nativeProgram, ["--picture", file, ...options], { encoding: "utf8", timeout: 60000 });
    if (run.status !== 0) throw new Error(`calculo --picture ended with ${run.status}: ${run.stderr}`);
    return decodePng(readFileSync(file));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// ---- PNG files as colour indices ---------------------------------------------
function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const [a, b, c] = [Math.abs(estimate - left), Math.abs(estimate - up), Math.abs(estimate - upLeft)];
  return a <= b && a <= c ? left : b <= c ? up : upLeft;
}

function indexOfColour(red, green, blue) {
  const index = palette.findIndex(([r, g, b]) => r === red && g === green && b === blue);
  return index; // -1: not a PC colour
}

// Decodes the PNGs the program and the page write: indexed (1 to 8 bits,
// the PC palette in order) or 8-bit RGB(A) in PC colours. Returns
// { width, height, indices } with one index a pixel (-1 for any other colour).
export function decodePng(file) {
  let at = 8;
  let header = null;
  let paletteColours = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colourType: body[9] };
    if (type === "PLTE") paletteColours = body;
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const { width, height, depth, colourType } = header;
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colourType];
  const bitsPerPixel = channels * depth;
  const rowBytes = Math.ceil(width * bitsPerPixel / 8);
  const step = Math.max(1, bitsPerPixel / 8);
  const raw = inflateSync(Buffer.concat(data));
  const rows = [];
  let previous = new Uint8Array(rowBytes);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (rowBytes + 1)];
    const row = Uint8Array.from(raw.subarray(y * (rowBytes + 1) + 1, (y + 1) * (rowBytes + 1)));
    for (let x = 0; x < rowBytes; ++x) {
      const left = x >= step ? row[x - step] : 0;
      const upLeft = x >= step ? previous[x - step] : 0;
      const add = [0, left, previous[x], (left + previous[x]) >> 1, paeth(left, previous[x], upLeft)][filter];
      row[x] = (row[x] + add) & 255;
    }
    rows.push(row);
    previous = row;
  }
  const indices = new Int8Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const row = rows[y];
      if (colourType === 3) {
        const bit = x * depth;
        const index = (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        const [r, g, b] = paletteColours.subarray(3 * index, 3 * index + 3);
        indices[y * width + x] = indexOfColour(r, g, b);
      } else {
        const p = x * channels;
        indices[y * width + x] = indexOfColour(row[p], row[p + 1], row[p + 2]);
      }
    }
  }
  return { width, height, indices };
}

// ---- the page's canvas ---------------------------------------------------------
// The picture's canvas on the page: of the two in #pantalla (one a screen
// mode), the one shown; a site built before that had #pantalla itself as
// its one canvas, and the benchmarks compare such sites too.
export const shownCanvasSelector = "#pantalla canvas:not([hidden]), canvas#pantalla";

// Waits until the program took takenKeys keys and waits for another with
// everything drawn and the cursor painted or not as asked, or with ended,
// until the program ended; then reads the canvas shown (one of the
// picture's canvases, one a screen mode) as colour indices.
export async function readIdleCanvas(page, takenKeys, { cursorShown = false, ended = false } = {}) {
  const { width, height, text, shownCanvases } = await page.waitFor(([taken, withCursor, atEnd, colours, shownCanvas]) => {
    const shown = window.calculoPage;
    if (!shown || shown.keysTaken !== taken) return false;
    if (atEnd ? !shown.ended : !shown.idle || shown.cursorShown !== withCursor) return false;
    const canvases = document.querySelectorAll(shownCanvas);
    if (canvases.length !== 1) return { shownCanvases: canvases.length };
    const [canvas] = canvases;
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const lookup = new Map(colours.map(([r, g, b], index) => [(r << 16) | (g << 8) | b, index]));
    let text = "";
    for (let at = 0; at < pixels.length; at += 4) {
      const index = lookup.get((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
      text += index === undefined ? "?" : index.toString(16);
    }
    return { width: canvas.width, height: canvas.height, text };
  }, [takenKeys, cursorShown, ended, palette, shownCanvasSelector], { timeout: 30000, polling: 10 });
  if (shownCanvases !== undefined) throw new Error(`${shownCanvases} canvases shown, not one`);
  const indices = Int8Array.from(text, digit => (digit === "?" ? -1 : parseInt(digit, 16)));
  return { width, height, indices };
}

// "" when the pictures are the same; otherwise how many pixels differ and where.
export function pictureDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `the picture is ${actual.width}x${actual.height}, not ${expected.width}x${expected.height}`;
  }
  let count = 0;
  const box = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
  const first = [];
  for (let at = 0; at < expected.indices.length; ++at) {
    if (actual.indices[at] === expected.indices[at]) continue;
    const x = at % expected.width;
    const y = Math.floor(at / expected.width);
    ++count;
    if (first.length < 5) first.push(`(${x}, ${y}): ${actual.indices[at]} for ${expected.indices[at]}`);
    box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
    box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
  }
  if (count === 0) return "";
  return `${count} pixels differ, within x ${box.left}-${box.right}, y ${box.top}-${box.bottom}; first: ${first.join(", ")}`;
}
