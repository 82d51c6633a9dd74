// Benchmark, not a test: the page's size, how soon the title screen shows
// after the page begins to load (the site and calculo.html, also with the
// processor slowed four times, as on a slow phone), and how long the
// graphs take to draw in the browser and in the native headless program.
//   node tests/browser/start_bench.mjs [LOADS]
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { launch, nativeProgram, readIdleCanvas, serveSite, siteFolder } from "./harness.mjs";

const loads = Number(process.argv[2] ?? 20);
const gzipped = name => gzipSync(readFileSync(join(siteFolder, name)), { level: 9 }).length;
const size = gzipped("calculo.wasm") + gzipped("calculo.js");
console.log(`calculo.wasm + calculo.js gzipped: ${(size / 1024).toFixed(1)} KiB`);

const site = await serveSite();
const browser = await launch("chromium");
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const starts = [];
for (let load = 0; load < loads; ++load) {
  const page = await browser.open(`${site.url}?speed=0`);
  await readIdleCanvas(page, 0);
  starts.push(await page.evaluate(() => window.calculoPage.firstPictureAt));
  await page.close();
}
console.log(`title screen after loading began: median ${median(starts).toFixed(0)} ms, ` +
            `slowest ${Math.max(...starts).toFixed(0)} ms over ${loads} loads`);

// A slow phone: chromium's processor throttling (through CDP) at 4, each
// load beside one at full speed, the site and calculo.html from the disk
// taken in turn, every load a first visit (a context of its own). Where the
// time goes: until the page's own HTML is read and its scripts have run
// (domInteractive), then the program fetched, compiled and started.
{
  const pages = { site: `${site.url}?speed=0`, "calculo.html": `${pathToFileURL(join(siteFolder, "calculo.html")).href}?speed=0` };
  const times = {};
  for (let load = 0; load < loads; ++load) {
    for (const [name, url] of Object.entries(pages)) {
      for (const rate of [1, 4]) {
        const page = await browser.open(null);
        const cdp = await page.native.context().newCDPSession(page.native);
        await cdp.send("Emulation.setCPUThrottlingRate", { rate });
        await page.goto(url);
        await readIdleCanvas(page, 0);
        const { first, loaded } = await page.evaluate(() => ({
          first: window.calculoPage.firstPictureAt,
          loaded: performance.getEntriesByType("navigation")[0]?.domInteractive ?? 0,
        }));
        (times[`${name} ×${rate}`] ??= { first: [], loaded: [] }).first.push(first);
        times[`${name} ×${rate}`].loaded.push(loaded);
        await page.close();
      }
    }
  }
  for (const name of Object.keys(pages)) {
    const [quick, slow] = [times[`${name} ×1`], times[`${name} ×4`]];
    const ratios = slow.first.map((time, at) => time / quick.first[at]);
    console.log(`${name}, title screen after loading began: median ${median(quick.first).toFixed(0)} ms at full speed, ` +
                `${median(slow.first).toFixed(0)} ms with the processor slowed 4× (${median(ratios).toFixed(2)}× side by side; ` +
                `the page's own HTML read by ${median(quick.loaded).toFixed(0)} / ${median(slow.loaded).toFixed(0)} ms), ` +
                `over ${loads} loads`);
  }
}

// A key typed in the menu, to its echo on the canvas; a key typed during a
// paced sweep, to the program taking it.
{
  const page = await browser.open(site.url);
  await page.type("x");
  await readIdleCanvas(page, 1);
  const echoes = [];
  for (let repeat = 0; repeat < 10; ++repeat) {
    await page.type("5");
    await readIdleCanvas(page, 2 + 2 * repeat);
    echoes.push(await page.evaluate(() => window.calculoPage.pictureAt - window.calculoPage.keyPushedAt));
    await page.press("Backspace");
    await readIdleCanvas(page, 3 + 2 * repeat);
  }
  console.log(`a key in the menu to its echo on the canvas: median ${median(echoes).toFixed(1)} ms, ` +
              `slowest ${Math.max(...echoes).toFixed(1)} ms`);
  await page.type("\n1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n");
  await new Promise(done => setTimeout(done, 500));  // well into the sweep
  const before = await page.evaluate(() => window.calculoPage.keysTaken);
  await page.press("x");
  await page.waitFor(count => window.calculoPage.keysTaken > count, before);
  const taken = await page.evaluate(() => window.calculoPage.keyTakenAt - window.calculoPage.keyPushedAt);
  console.log(`a key during a paced sweep, to the program taking it: ${taken.toFixed(1)} ms`);
  await page.close();
}
// The longest stretch of work between two turns of the browser, while the
// slowest input draws unpaced.
{
  const page = await browser.open(`${site.url}?speed=0`);
  const keys = "x1\n0\n0\n0\n0\n0\n0\n2\n3\n1";
  await page.type(keys);
  await readIdleCanvas(page, keys.length);
  await page.evaluate(() => { window.calculoPage.longestWork = 0; });
  await page.press("Enter");
  await readIdleCanvas(page, keys.length + 1);
  const longest = await page.evaluate(() => window.calculoPage.longestWork);
  console.log(`the slowest input unpaced: at most ${longest.toFixed(1)} ms of work between the browser's turns`);
  await page.close();
}

// Each graph from Enter to the closing wait, and from the Enter key's
// arrival on the page (the first adds the time the browser takes to
// deliver the key; tests/browser/sites_bench.mjs compares two builds):
// x³ − 3x at scale 50, every coefficient 0 at scale 1, and the slowest
// inputs found, polynomials close to 0 whose tangents tilt across a row or
// two (unpaced only).
const cases = [
  ["x³ − 3x at scale 50", "0\n0\n1\n0\n-3\n0\n", "50", true],
  ["all 0 at scale 1", "0\n0\n0\n0\n0\n0\n", "1", true],
  ["0.00001x at scale 1", "0\n0\n0\n0\n1e-5\n0\n", "1", false],
  ["-1.05e-35x⁵ − 3.16e-29x⁴ − 6.91e-14x³ + 3.13e-20x² − 7.13e-23x at scale 1",
   "-1.05e-35\n-3.16e-29\n-6.91e-14\n3.13e-20\n-7.13e-23\n0\n", "1", false],
  ["the search's slowest at scale 1",
   "-2.07274995e-19\n9.06271237e-30\n1.09481914e-27\n-2.35894236e-27\n-3.64142919e-21\n-1.20464304e-39\n", "1",
   false],
];
for (const [label, coefficients, scale, paced] of cases) {
  for (const [speed, pace] of paced ? [["0", "unpaced"], ["4000", "4000 readouts a second"]] : [["0", "unpaced"]]) {
    const page = await browser.open(`${site.url}?speed=${speed}`);
    const entered = `x1\n${coefficients}2\n`;
    await page.type(entered);
    let typed = entered.length;
    const times = [];
    for (const option of ["3", "4", "5"]) {
      await page.type(`${option}\n${scale}`);
      typed += 2 + scale.length;
      await readIdleCanvas(page, typed);
      const begun = await page.evaluate(() => performance.now());
      await page.press("Enter");
      await readIdleCanvas(page, ++typed);
      const { idleAt, keyPushedAt } = await page.evaluate(() => window.calculoPage);
      times.push(`${option}: ${(idleAt - begun).toFixed(0)} ms (${(idleAt - keyPushedAt).toFixed(1)} from the key's arrival)`);
      await page.type("x");
      ++typed;
    }
    console.log(`${label} in the browser, ${pace}: ${times.join(", ")}`);
    await page.close();
  }
}
await browser.close();
site.close();

for (const [label, coefficients, scale] of cases) {
  const times = [];
  for (const option of ["3", "4", "5"]) {
    const script = `x1\n${coefficients}2\n${option}\n${scale}\nx7\n`;
    const begun = performance.now();
    spawnSync(nativeProgram, [], { input: script, env: { ...process.env, CALCULO_DISPLAY: "headless" } });
    times.push(`${option}: ${(performance.now() - begun).toFixed(0)} ms`);
  }
  console.log(`${label}, native headless (start and end included): ${times.join(", ")}`);
}
