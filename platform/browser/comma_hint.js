// A decimal comma typed at option 1: the program reads the decimal point
// (with «1,5» it takes 1 and asks again for the rest), and a hint beside
// the picture says so, until option 1 ends. What the program reads stays
// exactly its own.
"use strict";
(() => {
  const page = window.calculoPage;
  const comma = ",".codePointAt(0);
  const coefficientPrompt = /^\s*Ingrese [a-f]\?:/;
  let hint = null;
  page.listen("key", key => {
    if (hint || key !== comma || page.reading !== page.readings.line) return;
    const row = document.getElementById("texto-pantalla").textContent.split("\n")[page.cursorRow - 1] ?? "";
    if (!coefficientPrompt.test(row)) return;
    hint = page.say("El programa lee el punto decimal: escriba 1.5, no 1,5 (con la coma toma solo el 1).");
    hint.id = "aviso-coma";
  });
  page.listen("coefficients", () => {
    hint?.remove();
    hint = null;
  });
})();
