// A drawing said for a student who cannot see it: when a drawing is
// complete, the announcement gives its formula in plain Spanish notation
// (X³, X⁵, «menos», «por») and what the panel of exact points knows (the
// crossings, maxima, minima and inflections with their x and f(x)), in
// words a screen reader reads well; the text copy keeps the screen's text,
// with the formula in plain notation as its description. What it found is
// left in calculoPage.lastDrawing for the curve's sound (curve_sound.js).
"use strict";
(() => {
  const page = window.calculoPage;
  const views = {
    "Gráfica de la función": "funcion", "Gráfica de la derivada": "derivada", "Gráfica de la función y derivada": "ambas",
  };
  const powers = ["X⁵", "X⁴", "X³", "X²", "X", ""];

  // Six significant digits, as the panel shows them, with a decimal comma
  // and «menos»: "menos 1,73205", "1,5 por 10 elevado a 12".
  function spokenNumber(value) {
    const [mantissa, exponent] = String(Number(value.toPrecision(6))).split("e");
    let words = mantissa.replace("-", "menos ").replace(".", ",");
    if (exponent) words += ` por 10 elevado a ${Number(exponent) < 0 ? "menos " : ""}${Math.abs(Number(exponent))}`;
    return words;
  }

  // "Y = X³ menos 3 por X" from the six coefficients of X⁵ … X⁰.
  function spokenFormula(left, coefficients) {
    const terms = [];
    coefficients.forEach((coefficient, at) => {
      if (coefficient === 0) return;
      const size = Math.abs(coefficient);
      const power = powers[at];
      const body = power === "" ? spokenNumber(size) : size === 1 ? power : `${spokenNumber(size)} por ${power}`;
      if (terms.length === 0) terms.push(coefficient < 0 ? `menos ${body}` : body);
      else terms.push(`${coefficient < 0 ? "menos" : "más"} ${body}`);
    });
    return `${left} = ${terms.length ? terms.join(" ") : "0"}`;
  }

  const derivativeOf = ([a, b, c, d, e]) => [0, Math.fround(5 * a), Math.fround(4 * b), Math.fround(3 * c), Math.fround(2 * d), e];
  const valueAt = (coefficients, x) => coefficients.reduce((sum, coefficient) => sum * x + coefficient, 0);

  // The panel's rows (its CSV): { group, kind, x, value }.
  function pointsOf(csv) {
    return csv.split("\n").slice(1).filter(line => line !== "").map(line => {
      const [group, x, value, kind] = line.split(",");
      return { group, kind, x: Number(x), value: Number(value) };
    });
  }

  const joined = items => (items.length < 2 ? items.join("") : `${items.slice(0, -1).join(", ")} y ${items.at(-1)}`);

  function factsOfFunction(points, inside) {
    const where = point => `x = ${spokenNumber(point.x)}${inside(point.x) ? "" : " (fuera del dibujo)"}`;
    const facts = [];
    const kinds = kind => points.filter(point => point.kind === kind);
    if (kinds("todo_x").length) facts.push("La función vale 0 en todo x.");
    const crossings = kinds("cruza");
    if (crossings.length) facts.push(`Corta el eje X en ${joined(crossings.map(where))}.`);
    const touches = kinds("toca");
    if (touches.length) facts.push(`Toca el eje X sin cruzarlo en ${joined(touches.map(where))}.`);
    if (!crossings.length && !touches.length && !kinds("todo_x").length) facts.push("No corta el eje X.");
    const named = { maximo: "Máximo", minimo: "Mínimo", inflexion: "Inflexión" };
    for (const point of points.filter(point => Object.hasOwn(named, point.kind))) {
      facts.push(`${named[point.kind]} en ${where(point)}, con f(x) = ${spokenNumber(point.value)}.`);
    }
    if (kinds("constante").length) facts.push("La función es constante: no tiene máximos ni mínimos.");
    return facts;
  }

  // The derivative's own: it is 0 at the function's critical points, and
  // has its maxima and minima at the function's inflections.
  function factsOfDerivative(points, derivative, inside) {
    const where = x => `x = ${spokenNumber(x)}${inside(x) ? "" : " (fuera del dibujo)"}`;
    const facts = [];
    const zeros = points.filter(point => point.group === "critico" && point.kind !== "constante");
    if (zeros.length) facts.push(`La derivada vale 0 en ${joined(zeros.map(point => where(point.x)))}.`);
    for (const point of points.filter(point => point.kind === "inflexion")) {
      const step = 1e-3 * Math.max(1, Math.abs(point.x));
      const here = valueAt(derivative, point.x);
      const highest = valueAt(derivative, point.x - step) < here && valueAt(derivative, point.x + step) < here;
      facts.push(`${highest ? "Máximo" : "Mínimo"} de la derivada en ${where(point.x)}, con f'(x) = ${spokenNumber(here)}.`);
    }
    return facts;
  }

  const described = document.createElement("p");
  described.id = "formula-llana";
  described.className = "solo-lector";
  document.getElementById("texto-pantalla").after(described);
  document.getElementById("texto-pantalla").setAttribute("aria-describedby", "formula-llana");
  page.listen("coefficients", coefficients => {
    described.textContent = `Fórmula: ${spokenFormula("Y", coefficients)}.`;
    page.lastDrawing = null;  // a drawing of other coefficients
  });

  page.speakDrawing = (lines, doneLine) => {
    const view = views[lines[0]];
    const coefficients = page.coefficients;
    const scale = Number(/^Escala:(\d+)$/.exec(lines.find(line => line.startsWith("Escala:")) ?? "")?.[1]);
    if (!view || !coefficients || !scale) return null;
    const points = page.points ? pointsOf(page.points.csv) : [];
    const inside = x => Math.abs(x * scale) <= 320;
    const derivative = derivativeOf(coefficients);
    page.lastDrawing = { title: lines[0], view, scale, coefficients, derivative, points, valueAt, spokenNumber };
    const said = [`${lines[0]}, a escala ${scale}.`];
    if (view !== "derivada") said.push(`${spokenFormula("Y", coefficients)}.`);
    if (view !== "funcion") said.push(`La derivada: ${spokenFormula("Y'", derivative)}.`);
    if (page.points && !points.length) said.push("No se pudieron calcular los puntos exactos de este polinomio.");
    else if (view === "derivada") said.push(...factsOfDerivative(points, derivative, inside));
    else said.push(...factsOfFunction(points, inside));
    said.push(doneLine);
    return said.join("\n");
  };
})();
