// What the page adds around the program: an exercise's link draws what
// the same keys draw headless, and a fragment that is no link is named
// while the program starts as always; a finished drawing is said in words
// and its sound waits for the student; high contrast keeps every colour
// pair at 4.5:1; a decimal comma at option 1 gets a hint; a bidirectional
// control in ?speed= turns nothing around; an error before the first
// picture takes the loading line away; «Compartir» gives the link and its
// QR code; «Marcas exactas» shows what calculo --picture --marks exactas
// draws. What may differ between engines (the drawings,
// sound, canvas colours, the clipboard and Web Share) runs in all three;
// the page's own logic in chromium. Where an engine lacks what a feature
// uses, the test says so and checks what the page does instead.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import {
  browsersOfFile, decodePng, enginesOf, headlessSnapshots, lacking, nativePicture, onEngine, pictureDifference, readIdleCanvas,
  serveSite, siteFolder,
} from "./harness.mjs";
import { journey } from "./journey.mjs";

const allEngines = enginesOf(["chromium", "firefox", "webkit"]);
const browsers = browsersOfFile();
let site;

before(async () => {
  site = await serveSite();
});

after(async () => {
  await browsers.close();
  site?.close();
});

// The headless pictures of a key script, played once for every engine.
const played = new Map();
function headless(script, names) {
  if (!played.has(script)) played.set(script, headlessSnapshots(script, names));
  return played.get(script);
}

// A page of the site on engine, at address.
async function openPage(engine, address, options = {}) {
  const browser = await browsers.get(engine);
  return browser.open(site.url + address, options);
}

// The same page loaded afresh at another address: a fragment alone would
// not load it again.
async function load(page, address) {
  await page.goto("about:blank");
  await page.goto(site.url + address);
}

const notice = page => page.evaluate(() => [...document.querySelectorAll("#aviso p")].map(line => line.textContent));
const startHint = "Pulse una tecla o toque la pantalla para empezar.";
const idleAfter = (page, taken) =>
  page.waitFor(count => window.calculoPage.keysTaken === count && window.calculoPage.idle, taken);

for (const engine of allEngines) test(`${engine}: a link draws its exercise as the same keys draw it headless, then the program is the student's`, async () => {
  // [fragment, the keys a student would type]
  const links = [
    ["coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50", "x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n"],
    ["coeficientes=0;0;1;0;-3,5;0&vista=derivative&escala=40", "x1\n0\n0\n1\n0\n-3.5\n0\n2\n4\n40\n"],
    ["coeficientes=0.1,-0.2,0,1.5,0,-1&vista=ambas&escala=60", "x1\n0.1\n-0.2\n0\n1.5\n0\n-1\n2\n5\n60\n"],
    ["coeficientes=1,0,-2,0,0,0", "x1\n1\n0\n-2\n0\n0\n0\n2\n"],
  ];
  const page = await openPage(engine, "");
  const differences = [];
  for (const [fragment, keys] of links) {
    // After a drawing a key returns to the menu; at the menu, option 4 asks the scale.
    const next = fragment.includes("vista") ? "x" : "4\n";
    const expected = headless(`${keys}{snap drawn}${next}{snap after}${next === "x" ? "" : "1\nx"}7\n`, ["drawn", "after"]);
    await load(page, `?speed=0#${fragment}`);
    const difference = pictureDifference(await readIdleCanvas(page, [...keys].length), expected.drawn);
    if (difference) differences.push(`${fragment}: ${difference}`);
    await page.type(next);
    const then = pictureDifference(await readIdleCanvas(page, [...keys].length + next.length), expected.after);
    if (then) differences.push(`${fragment}, then a key: ${then}`);
    if ((await notice(page)).length) differences.push(`${fragment}: the page says ${await notice(page)}`);
  }
  assert.deepEqual(differences, []);
  assert.deepEqual(await page.errors(), []);
  await page.close();
});

test("a fragment that is no exercise's link is named in Spanish, and the program starts as always", onEngine("chromium"), async () => {
  const engine = "chromium";
  const title = headless("{snap title}x{snap menu}7\n", ["title", "menu"]);
  // [fragment, what the line names]
  const fragments = [
    ["coeficientes=0,0,1,0,-3", "van seis coeficientes separados por comas, y hay 5 (con coma decimal, sepárelos con punto y coma)"],
    ["coeficientes=0,0,1,0,x,0&vista=funcion", "«x» no es un número"],
    ["coeficientes=1e39,0,0,0,0,0", "el coeficiente «1e39» es demasiado grande"],
    ["coeficientes=0,0,1,0,-3,0&vista=tangente", "la vista «tangente» no es funcion, derivada ni ambas"],
    ["coeficientes=0,0,1,0,-3,0&vista=funcion&escala=0", "la escala «0» debe ser un número entero de 1 a 32767"],
    ["coeficientes=0,0,1,0,-3,0&escala=50", "la escala va con una vista (vista=funcion, derivada o ambas)"],
    ["color=%E2%80%AErojo", "«color» no es parte de un enlace de ejercicio"],
  ];
  const page = await openPage(engine, "");
  const wrong = [];
  for (const [fragment, named] of fragments) {
    await load(page, `?speed=0#${fragment}`);
    const title0 = pictureDifference(await readIdleCanvas(page, 0), title.title);
    if (title0) wrong.push(`${fragment}: title ${title0}`);
    const said = await notice(page);
    const line = `El enlace del ejercicio no vale: ${named}. El programa empieza como siempre.`;
    if (said[0] !== line || said[1] !== startHint) wrong.push(`${fragment}: ${said.join(" | ")}`);
    await page.type("x");
    const menu = pictureDifference(await readIdleCanvas(page, 1), title.menu);
    if (menu) wrong.push(`${fragment}: menu ${menu}`);
  }
  // A place on the page is no link at all.
  await load(page, "?speed=0#texto-pantalla");
  await readIdleCanvas(page, 0);
  assert.deepEqual(await notice(page), [startHint]);
  await page.close();
  assert.deepEqual(wrong, []);
});

for (const engine of allEngines) test(`${engine}: a finished drawing of X³ − 3X is said with its crossings and extrema, and its sound waits for the student`, async t => {
  const page = await openPage(engine, "?speed=0#coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50");
  await readIdleCanvas(page, [..."x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n"].length);
  assert.equal(await page.text("#anuncio"), [
    "Gráfica de la función, a escala 50.",
    "Y = X³ menos 3 por X.",
    "Corta el eje X en x = menos 1,73205, x = 0 y x = 1,73205.",
    "Máximo en x = menos 1, con f(x) = 2.",
    "Mínimo en x = 1, con f(x) = menos 2.",
    "Inflexión en x = 0, con f(x) = 0.",
    "Dibujo terminado: pulse una tecla para volver al menú.",
  ].join("\n"));
  // The text copy stays the screen's, described by the formula in plain notation.
  assert.match(await page.text("#texto-pantalla"), /^Gráfica de la función\neje Y\n/);
  assert.equal(await page.text("#formula-llana"), "Fórmula: Y = X³ menos 3 por X.");

  const sound = await page.evaluate(() => ({ starts: window.calculoPage.soundStarts, ...window.calculoPage.curveSound }));
  assert.equal(sound.starts, 0, "no sound before the student asks");
  // The pitch rises where f rises (x < -1 and x > 1) and falls between,
  // wherever the curve is inside the picture (its rows 0 to 479).
  const inside = sound.tones.filter(({ x }) => Math.abs(250 - 50 * (x ** 3 - 3 * x) - 240) < 239);
  const pairs = inside.slice(1).map((tone, at) => [inside[at], tone]).filter(([one, other]) => other.x - one.x < 0.05);
  const rising = ([one, other]) => other.frequency > one.frequency;
  assert.ok(pairs.filter(([one]) => one.x < -1.02 || one.x > 1.02).every(rising), "rises where f rises");
  assert.ok(pairs.filter(([one, other]) => one.x > -0.98 && other.x < 0.98).every(pair => !rising(pair)), "falls where f falls");
  assert.ok(pairs.length > 100, `${pairs.length} steps inside the picture`);
  assert.deepEqual(sound.marks.map(({ kind, x }) => `${kind} ${x.toFixed(3)}`),
                   ["corte -1.732", "maximo -1.000", "corte 0.000", "inflexion 0.000", "minimo 1.000", "corte 1.732"]);
  assert.ok(sound.marks.every((mark, at) => at === 0 || mark.time >= sound.marks[at - 1].time));

  await page.click("#escuchar");
  assert.equal(await page.evaluate(() => window.calculoPage.soundStarts), 1);
  // Whether the browser sounds it: a browser with no sound out, or one
  // that holds sound back, leaves Web Audio suspended, and the page says so.
  const sounding = await page.waitFor(() => window.calculoPage.soundState !== "starting" && window.calculoPage.soundState);
  const spoken = () => page.evaluate(() => document.querySelector("#barra [aria-live=assertive]").textContent);
  if (sounding !== "running") {
    t.diagnostic(`${engine} gives no sound (Web Audio stays ${sounding}): the page says so, and the arrows still say the points`);
    assert.equal(await spoken(), "Este navegador no da sonido ahora: las flechas siguen diciendo los puntos.");
  }
  await page.evaluate(() => document.getElementById("escuchar").focus());
  await page.press("ArrowRight");
  await page.press("ArrowRight");
  assert.equal(await spoken(), "Máximo en x = menos 1, con f(x) = 2.");
  await page.press("End");
  assert.equal(await spoken(), "Corte con el eje X en x = 1,73205.");
  assert.deepEqual(await page.errors(), []);
  await page.close();

  // A browser without Web Audio at all says so as well.
  const browser = await browsers.get(engine);
  if (lacking(t, browser, "beforeLoad", "a browser without Web Audio is not tried")) return;
  const silent = await browser.open(`${site.url}?speed=0#coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50`,
                                    { beforeLoad: () => { delete window.AudioContext; } });
  await readIdleCanvas(silent, [..."x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n"].length);
  await silent.click("#escuchar");
  assert.equal(await silent.evaluate(() => window.calculoPage.soundState), "none");
  assert.equal(await silent.evaluate(() => document.querySelector("#barra [aria-live=assertive]").textContent),
               "Este navegador no da sonido ahora: las flechas siguen diciendo los puntos.");
  assert.deepEqual(await silent.errors(), []);
  await silent.close();
});

// The colour pairs the canvas shows: on a text screen the two colours of
// each 8×16 cell, on the graphics each colour against the black background.
const colourPairs = page => page.evaluate(() => {
  const [canvas] = document.querySelectorAll("#pantalla canvas:not([hidden])");
  const pixels = canvas.getContext("2d").getImageData(0, 0, 640, canvas.height).data;
  const colour = at => `${pixels[at]},${pixels[at + 1]},${pixels[at + 2]}`;
  const pairs = new Set();
  if (canvas.height === 480) {
    for (let at = 0; at < pixels.length; at += 4) if (colour(at) !== "0,0,0") pairs.add(`${colour(at)}/0,0,0`);
  } else {
    for (let cell = 0; cell < 80 * 25; ++cell) {
      const seen = new Set();
      for (let y = 0; y < 16; ++y) {
        for (let x = 0; x < 8; ++x) seen.add(colour(((Math.floor(cell / 80) * 16 + y) * 640 + (cell % 80) * 8 + x) * 4));
      }
      if (seen.size === 2) pairs.add([...seen].sort().join("/"));
      if (seen.size > 2) pairs.add(`${[...seen].join("/")}: more than two colours`);
    }
  }
  return [...pairs];
});

function contrast(pair) {
  const linear = value => (value / 255 <= 0.04045 ? value / 255 / 12.92 : ((value / 255 + 0.055) / 1.055) ** 2.4);
  const [one, other] = pair.split("/").map(text => {
    const [red, green, blue] = text.split(",").map(Number);
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
  }).sort((a, b) => b - a);
  return (one + 0.05) / (other + 0.05);
}

for (const engine of allEngines) test(`${engine}: in high contrast every colour pair of every screen of the journey is at least 4.5:1, remembered and saved as shown`, async () => {
  const page = await openPage(engine, "?speed=0");
  await readIdleCanvas(page, 0);
  await page.click("#contraste");
  assert.equal(await page.attribute("#contraste", "aria-pressed"), "true");
  await page.evaluate(() => document.getElementById("pantalla").focus());
  const low = new Set();
  let typed = 0;
  for (const [name, keys] of journey) {
    await page.type(keys);
    typed += [...keys].length;
    await idleAfter(page, typed);
    for (const pair of await colourPairs(page)) if (!(contrast(pair) >= 4.5)) low.add(`${name}: ${pair} ${contrast(pair).toFixed(2)}`);
    if (name === "both_graphs") {
      const saved = decodePng((await page.download("#guardar")).bytes);
      // The PC's dark grey of the legend's texts is not among them.
      assert.ok(saved.indices.some(index => index === -1) && !saved.indices.includes(8), "saved in the colours shown");
    }
  }
  assert.deepEqual([...low], []);
  await page.reload();
  await page.waitFor(() => window.calculoPage.idle);
  assert.equal(await page.attribute("#contraste", "aria-pressed"), "true", "remembered");
  await page.click("#contraste");
  assert.equal(await page.attribute("#contraste", "aria-pressed"), "false");
  assert.deepEqual(await page.errors(), []);
  await page.close();
});

// What calculo --picture --marks exactas draws of X³ − 3X at scale 50, by view.
const exactMarks = new Map();
function exactMarksPicture(view) {
  const options = ["--view", view, "--coefficients", "0 0 1 0 -3 0", "--scale", "50", "--marks", "exactas"];
  if (!exactMarks.has(view)) exactMarks.set(view, nativePicture(options));
  return exactMarks.get(view);
}

for (const engine of allEngines) test(`${engine}: «Marcas exactas» shows over a finished drawing what calculo --picture --marks exactas draws, and the program's own drawing without them`, async () => {
  const typed = ["x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n", "x", "5\n50\n", "x6\nG"];
  const expected = headless(`${typed[0]}{snap function}${typed[1]}{snap menu}${typed[2]}{snap both}${typed[3]}{snap information}x7\n`,
                            ["function", "menu", "both", "information"]);
  const page = await openPage(engine, "?speed=0");
  const marks = on => page.waitFor(shown => window.calculoPage.exactMarksShown === shown, on);
  const differences = [];
  let taken = 0;
  const compare = async (what, picture) => {
    const difference = pictureDifference(await readIdleCanvas(page, taken), picture);
    if (difference) differences.push(`${what}: ${difference}`);
  };
  const type = async keys => {
    await page.type(keys);
    taken += [...keys].length;
  };
  await readIdleCanvas(page, 0);
  assert.equal(await page.attribute("#marcas", "aria-pressed"), "false", "off at first");
  await type(typed[0]);
  await compare("function, off", expected.function);
  await page.click("#marcas");
  await marks(true);
  await compare("function, on", exactMarksPicture("funcion"));
  const saved = pictureDifference(decodePng((await page.download("#guardar")).bytes), exactMarksPicture("funcion"));
  if (saved) differences.push(`function, on, saved: ${saved}`);
  await page.click("#marcas");
  await marks(false);
  await compare("function, off again", expected.function);
  await page.click("#marcas");
  await marks(true);
  // A key takes them away with the drawing; the next drawing has them at once.
  await type(typed[1]);
  await compare("menu", expected.menu);
  await type(typed[2]);
  await marks(true);
  await compare("both, on", exactMarksPicture("ambas"));
  // The illustration of the page of theory plots no polynomial: no marks.
  await type(typed[3]);
  await compare("information", expected.information);
  assert.equal(await page.evaluate(() => window.calculoPage.exactMarksShown), false);
  assert.deepEqual(differences, []);
  await page.reload();
  await page.waitFor(() => window.calculoPage.idle);
  assert.equal(await page.attribute("#marcas", "aria-pressed"), "true", "remembered");
  assert.deepEqual(await page.errors(), []);
  await page.close();
});

test("a decimal comma at option 1 gets a hint, and the program reads the line as it always does", onEngine("chromium"), async () => {
  const engine = "chromium";
  const keys = "x1\n1,5\n";
  const expected = headless(`${keys}{snap asked}0\n1\n0\n-3\n0\n{snap entered}7\n`, ["asked", "entered"]);
  const page = await openPage(engine, "?speed=0");
  const hint = () => page.text("#aviso-coma");
  await page.type("x1\n2.5");
  await idleAfter(page, 6);
  assert.equal(await hint(), null, "no hint for a decimal point");
  await load(page, "?speed=0");
  await page.type(keys);
  await idleAfter(page, [...keys].length);
  assert.equal(await hint(), "El programa lee el punto decimal: escriba 1.5, no 1,5 (con la coma toma solo el 1).");
  await page.type("0\n1\n0\n-3\n0\n");
  const entered = await readIdleCanvas(page, [...keys].length + 11);
  assert.equal(pictureDifference(entered, expected.entered), "");
  assert.equal(await hint(), null, "gone once option 1 ends");
  await page.close();
});

test("a bidirectional control in ?speed= turns neither the sentence nor its link around", onEngine("chromium"), async () => {
  const engine = "chromium";
  const page = await openPage(engine, "?speed=%E2%80%AE12%E2%81%A6abc");
  await readIdleCanvas(page, 0);
  const [line] = await notice(page);
  assert.equal(line, "La velocidad «\ufffd12\ufffdabc» de la dirección no vale (debe ser un número entero de 0 a 100000000), " +
                     "así que el programa va a su paso normal: abrir la página sin ella.");
  assert.equal(await page.text("#aviso bdi"), "\ufffd12\ufffdabc", "the value apart, in a bdi");
  await page.close();
});

test("a program that stops with an error before its first picture leaves no loading line beside the error", onEngine("chromium"), async () => {
  // The program started with a setting it refuses: it ends with status 2
  // before it shows anything. A server of its own, whose worker is its own.
  const program = readFileSync(join(siteFolder, "calculo.js"), "utf8");
  const refused = await serveSite(siteFolder, { "calculo.js": { body: `${program}\n{ const made = createCalculo; ` +
    "createCalculo = options => made({ ...options, preRun: [module => { module.ENV.CALCULO_SPEED = 'mal'; }] }); " +
    "createCalculo.build = made.build; }" } });
  try {
    const browser = await browsers.get("chromium");
    const page = await browser.open(`${refused.url}?speed=0`, { serviceWorkers: false });
    await page.waitFor(() => window.calculoPage?.ended);
    assert.match((await notice(page))[0], /^El programa terminó por un error \(\d+\)/);
    assert.equal(await page.visible("#carga"), false);
    await page.close();
  } finally {
    refused.close();
  }
});

for (const engine of allEngines) test(`${engine}: «Compartir» gives the link of the polynomial and its last drawing, and a QR code that reads back as it`, async t => {
  const page = await openPage(engine, "?speed=0");
  const keys = "x1\n0.1\n0\n-2\n0\n1e-7\n-0.3\n2\n5\n40\n";
  await page.type(keys);
  await readIdleCanvas(page, keys.length);
  await page.click("#compartir");
  const link = `${site.url}#coeficientes=0.1,0,-2,0,1e-7,-0.3&vista=ambas&escala=40`;
  assert.equal(await page.text("#compartir-enlace"), link);
  // Large enough to scan from a projected screen: 80% of the window's
  // shorter side, up to 640 px; and it reads back as the link.
  const width = await page.evaluate(() => document.getElementById("compartir-qr").getBoundingClientRect().width);
  assert.ok(width >= Math.min(0.8 * Math.min(1280, 720), 640) - 1, `${width} px wide`);
  assert.ok(await page.evaluate(() => document.getElementById("compartir-cerrar").getBoundingClientRect().bottom <= innerHeight),
            "the buttons in sight");
  const folder = mkdtempSync(join(tmpdir(), "calculo-qr-"));
  try {
    const picture = join(folder, "screen.png");
    writeFileSync(picture, await page.screenshot());
    const read = spawnSync("zbarimg", ["--quiet", "--raw", picture], { encoding: "utf8" });
    assert.equal(read.stdout.trim(), link, read.stderr);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  // The system's share sheet where there is one; the clipboard, or the
  // link selected for Ctrl+C where the page may not write to it.
  const copyRefused = "El navegador no deja copiar desde la página: el enlace quedó seleccionado, cópielo con Ctrl+C.";
  const canShare = await page.evaluate(() => typeof navigator.share === "function");
  assert.equal(await page.visible("#compartir-enviar"), canShare, "«Enviar…» only with Web Share");
  if (!canShare) t.diagnostic(`${engine} has no Web Share: «Enviar…» is hidden, and the link is copied or selected`);
  // Chromium reads its clipboard back only with the permission, given through its own driver.
  if (engine === "chromium") await page.native.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.click("#compartir-copiar");
  const status = await page.waitFor(() => document.getElementById("compartir-estado").textContent);
  if (status === "Enlace copiado.") {
    const copied = await page.evaluate(() => navigator.clipboard.readText().catch(() => null));
    if (copied === null) t.diagnostic(`${engine} lets the page write the clipboard, not read it back`);
    else assert.equal(copied, link);
  } else {
    t.diagnostic(`${engine} does not let the page write the clipboard: the link is selected for Ctrl+C`);
    assert.equal(status, copyRefused);
  }
  // A clipboard that refuses: the link is selected for Ctrl+C.
  await page.evaluate(() => {
    document.getElementById("compartir-estado").textContent = "";
    Object.defineProperty(navigator, "clipboard", { value: { writeText: () => Promise.reject(new Error("no")) } });
  });
  await page.click("#compartir-copiar");
  assert.equal(await page.waitFor(() => document.getElementById("compartir-estado").textContent), copyRefused);
  assert.equal(await page.evaluate(() => getSelection().toString()), link);
  await page.click("#compartir-cerrar");
  assert.equal(await page.focused(), "pantalla", "the keys go to the program again");
  // The link opens the same drawing.
  const expected = headless(`${keys}{snap drawn}x7\n`, ["drawn"]);
  await load(page, link.replace(site.url, "?speed=0"));
  assert.equal(pictureDifference(await readIdleCanvas(page, keys.length), expected.drawn), "");
  assert.deepEqual(await page.errors(), []);
  await page.close();
});
