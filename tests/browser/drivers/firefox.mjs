// Debian's firefox-esr driven by puppeteer-core over WebDriver BiDi, for
// the harness (tests/browser/harness.mjs says what a browser and a page
// do). Each page has a user context of its own: its own storage and
// service workers. puppeteer-core downloads no browser: it is given
// Debian's.
import puppeteer from "puppeteer-core";
import { executableOnPath } from "./executable.mjs";
import { savedFromPage } from "./saved_from_page.mjs";

// puppeteer names a key of the US layout for each character; "\n" is Enter.
const modifiers = new Set(["Shift", "Control", "Alt", "Meta"]);

function wrapPage(page, context) {
  const errors = [];
  page.on("pageerror", error => errors.push(String(error)));
  const wrapped = {
    native: page,
    goto: url => page.goto(url).then(() => {}),
    reload: () => page.reload().then(() => {}),
    url: async () => page.url(),
    type: keys => page.keyboard.type(keys),
    async press(combination) {
      const parts = combination.split("+");
      const key = combination.endsWith("++") ? "+" : parts.pop();
      const held = parts.filter(part => modifiers.has(part));
      for (const modifier of held) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of held.reverse()) await page.keyboard.up(modifier);
    },
    click: selector => page.click(selector),
    tap: () => { throw new Error("firefox: no touch screen through this driver"); },
    evaluate: (script, argument) => page.evaluate(script, argument),
    async waitFor(script, argument, { timeout = 30000, polling = 10 } = {}) {
      const handle = await page.waitForFunction(script, { timeout, polling }, argument);
      const value = await handle.jsonValue();
      await handle.dispose();
      return value;
    },
    resize: (width, height) => page.setViewport({ width, height, deviceScaleFactor: page.viewport()?.deviceScaleFactor ?? 1 }),
    screenshot: async () => Buffer.from(await page.screenshot()),
    download: action => savedFromPage(wrapped, action),
    setOffline: offline => page.setOfflineMode(offline),
    addInitScript: script => page.evaluateOnNewDocument(script),
    errors: async () => [...errors],
    close: () => context.close(),
  };
  return wrapped;
}

export async function launchFirefoxDriver({ profile } = {}) {
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: process.env.CALCULO_FIREFOX ?? executableOnPath(["firefox-esr", "firefox"], "firefox-esr"),
    headless: true,
    userDataDir: profile,
  });
  return {
    version: await browser.version(),
    native: browser,
    async open({ width, height, ratio, offline }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      if (offline) await page.setOfflineMode(true);
      return wrapPage(page, context);
    },
    close: () => browser.close(),
  };
}
