// WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver, which opens
// WebKitGTK's MiniBrowser) driven by selenium-webdriver, under an X server
// of its own, for the harness (tests/browser/harness.mjs says what a
// browser and a page do). selenium is handed Debian's driver and a running
// service: its selenium-manager, which would look for drivers and browsers
// on the network, is never started (and told to stay offline if it were).
// WebKitWebDriver keeps one session at a time, so each page is a driver
// and a browser of its own, sharing the X server: its own storage and
// service workers, as a new context.
import { Builder, Key } from "selenium-webdriver";
import { DriverService } from "selenium-webdriver/remote/index.js";
import { findFreePort } from "selenium-webdriver/net/portprober.js";
import { dirname, join } from "node:path";
import { realpathSync } from "node:fs";
import { executableOnPath } from "./executable.mjs";
import { savedFromPage } from "./saved_from_page.mjs";
import { startXvfb } from "./xvfb.mjs";

process.env.SE_OFFLINE = "true";

// The browser WebKitWebDriver opens: WebKitGTK's MiniBrowser, beside the
// library's own helper programs.
function miniBrowser() {
  if (process.env.CALCULO_MINIBROWSER) return process.env.CALCULO_MINIBROWSER;
  for (const folder of ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib", "/usr/libexec"]) {
    for (const version of ["webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"]) {
      const program = join(folder, version, "MiniBrowser");
      try {
        return realpathSync(program);
      } catch { /* not there */ }
    }
  }
  throw new Error("WebKitGTK's MiniBrowser is missing (Debian package libwebkit2gtk-4.1-0)");
}

const keyNames = {
  Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, " ": " ",
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Insert: Key.INSERT, Delete: Key.DELETE,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META,
  ...Object.fromEntries(Array.from({ length: 12 }, (_, at) => [`F${at + 1}`, Key[`F${at + 1}`]])),
};
const keyOf = name => keyNames[name] ?? ([...name].length === 1 ? name : (() => { throw new Error(`no key ${name}`); })());
const sleep = milliseconds => new Promise(done => setTimeout(done, milliseconds));

async function openSession(display, { width, height }) {
  const port = await findFreePort();
  const service = new DriverService(process.env.CALCULO_WEBKIT_DRIVER ?? executableOnPath(["WebKitWebDriver"], "webkit2gtk-driver"), {
    port, loopback: true, args: [`--port=${port}`], env: { ...process.env, DISPLAY: display }, stdio: "ignore",
  });
  const url = await service.start(60000);
  const driver = await new Builder().disableEnvironmentOverrides().usingServer(url).withCapabilities({
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation"] },
  }).build();
  return { service, driver };
}

function wrapPage({ service, driver }) {
  const script = (body, argument) =>
    driver.executeScript(`return (${body}).call(null, arguments[0]);`, argument === undefined ? null : argument);
  const element = selector => driver.findElement({ css: selector });
  // Page errors from the page's own listeners, set again after each load.
  const listen = () => script(() => {
    if (window.calculoErrors) return;
    window.calculoErrors = [];
    addEventListener("error", event => window.calculoErrors.push(String(event.error ?? event.message)));
    addEventListener("unhandledrejection", event => window.calculoErrors.push(String(event.reason)));
  });
  const wrapped = {
    native: driver,
    goto: url => driver.get(url).then(listen),
    reload: () => driver.navigate().refresh().then(listen),
    url: () => driver.getCurrentUrl(),
    type: keys => driver.actions().sendKeys(...[...keys].map(character => (character === "\n" ? Key.ENTER : character))).perform(),
    async press(combination) {
      const parts = combination.length > 1 ? combination.split("+") : [combination];
      const key = keyOf(parts.pop());
      let actions = driver.actions();
      for (const modifier of parts) actions = actions.keyDown(keyOf(modifier));
      actions = actions.keyDown(key).keyUp(key);
      for (const modifier of parts.reverse()) actions = actions.keyUp(keyOf(modifier));
      await actions.perform();
    },
    click: async selector => (await element(selector)).click(),
    tap: () => { throw new Error("webkit: no touch screen through this driver"); },
    evaluate: script,
    async waitFor(body, argument, { timeout = 30000, polling = 10 } = {}) {
      const deadline = Date.now() + timeout;
      for (;;) {
        const value = await script(body, argument);
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`webkit: waited ${timeout} ms for ${body}`);
        await sleep(polling);
      }
    },
    // The window takes the browser's own bar too: the page gets what is left.
    async resize(width, height) {
      for (let attempt = 0; attempt < 3; ++attempt) {
        const [innerWidth, innerHeight] = await script(() => [innerWidth, innerHeight]);
        if (innerWidth === width && innerHeight === height) return;
        const outer = await driver.manage().window().getRect();
        await driver.manage().window().setRect({ width: outer.width + width - innerWidth, height: outer.height + height - innerHeight });
      }
      const [innerWidth, innerHeight] = await script(() => [innerWidth, innerHeight]);
      if (innerWidth !== width || innerHeight !== height) {
        throw new Error(`webkit: a page of ${width}x${height} asked for, ${innerWidth}x${innerHeight} had`);
      }
    },
    screenshot: async () => Buffer.from(await driver.takeScreenshot(), "base64"),
    download: action => savedFromPage(wrapped, action),
    setOffline: () => { throw new Error("webkit: no offline switch through this driver"); },
    addInitScript: () => { throw new Error("webkit: no script before the page's own through this driver"); },
    errors: () => script(() => [...(window.calculoErrors ?? [])]),
    async close() {
      try {
        await driver.quit();
      } finally {
        await service.kill();
      }
    },
  };
  return wrapped;
}

export async function launchWebKitDriver() {
  const xvfb = await startXvfb();
  const pages = new Set();
  let version = "";
  return {
    get version() { return version; },
    async open(size) {
      const session = await openSession(xvfb.display, size);
      version ||= (await session.driver.getCapabilities()).get("browserVersion");
      const page = wrapPage(session);
      await session.driver.get("about:blank");
      await page.resize(size.width, size.height);
      const close = page.close;
      page.close = async () => { pages.delete(page); await close(); };
      pages.add(page);
      return page;
    },
    async close() {
      for (const page of [...pages]) await page.close();
      await xvfb.stop();
    },
  };
}
