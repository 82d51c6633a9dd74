// Makes the README's picture of the page on a phone held sideways, in
// Debian's chromium: option 3 drawn for x³ − 3x at scale 50, the keys
// beside the picture.
//
//   node docs/make-page-picture.mjs [OUTPUT.png]   (default: docs/page-phone.png)
//
// Uses the site in build-web/site (or CALCULO_SITE) and npm's playwright-core.
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, readIdleCanvas, serveSite } from "../tests/browser/harness.mjs";

const output = process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), "page-phone.png");
const keys = "x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n";
const site = await serveSite();
const browser = await launch("chromium");
try {
  const page = await browser.open(`${site.url}?speed=0`, { width: 844, height: 390, ratio: 2, touch: true });
  await readIdleCanvas(page, 0);
  for (const key of keys) await page.click(key === "\n" ? '#teclas [data-code="13"]' : key === "x" ? "#cualquiera" : `#teclas [data-key="${key}"]`);
  await readIdleCanvas(page, [...keys].length);
  writeFileSync(output, await page.screenshot());
} finally {
  await browser.close();
  site.close();
}
