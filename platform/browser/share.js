// «Compartir»: the link of the polynomial entered (exercise_link.js opens
// it), with the view and scale of its last drawing, sent with the system's
// share sheet where the browser has one (Web Share), copied to the
// clipboard, and shown as a QR code large enough to scan from a projected
// screen (lean-qr, made a script by tools/qr_code_script.mjs).
"use strict";
(() => {
  const page = window.calculoPage;
  const style = document.createElement("style");
  style.textContent = `
    #compartir-dialogo { background: #111; color: #eee; border: 1px solid #999; max-width: 96vw; max-height: 96vh;
                         padding: 12px; box-sizing: border-box; }
    #compartir-dialogo::backdrop { background: rgba(0, 0, 0, 0.8); }
    #compartir-dialogo h2 { font-size: 18px; margin: 0 0 8px; }
    #compartir-dialogo a { color: #5ff; word-break: break-all; }
    #compartir-qr { display: block; width: min(80vmin, 640px); height: min(80vmin, 640px); margin: 8px auto; image-rendering: pixelated; }
    #compartir-botones { display: flex; flex-wrap: wrap; gap: 6px; justify-content: flex-end; }
    /* On a wide screen the code beside the words, so that the buttons stay in sight. */
    @media (min-aspect-ratio: 5/4) {
      #compartir-dialogo[open] { display: flex; gap: 16px; }
      #compartir-qr { order: -1; flex: none; margin: 0; }
      #compartir-palabras { width: 18em; display: flex; flex-direction: column; }
      #compartir-pie { margin-top: auto; }
    }`;
  document.head.append(style);

  const button = page.addOption("compartir", "Compartir");
  button.disabled = true;

  const dialog = document.createElement("dialog");
  dialog.id = "compartir-dialogo";
  dialog.setAttribute("aria-labelledby", "compartir-titulo");
  dialog.innerHTML = `<div id="compartir-palabras"><h2 id="compartir-titulo">Compartir el ejercicio</h2>
    <p>Este enlace abre la página con el mismo polinomio, y el mismo gráfico si lo hubo:</p>
    <p><a id="compartir-enlace"></a></p>
    <div id="compartir-pie"><p id="compartir-estado" role="status"></p>
    <div id="compartir-botones"><button type="button" id="compartir-enviar" hidden>Enviar…</button>
      <button type="button" id="compartir-copiar">Copiar el enlace</button>
      <button type="button" id="compartir-cerrar">Cerrar</button></div></div></div>
    <canvas id="compartir-qr" role="img" aria-label="El enlace como código QR"></canvas>`;
  document.body.append(dialog);
  const status = dialog.querySelector("#compartir-estado");

  // The shortest text that reads back as the same float.
  function floatText(value) {
    if (Object.is(value, -0)) return "-0";
    for (let digits = 1; digits < 9; ++digits) {
      const text = String(Number(value.toPrecision(digits)));
      if (Math.fround(Number(text)) === value) return text;
    }
    return String(Number(value.toPrecision(9)));
  }

  function exerciseLink() {
    const address = location.href.split("#")[0].split("?")[0];
    let fragment = `coeficientes=${page.coefficients.map(floatText).join(",")}`;
    const drawing = page.lastDrawing;
    if (drawing) fragment += `&vista=${drawing.view}&escala=${drawing.scale}`;
    return `${address}#${fragment}`;
  }

  // The code's modules, four of quiet zone around them, on whole pixels.
  function drawCode(canvas, text) {
    const code = window.calculoQr.generate(text, { minCorrectionLevel: window.calculoQr.correction.M });
    const modules = code.size + 8;
    const pixels = Math.max(1, Math.floor(640 / modules));
    canvas.width = canvas.height = modules * pixels;
    const context = canvas.getContext("2d");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000";
    for (let y = 0; y < code.size; ++y) {
      for (let x = 0; x < code.size; ++x) if (code.get(x, y)) context.fillRect((x + 4) * pixels, (y + 4) * pixels, pixels, pixels);
    }
  }

  let shared = "";
  button.addEventListener("click", () => {
    if (!page.coefficients) return;
    shared = exerciseLink();
    const link = dialog.querySelector("#compartir-enlace");
    link.href = shared;
    link.textContent = shared;
    status.textContent = "";
    drawCode(dialog.querySelector("#compartir-qr"), shared);
    dialog.querySelector("#compartir-enviar").hidden = typeof navigator.share !== "function";
    dialog.showModal();
  });
  dialog.querySelector("#compartir-enviar").addEventListener("click", () => {
    navigator.share({ title: document.title, url: shared }).catch(() => { /* the student closed the sheet */ });
  });
  dialog.querySelector("#compartir-copiar").addEventListener("click", async () => {
    try {
      await navigator.clipboard.writeText(shared);
      status.textContent = "Enlace copiado.";
    } catch {
      getSelection().selectAllChildren(dialog.querySelector("#compartir-enlace"));
      status.textContent = "El navegador no deja copiar desde la página: el enlace quedó seleccionado, cópielo con Ctrl+C.";
    }
  });
  dialog.querySelector("#compartir-cerrar").addEventListener("click", () => dialog.close());
  dialog.addEventListener("close", () => document.getElementById("pantalla").focus({ preventScroll: true }));

  page.listen("coefficients", () => { button.disabled = false; });
})();
