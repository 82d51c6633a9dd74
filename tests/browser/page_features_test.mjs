// What the page adds around the program, in chromium: an exercise's link
// draws what the same keys draw headless, and a fragment that is no link
// is named while the program starts as always; a finished drawing is said
// in words and its sound waits for the student; high contrast keeps every
// colour pair at 4.5:1; a decimal comma at option 1 gets a hint; a
// bidirectional control in ?speed= turns nothing around; an error before
// the first picture takes the loading line away; «Compartir» gives the
// link and its QR code.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { decodePng, headlessSnapshots, launchChromium, pictureDifference, readIdleCanvas, serveSite } from "./harness.mjs";
import { journey } from "./journey.mjs";

let site;
let browser;

before(async () => {
  site = await serveSite();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  site?.close();
});

async function openPage(address, options = {}) {
  const page = await browser.newPage(options);
  const errors = [];
  page.on("pageerror", error => errors.push(String(error)));
  await page.goto(site.url + address);
  return { page, errors };
}

const notice = page => page.evaluate(() => [...document.querySelectorAll("#aviso p")].map(line => line.textContent));
const startHint = "Pulse una tecla o toque la pantalla para empezar.";

test("a link draws its exercise as the same keys draw it headless, then the program is the student's", async () => {
  // [fragment, the keys a student would type]
  const links = [
    ["coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50", "x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n"],
    ["coeficientes=0;0;1;0;-3,5;0&vista=derivative&escala=40", "x1\n0\n0\n1\n0\n-3.5\n0\n2\n4\n40\n"],
    ["coeficientes=0.1,-0.2,0,1.5,0,-1&vista=ambas&escala=60", "x1\n0.1\n-0.2\n0\n1.5\n0\n-1\n2\n5\n60\n"],
    ["coeficientes=1,0,-2,0,0,0", "x1\n1\n0\n-2\n0\n0\n0\n2\n"],
  ];
  const differences = [];
  for (const [fragment, keys] of links) {
    // After a drawing a key returns to the menu; at the menu, option 4 asks the scale.
    const next = fragment.includes("vista") ? "x" : "4\n";
    const expected = headlessSnapshots(`${keys}{snap drawn}${next}{snap after}${next === "x" ? "" : "1\nx"}7\n`, ["drawn", "after"]);
    const { page, errors } = await openPage(`?speed=0#${fragment}`);
    const difference = pictureDifference(await readIdleCanvas(page, [...keys].length), expected.drawn);
    if (difference) differences.push(`${fragment}: ${difference}`);
    await page.keyboard.type(next);
    const then = pictureDifference(await readIdleCanvas(page, [...keys].length + next.length), expected.after);
    if (then) differences.push(`${fragment}, then a key: ${then}`);
    if ((await notice(page)).length) differences.push(`${fragment}: the page says ${await notice(page)}`);
    if (errors.length) differences.push(`${fragment}: ${errors}`);
    await page.close();
  }
  assert.deepEqual(differences, []);
});

test("a fragment that is no exercise's link is named in Spanish, and the program starts as always", async () => {
  const title = headlessSnapshots("{snap title}x{snap menu}7\n", ["title", "menu"]);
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
  const wrong = [];
  for (const [fragment, named] of fragments) {
    const { page } = await openPage(`?speed=0#${fragment}`);
    const title0 = pictureDifference(await readIdleCanvas(page, 0), title.title);
    if (title0) wrong.push(`${fragment}: title ${title0}`);
    const said = await notice(page);
    const line = `El enlace del ejercicio no vale: ${named}. El programa empieza como siempre.`;
    if (said[0] !== line || said[1] !== startHint) wrong.push(`${fragment}: ${said.join(" | ")}`);
    await page.keyboard.type("x");
    const menu = pictureDifference(await readIdleCanvas(page, 1), title.menu);
    if (menu) wrong.push(`${fragment}: menu ${menu}`);
    await page.close();
  }
  // A place on the page is no link at all.
  const { page } = await openPage("?speed=0#texto-pantalla");
  await readIdleCanvas(page, 0);
  assert.deepEqual(await notice(page), [startHint]);
  await page.close();
  assert.deepEqual(wrong, []);
});

test("a finished drawing of X³ − 3X is said with its crossings and extrema, and its sound waits for the student", async () => {
  const { page, errors } = await openPage("?speed=0#coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50");
  await readIdleCanvas(page, [..."x1\n0\n0\n1\n0\n-3\n0\n2\n3\n50\n"].length);
  assert.equal(await page.textContent("#anuncio"), [
    "Gráfica de la función, a escala 50.",
    "Y = X³ menos 3 por X.",
    "Corta el eje X en x = menos 1,73205, x = 0 y x = 1,73205.",
    "Máximo en x = menos 1, con f(x) = 2.",
    "Mínimo en x = 1, con f(x) = menos 2.",
    "Inflexión en x = 0, con f(x) = 0.",
    "Dibujo terminado: pulse una tecla para volver al menú.",
  ].join("\n"));
  // The text copy stays the screen's, described by the formula in plain notation.
  assert.match(await page.textContent("#texto-pantalla"), /^Gráfica de la función\neje Y\n/);
  assert.equal(await page.textContent("#formula-llana"), "Fórmula: Y = X³ menos 3 por X.");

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
  await page.focus("#escuchar");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.evaluate(() => document.querySelector("#barra [aria-live=assertive]").textContent),
               "Máximo en x = menos 1, con f(x) = 2.");
  assert.deepEqual(errors, []);
  await page.close();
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

test("in high contrast every colour pair of every screen of the journey is at least 4.5:1, remembered and saved as shown", async () => {
  const { page, errors } = await openPage("?speed=0", { acceptDownloads: true });
  await readIdleCanvas(page, 0);
  await page.click("#contraste");
  assert.equal(await page.getAttribute("#contraste", "aria-pressed"), "true");
  await page.focus("#pantalla");
  const low = new Set();
  let typed = 0;
  for (const [name, keys] of journey) {
    await page.keyboard.type(keys);
    typed += [...keys].length;
    await page.waitForFunction(taken => window.calculoPage.keysTaken === taken && window.calculoPage.idle, typed);
    for (const pair of await colourPairs(page)) if (!(contrast(pair) >= 4.5)) low.add(`${name}: ${pair} ${contrast(pair).toFixed(2)}`);
    if (name === "both_graphs") {
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#guardar")]);
      const saved = decodePng(readFileSync(await download.path()));
      // The PC's dark grey of the legend's texts is not among them.
      assert.ok(saved.indices.some(index => index === -1) && !saved.indices.includes(8), "saved in the colours shown");
    }
  }
  assert.deepEqual([...low], []);
  await page.reload();
  await page.waitForFunction(() => window.calculoPage.idle);
  assert.equal(await page.getAttribute("#contraste", "aria-pressed"), "true", "remembered");
  await page.click("#contraste");
  assert.equal(await page.getAttribute("#contraste", "aria-pressed"), "false");
  assert.deepEqual(errors, []);
  await page.close();
});

test("a decimal comma at option 1 gets a hint, and the program reads the line as it always does", async () => {
  const keys = "x1\n1,5\n";
  const expected = headlessSnapshots(`${keys}{snap asked}0\n1\n0\n-3\n0\n{snap entered}7\n`, ["asked", "entered"]);
  const { page } = await openPage("?speed=0");
  const idleAfter = async taken => {
    const handle = await page.waitForFunction(count => window.calculoPage.keysTaken === count && window.calculoPage.idle, taken);
    await handle.dispose();
  };
  await page.keyboard.type("x1\n2.5");
  await idleAfter(6);
  assert.equal(await page.$("#aviso-coma"), null, "no hint for a decimal point");
  await page.goto(`${site.url}?speed=0`);
  await page.keyboard.type(keys);
  await idleAfter([...keys].length);
  assert.equal(await page.textContent("#aviso-coma"), "El programa lee el punto decimal: escriba 1.5, no 1,5 (con la coma toma solo el 1).");
  await page.keyboard.type("0\n1\n0\n-3\n0\n");
  const entered = await readIdleCanvas(page, [...keys].length + 11);
  assert.equal(pictureDifference(entered, expected.entered), "");
  assert.equal(await page.$("#aviso-coma"), null, "gone once option 1 ends");
  await page.close();
});

test("a bidirectional control in ?speed= turns neither the sentence nor its link around", async () => {
  const { page } = await openPage("?speed=%E2%80%AE12%E2%81%A6abc");
  await readIdleCanvas(page, 0);
  const [line] = await notice(page);
  assert.equal(line, "La velocidad «\ufffd12\ufffdabc» de la dirección no vale (debe ser un número entero de 0 a 100000000), " +
                     "así que el programa va a su paso normal: abrir la página sin ella.");
  assert.equal(await page.textContent("#aviso bdi"), "\ufffd12\ufffdabc", "the value apart, in a bdi");
  await page.close();
});

test("a program that stops with an error before its first picture leaves no loading line beside the error", async () => {
  const page = await browser.newPage({ serviceWorkers: "block" });
  // The program started with a setting it refuses: it ends with status 2 before it shows anything.
  await page.route("**/calculo.js", async route => {
    const answer = await route.fetch();
    route.fulfill({ response: answer, body: `${await answer.text()}\n{ const made = createCalculo; ` +
      "createCalculo = options => made({ ...options, preRun: [module => { module.ENV.CALCULO_SPEED = 'mal'; }] }); " +
      "createCalculo.build = made.build; }" });
  });
  await page.goto(`${site.url}?speed=0`);
  await page.waitForFunction(() => window.calculoPage?.ended, null, { timeout: 30000 });
  assert.match((await notice(page))[0], /^El programa terminó por un error \(\d+\)/);
  assert.equal(await page.isVisible("#carga"), false);
  await page.close();
});

test("«Compartir» gives the link of the polynomial and its last drawing, and a QR code that reads back as it", async () => {
  const { page, errors } = await openPage("?speed=0");
  const keys = "x1\n0.1\n0\n-2\n0\n1e-7\n-0.3\n2\n5\n40\n";
  await page.keyboard.type(keys);
  await readIdleCanvas(page, keys.length);
  await page.click("#compartir");
  const link = `${site.url}#coeficientes=0.1,0,-2,0,1e-7,-0.3&vista=ambas&escala=40`;
  assert.equal(await page.textContent("#compartir-enlace"), link);
  const folder = mkdtempSync(join(tmpdir(), "calculo-qr-"));
  try {
    const picture = join(folder, "qr.png");
    writeFileSync(picture, await page.locator("#compartir-qr").screenshot());
    const box = await page.locator("#compartir-qr").boundingBox();
    assert.ok(box.width >= Math.min(0.8 * Math.min(1280, 720), 640) - 1, `${box.width} px wide`);
    const read = spawnSync("zbarimg", ["--quiet", "--raw", picture], { encoding: "utf8" });
    assert.equal(read.stdout.trim(), link, read.stderr);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await page.click("#compartir-cerrar");
  // The link opens the same drawing.
  const opened = await browser.newPage();
  await opened.goto(link.replace("#", "?speed=0#"));
  const expected = headlessSnapshots(`${keys}{snap drawn}x7\n`, ["drawn"]);
  assert.equal(pictureDifference(await readIdleCanvas(opened, keys.length), expected.drawn), "");
  assert.deepEqual(errors, []);
  await opened.close();
  await page.close();
});
