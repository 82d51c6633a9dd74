// Benchmark, not a test: two builds of the site side by side in one
// browser, the same drawing unpaced on each in turn, so that a busy
// machine slows both alike. Times run from the key's arrival on the page
// to the program waiting with everything shown, and from before the key
// was sent (which adds the time the browser takes to deliver it).
//   node tests/browser/sites_bench.mjs SITE_A SITE_B [ROUNDS] [OPTION] [SCALE] [COEFFICIENTS]
// e.g. SITE_A the site of main's build, SITE_B build-web/site. SCALE may
// be several, such as 50,40, taken in turn round by round: then each
// drawing differs from the one before it.
//
// Then the phase sweep: Enter given at 0, 2, 4 … 16 ms after the page
// painted the scale's last digit (so at every phase of the 60 Hz frame),
// the same drawing each time; times from the key's arrival to idle.
import { launch, readIdleCanvas, serveSite } from "./harness.mjs";

const [siteA, siteB] = process.argv.slice(2, 4);
if (!siteA || !siteB) {
  console.error("usage: node tests/browser/sites_bench.mjs SITE_A SITE_B [ROUNDS] [OPTION] [SCALE] [COEFFICIENTS]");
  process.exit(2);
}
const rounds = Number(process.argv[4] ?? 30);
const option = process.argv[5] ?? "5";
const scales = (process.argv[6] ?? "50").split(",");
const coefficients = (process.argv[7] ?? "0 0 1 0 -3 0").split(" ").join("\n") + "\n";

const isolated = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };
const browser = await launch("chromium");
const sides = [];
for (const folder of [siteA, siteB]) {
  // Isolated, the page's clock reads to microseconds rather than tenths of a millisecond.
  const site = await serveSite(folder, {}, isolated);
  const page = await browser.open(`${site.url}?speed=0`);
  const entered = `x1\n${coefficients}2\n`;
  await page.type(entered);
  sides.push({ folder, site, page, typed: entered.length, fromKey: [], fromSending: [] });
}
for (let round = 0; round < rounds; ++round) {
  for (const side of sides) {
    const { page } = side;
    await page.native.bringToFront();
    const scale = scales[round % scales.length];
    await page.type(`${option}\n${scale}`);
    side.typed += 2 + scale.length;
    await readIdleCanvas(page, side.typed);
    const sending = await page.evaluate(() => performance.now());
    await page.press("Enter");
    await readIdleCanvas(page, ++side.typed);
    const { idleAt, keyPushedAt } = await page.evaluate(() => window.calculoPage);
    side.fromKey.push(idleAt - keyPushedAt);
    side.fromSending.push(idleAt - sending);
    await page.type("x");
    ++side.typed;
  }
}
// The phases of the frame: the scale's last digit and then Enter
// dispatched on the page itself, Enter a set time after the digit's echo
// was painted.
const phases = [0, 2, 4, 6, 8, 10, 12, 14, 16];
const phaseRounds = Math.max(3, Math.round(rounds / 5));
for (const side of sides) side.phases = phases.map(() => []);
for (let round = 0; round < phaseRounds; ++round) {
  for (const [at, phase] of phases.entries()) {
    for (const side of sides) {
      const { page } = side;
      await page.native.bringToFront();
      const scale = scales[0];
      await page.type(`${option}\n${scale.slice(0, -1)}`);
      side.typed += 1 + scale.length;
      await readIdleCanvas(page, side.typed);
      await page.evaluate(([digit, after]) => {
        const shown = window.calculoPage;
        const show = shown.show;
        shown.show = (painted, ...rest) => {
          show(painted, ...rest);
          if (!painted) return;
          shown.show = show;
          setTimeout(() => dispatchEvent(new KeyboardEvent("keydown", { key: "Enter" })), after);
        };
        dispatchEvent(new KeyboardEvent("keydown", { key: digit }));
      }, [scale.at(-1), phase]);
      side.typed += 2;
      await readIdleCanvas(page, side.typed);
      const { idleAt, keyPushedAt } = await page.evaluate(() => window.calculoPage);
      side.phases[at].push(idleAt - keyPushedAt);
      await page.type("x");
      ++side.typed;
    }
  }
}
await browser.close();
for (const side of sides) side.site.close();

const quantile = (values, fraction) => [...values].sort((a, b) => a - b)[Math.round(fraction * (values.length - 1))];
const summary = values =>
  `median ${quantile(values, 0.5).toFixed(2)} ms (quartiles ${quantile(values, 0.25).toFixed(2)}–` +
  `${quantile(values, 0.75).toFixed(2)}, fastest ${quantile(values, 0).toFixed(2)})`;
console.log(`option ${option} at scale ${scales.join(", then ")}, unpaced, ${rounds} rounds`);
sides.forEach((side, index) => {
  console.log(`${"AB"[index]} ${side.folder}`);
  console.log(`  from the key's arrival: ${summary(side.fromKey)}`);
  console.log(`  from before it was sent: ${summary(side.fromSending)}`);
});
console.log(`Enter at each phase after a paint, median ms (${phaseRounds} rounds): phase A B`);
phases.forEach((phase, at) => {
  console.log(`  ${String(phase).padStart(2)} ms  ${sides.map(side => quantile(side.phases[at], 0.5).toFixed(2)).join("  ")}`);
});
const ratios = sides[1].fromKey.map((time, index) => time / sides[0].fromKey[index]);
console.log(`B / A from the key's arrival, median of the rounds: ${quantile(ratios, 0.5).toFixed(2)}`);
