// Debian's chromium driven by playwright-core, for the harness
// (tests/browser/harness.mjs says what a browser and a page do). Each page
// has a context of its own: its own viewport, storage and service workers.
import { readFileSync } from "node:fs";
import { chromium } from "playwright-core";
import { executableOnPath } from "./executable.mjs";

function launchOptions() {
  const asRoot = process.getuid?.() === 0;
  return {
    executablePath: process.env.CALCULO_CHROMIUM ?? executableOnPath(["chromium", "chromium-browser"], "chromium"),
    headless: true,
    chromiumSandbox: !asRoot,  // chromium's sandbox refuses to run as root
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  };
}

function wrapPage(page, context, ownContext) {
  const errors = [];
  page.on("pageerror", error => errors.push(String(error)));
  return {
    native: page,
    goto: url => page.goto(url).then(() => {}),
    reload: () => page.reload().then(() => {}),
    url: async () => page.url(),
    type: keys => page.keyboard.type(keys),
    press: key => page.keyboard.press(key),
    click: selector => page.click(selector),
    tap: selector => page.tap(selector),
    evaluate: (script, argument) => page.evaluate(script, argument),
    async waitFor(script, argument, { timeout = 30000, polling = 10 } = {}) {
      const handle = await page.waitForFunction(script, argument, { timeout, polling });
      const value = await handle.jsonValue();
      await handle.dispose();
      return value;
    },
    resize: (width, height) => page.setViewportSize({ width, height }),
    screenshot: () => page.screenshot(),
    async download(action) {
      const act = typeof action === "function" ? action() : page.click(action);
      const [download] = await Promise.all([page.waitForEvent("download"), act]);
      return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
    },
    setOffline: offline => context.setOffline(offline),
    addInitScript: script => page.addInitScript(script),
    errors: async () => [...errors],
    close: () => (ownContext ? context.close() : page.close()),
  };
}

export async function launchChromiumDriver({ profile } = {}) {
  if (profile) {
    // A profile as a person's: what only such a profile may do (install a
    // site) is open to it. Its pages share it.
    const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), acceptDownloads: true });
    return {
      version: context.browser()?.version() ?? "",
      async open({ width, height }) {
        const page = await context.newPage();
        await page.setViewportSize({ width, height });
        return wrapPage(page, context, false);
      },
      close: () => context.close(),
    };
  }
  const browser = await chromium.launch(launchOptions());
  return {
    version: browser.version(),
    native: browser,
    async open({ width, height, ratio, touch, offline, serviceWorkers }) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, offline, acceptDownloads: true,
        serviceWorkers: serviceWorkers ? "allow" : "block",
      });
      return wrapPage(await context.newPage(), context, true);
    },
    close: () => browser.close(),
  };
}
