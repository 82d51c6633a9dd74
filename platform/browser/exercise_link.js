// An exercise's link: index.html#coeficientes=0,0,1,0,-3,0&vista=funcion&escala=50
// (calculo.html the same). The page types the keys a student would (past
// the title, option 1, the six numbers, option 2, the view's option, the
// scale), one at a time as the program takes them, at the page's pace, so
// that the drawing happens before the student's eyes; then the program is
// the student's. A fragment that is not such a link is named in one
// Spanish line, and the program starts as without it.
//
// The numbers are separated by commas, or by semicolons or blanks when
// they are written with a decimal comma (coeficientes=0;0;1;0;-3,5;0); the
// view is a word of --view, the scale optional (the program then asks for
// it). Without a view the page stops at the menu, the polynomial derived.
"use strict";
(() => {
  const page = window.calculoPage;
  const viewOptions = {
    funcion: "3", "función": "3", function: "3", derivada: "4", derivative: "4", ambas: "5", both: "5",
  };
  // What the program reads as one number (scanf's %f), a decimal point.
  const readableNumber = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
  // Each coefficient's derivative coefficient must be finite too, as the
  // program asks (option 1 refuses it otherwise).
  const derivativeFactors = [5, 4, 3, 2, 1, 1];
  const longestNumber = 40;

  function coefficientTexts(written) {
    const separated = /[;\s]/.test(written.trim());
    const parts = written.trim().split(separated ? /\s*;\s*|\s+/ : ",");
    if (parts.length !== 6) {
      return { problem: `van seis coeficientes separados por comas, y hay ${parts.length}` +
                        (separated ? "" : " (con coma decimal, sepárelos con punto y coma)") };
    }
    const texts = [];
    for (const [at, part] of parts.entries()) {
      const text = separated ? part.replace(",", ".") : part;
      if (text.length > longestNumber || !readableNumber.test(text)) {
        return { problem: `«${page.shownValue(part)}» no es un número` };
      }
      const value = Math.fround(Number(text));
      if (!Number.isFinite(value) || !Number.isFinite(Math.fround(derivativeFactors[at] * value))) {
        return { problem: `el coeficiente «${page.shownValue(part)}» es demasiado grande` };
      }
      texts.push(text);
    }
    return { texts };
  }

  // The keys of a fragment, as { keys }, or { problem } in Spanish, or
  // null when the fragment is no link (none, or a place on the page).
  function linkKeys(fragment) {
    if (fragment === "" || document.getElementById(fragment)) return null;
    const fields = new Map();
    for (const field of fragment.split("&")) {
      const equals = field.indexOf("=");
      const name = equals < 0 ? field : field.slice(0, equals);
      let value;
      try { value = decodeURIComponent((equals < 0 ? "" : field.slice(equals + 1)).replace(/\+/g, " ")); } catch {
        return { problem: `«${page.shownValue(field)}» no se puede leer` };
      }
      if (!["coeficientes", "vista", "escala"].includes(name)) {
        return { problem: `«${page.shownValue(name)}» no es parte de un enlace de ejercicio` };
      }
      if (fields.has(name)) return { problem: `${name} está dos veces` };
      fields.set(name, value);
    }
    if (!fields.has("coeficientes")) return { problem: "faltan los coeficientes (coeficientes=a,b,c,d,e,f)" };
    const { texts, problem } = coefficientTexts(fields.get("coeficientes"));
    if (problem) return { problem };
    const keys = ["\x1b", "1\n", ...texts.map(text => `${text}\n`), "2\n"];
    if (fields.has("vista")) {
      const word = fields.get("vista").trim().toLowerCase();
      const option = Object.hasOwn(viewOptions, word) ? viewOptions[word] : undefined;
      if (!option) return { problem: `la vista «${page.shownValue(fields.get("vista"))}» no es funcion, derivada ni ambas` };
      keys.push(`${option}\n`);
    }
    if (fields.has("escala")) {
      const scale = fields.get("escala").trim();
      if (!fields.has("vista")) return { problem: "la escala va con una vista (vista=funcion, derivada o ambas)" };
      if (!/^[0-9]{1,5}$/.test(scale) || Number(scale) < 1 || Number(scale) > 32767) {
        return { problem: `la escala «${page.shownValue(fields.get("escala"))}» debe ser un número entero de 1 a 32767` };
      }
      keys.push(`${Number(scale)}\n`);
    }
    return { keys: [...keys.join("")].map(character => (character === "\n" ? 13 : character.codePointAt(0))) };
  }

  const fragment = location.hash.slice(1);
  const link = linkKeys(fragment);
  // A link pasted into the address of the open page changes only its
  // fragment: the page starts again with it.
  addEventListener("hashchange", () => {
    const changed = location.hash.slice(1);
    if (changed !== fragment && linkKeys(changed) !== null) location.reload();
  });
  if (link === null) return;
  if (link.problem) {
    page.say(`El enlace del ejercicio no vale: ${link.problem}. El programa empieza como siempre.`);
    return;
  }

  // One key at a time, each once the one before is taken and the program
  // waits with everything shown; at ?speed=0 without a pause.
  const pause = page.speed === "0" ? 0 : 60;
  const titlePause = page.speed === "0" ? 0 : 600;
  const keys = link.keys;
  let typed = 0;
  let timer = null;
  page.typingLink = true;
  page.listen("wait", () => {
    if (timer !== null || typed === keys.length || page.keysTaken < typed) return;
    timer = setTimeout(() => {
      timer = null;
      page.typeKey(keys[typed++]);
      if (typed === keys.length) page.typingLink = false;
    }, typed === 0 ? titlePause : pause);
  });
})();
