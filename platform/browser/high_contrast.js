// «Alto contraste»: the 16 colours mapped once to colours that each stand
// at least 4.5:1 against the background they are drawn on (the graphics'
// black; on the text screens the blue and cyan backgrounds, darkened, under
// lighter letters), all 16 still distinct; the program's pixels are
// otherwise its own, and «Guardar imagen» saves what is shown. The page
// remembers the choice.
"use strict";
(() => {
  const page = window.calculoPage;
  const remembered = "calculo.altoContraste";
  const pc = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
    [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
    [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
  ];
  // Graphics, on black: every colour bright enough.
  const graphics = [...pc];
  Object.assign(graphics, {
    1: [0x5c, 0x8c, 0xff], 2: [0x33, 0xcc, 0x33], 3: [0x30, 0xc8, 0xc8], 4: [0xff, 0x40, 0x40],
    5: [0xe0, 0x50, 0xe0], 6: [0xcc, 0x88, 0x33], 7: [0xc8, 0xc8, 0xc8], 8: [0x8c, 0x8c, 0x8c],
    9: [0xa0, 0xc0, 0xff], 12: [0xff, 0x8c, 0x8c],
  });
  // Text screens: the backgrounds (black, blue, cyan) dark, the letters light.
  const text = [...graphics];
  Object.assign(text, { 0: [0, 0, 0], 1: [0x00, 0x00, 0xaa], 3: [0x00, 0x48, 0x48], 4: [0xff, 0xa0, 0xa0] });
  const colours = { 400: text, 480: graphics };

  const button = page.addOption("contraste", "Alto contraste");

  function use(high) {
    button.setAttribute("aria-pressed", String(high));
    page.useColours(high ? colours : null);
    try { localStorage.setItem(remembered, high ? "1" : "0"); } catch { /* not kept: a private window */ }
  }
  let stored = null;
  try { stored = localStorage.getItem(remembered); } catch { /* none */ }
  use(stored === "1");
  button.addEventListener("click", () => use(button.getAttribute("aria-pressed") !== "true"));
})();
