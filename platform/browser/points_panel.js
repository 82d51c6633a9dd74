// "Puntos exactos": beside the picture (under it on a narrow screen), what
// calculo --points lists for the coefficients the program holds, as the
// program gives it each time option 1 ends (points_panel.cpp). Text for
// people and screen readers, never drawn into the picture. One button
// shows and hides it, and the page remembers which.
"use strict";
(() => {
  const remembered = "calculo.puntosExactos";
  const style = document.createElement("style");
  style.textContent = `
    #vista { flex: 1; display: flex; min-width: 0; min-height: 0; }
    #puntos { flex: none; width: 24em; max-width: 45%; overflow: auto; padding: 6px 10px; background: #111; color: #ddd; }
    #puntos[hidden] { display: none; }
    #puntos h2 { font-size: 17px; margin: 4px 0 8px; color: #fff; }
    #puntos p { font-size: 15px; margin: 0 0 8px; }
    #puntos-tabla { font-family: monospace; font-size: 13px; line-height: 1.3; white-space: pre; margin: 0 0 8px; }
    #puntos-tabla:empty, #puntos-csv[hidden] { display: none; }
    #puntos a { color: #5ff; font-size: 15px; }
    @media (max-width: 900px), (max-aspect-ratio: 1/1) {
      #vista { flex-direction: column; }
      #puntos { width: auto; max-width: none; max-height: 40%; }
    }`;
  document.head.append(style);

  const panel = document.createElement("aside");
  panel.id = "puntos";
  panel.setAttribute("aria-labelledby", "puntos-titulo");
  panel.innerHTML = `<h2 id="puntos-titulo">Puntos exactos</h2>
    <p id="puntos-explicacion">Cuando ingrese los coeficientes (opción 1 del menú), aquí aparecerán los cortes
      con el eje X, los puntos críticos y los puntos de inflexión de la función, calculados con exactitud.</p>
    <pre id="puntos-tabla" aria-live="polite"></pre>
    <a id="puntos-csv" download="puntos.csv" hidden>Descargar la tabla como CSV</a>`;
  // The picture's frame and the panel side by side, in the frame's place.
  const frame = document.getElementById("marco");
  const view = document.createElement("div");
  view.id = "vista";
  frame.replaceWith(view);
  view.append(frame, panel);

  const button = window.calculoPage.addOption("puntos-boton", "Puntos exactos");
  button.setAttribute("aria-controls", "puntos");

  function show(shown) {
    panel.hidden = !shown;
    button.setAttribute("aria-expanded", String(shown));
    try { localStorage.setItem(remembered, shown ? "1" : "0"); } catch { /* not kept: a private window */ }
    dispatchEvent(new Event("resize"));  // the picture gets what the panel leaves
  }
  let stored = null;
  try { stored = localStorage.getItem(remembered); } catch { /* none */ }
  show(stored === "1");
  button.addEventListener("click", () => show(panel.hidden));

  // text and csv as calculo --points gives them; both empty when the roots
  // could not be computed.
  window.calculoPage.showPoints = (text, csv) => {
    window.calculoPage.points = { text, csv };  // for the drawing's words (spoken_drawing.js)
    const explanation = document.getElementById("puntos-explicacion");
    const link = document.getElementById("puntos-csv");
    document.getElementById("puntos-tabla").textContent = text;
    explanation.hidden = text !== "";
    if (text === "") explanation.textContent = "No se pudieron calcular las raíces de este polinomio.";
    link.hidden = csv === "";
    link.href = `data:text/csv;charset=utf-8,${encodeURIComponent(csv)}`;
  };
})();
