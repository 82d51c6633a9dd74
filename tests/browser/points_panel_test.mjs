// The page's "Puntos exactos" panel: before option 1 it explains itself;
// each time option 1 ends it lists what calculo --points lists for the
// coefficients typed, as text and as CSV; it is never drawn into the
// picture; one button shows and hides it, and the page remembers which.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { after, before, test } from "node:test";
import {
  headlessSnapshots, launch, nativeProgram, onEngine, pictureDifference, readIdleCanvas, serveSite,
} from "./harness.mjs";

// Coefficients a to f, typed at option 1's prompts as they are given to --coefficients.
const cases = [
  "0 0 1 0 -3 0",              // three crossings, a maximum, a minimum, an inflection
  "0 1 0 -5 0 4",              // four zeros, even
  "1 -5 10 -10 5 -1",          // (x - 1)^5: one root of every multiplicity
  "0 1 0 0 0 0",               // x^4: touches, f'' keeps its sign
  "0 0 1 -0.001 0 0",          // a double root next to a simple one, tiny values
  "1 0 0 0 -1000000000000 30000000000000",  // huge values
  "0 0 0 0 1 0.00001",
  "0 0 0 0 0 -2.5",            // constant
  "0 0 0 0 0 0",               // zero everywhere
  "0 0 1 0 1 0",               // one real zero of three
];

let site;
let browser;

before(async () => {
  site = await serveSite();
  if (!onEngine("chromium").skip) browser = await launch("chromium");
});

after(async () => {
  await browser?.close();
  site?.close();
});

function points(coefficients, ...options) {
  const run = spawnSync(nativeProgram, ["--points", "--coefficients", coefficients, ...options], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// Whether two CSVs have the same rows. The 17 digits of a number come from
// a long double of 64 bits of mantissa in the native build and of 113 in
// WebAssembly: a value worked out with cancellation (f at a point where it
// nearly vanishes) may differ in its last digit, a few parts in 10^16.
function sameRows(shown, expected) {
  const rows = csv => csv.split("\n").map(line => line.split(","));
  const [left, right] = [rows(shown), rows(expected)];
  const number = /^-?[0-9.]+(e[-+][0-9]+)?$/;
  return left.length === right.length && left.every((row, at) => row.length === right[at].length &&
    row.every((field, column) => {
      const other = right[at][column];
      if (!number.test(field) || !number.test(other)) return field === other;
      return Math.abs(Number(field) - Number(other)) <= 4e-16 * Math.max(Math.abs(Number(field)), Math.abs(Number(other)));
    }));
}

const shownPanel = page => page.evaluate(() => ({
  hidden: document.getElementById("puntos").hidden,
  explanation: document.getElementById("puntos-explicacion").hidden ? "" : document.getElementById("puntos-explicacion").textContent,
  text: document.getElementById("puntos-tabla").textContent,
  csv: document.getElementById("puntos-csv").hidden
    ? "" : decodeURIComponent(document.getElementById("puntos-csv").href.replace(/^data:text\/csv;charset=utf-8,/, "")),
}));

test("each time option 1 ends the panel lists what calculo --points lists, as text and as CSV", onEngine("chromium"), async () => {
  const page = await browser.open(`${site.url}?speed=0`);
  await page.type("x");
  let typed = 1;
  await readIdleCanvas(page, typed);
  const before = await shownPanel(page);
  assert.match(before.explanation, /opción 1/);
  assert.deepEqual([before.text, before.csv], ["", ""]);

  const wrong = [];
  for (const coefficients of cases) {
    const keys = `1\n${coefficients.split(" ").join("\n")}\n`;
    await page.type(keys);
    typed += keys.length;
    await readIdleCanvas(page, typed);  // the menu again
    const shown = await shownPanel(page);
    const expected = { text: points(coefficients), csv: points(coefficients, "--csv") };
    if (shown.text !== expected.text) wrong.push(`${coefficients}, text:\n${shown.text}\nfor\n${expected.text}`);
    if (!sameRows(shown.csv, expected.csv)) wrong.push(`${coefficients}, CSV:\n${shown.csv}\nfor\n${expected.csv}`);
    if (shown.explanation !== "") wrong.push(`${coefficients}: the explanation is still shown`);
  }
  assert.deepEqual(wrong, []);
  await page.close();
});

test("the panel is text beside the picture, or under it on a narrow screen, and the picture stays the same", onEngine("chromium"), async () => {
  const expected = headlessSnapshots("x1\n0\n0\n1\n0\n-3\n0\n{snap entered}2\n3\n50\n{snap graph}x7\n", ["entered", "graph"]);
  const page = await browser.open(`${site.url}?speed=0`, { width: 1400, height: 900 });
  await page.click("#puntos-boton");
  assert.equal((await shownPanel(page)).hidden, false);
  const entering = "x1\n0\n0\n1\n0\n-3\n0\n";
  const drawing = "2\n3\n50\n";
  await page.type(entering);
  assert.equal(pictureDifference(await readIdleCanvas(page, entering.length), expected.entered), "", "the menu");
  assert.notEqual((await shownPanel(page)).text, "");
  await page.type(drawing);
  assert.equal(pictureDifference(await readIdleCanvas(page, entering.length + drawing.length), expected.graph), "",
               "the function's graph");

  const placement = () => page.evaluate(() => {
    const picture = document.getElementById("pantalla").getBoundingClientRect();
    const panel = document.getElementById("puntos").getBoundingClientRect();
    return { beside: panel.left >= picture.right - 0.5, under: panel.top >= picture.bottom - 0.5 };
  });
  assert.deepEqual(await placement(), { beside: true, under: false }, "wide");
  await page.resize(390, 844);
  await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.deepEqual(await placement(), { beside: false, under: true }, "narrow");
  await page.close();
});

test("one button shows and hides the panel, and the page remembers which", onEngine("chromium"), async () => {
  const page = await browser.open(`${site.url}?speed=0`);
  const state = () => page.evaluate(() => [document.getElementById("puntos").hidden,
                                           document.getElementById("puntos-boton").getAttribute("aria-expanded")]);
  assert.deepEqual(await state(), [true, "false"], "hidden at first");
  await page.click("#puntos-boton");
  assert.deepEqual(await state(), [false, "true"]);
  await page.reload();
  assert.deepEqual(await state(), [false, "true"], "shown again after a reload");
  await page.click("#puntos-boton");
  await page.reload();
  assert.deepEqual(await state(), [true, "false"], "hidden again after a reload");
  await page.close();
});
