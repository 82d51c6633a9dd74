// A decimal comma typed at option 1: the program reads the decimal point
// (with «1,5» it takes 1 and asks again for the rest), and a hint beside
// the picture says so, until option 1 ends. What the program reads stays
// exactly its own; the hint reads the echo of what was typed.
"use strict";
(() => {
  const page = window.calculoPage;
  const typedWithComma = /^\s*Ingrese [a-f]\?: .*,/;
  let hint = null;
  page.listen("wait", () => {
    if (hint || page.reading !== page.readings.line) return;
    const rows = document.getElementById("texto-pantalla").textContent.split("\n");
    if (!rows.some(row => typedWithComma.test(row))) return;
    hint = page.say("El programa lee el punto decimal: escriba 1.5, no 1,5 (con la coma toma solo el 1).");
    hint.id = "aviso-coma";
  });
  page.listen("coefficients", () => {
    hint?.remove();
    hint = null;
  });
})();
