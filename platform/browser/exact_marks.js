// «Marcas exactas»: over a finished drawing, the picture that calculo
// --picture --marks exactas draws of it (the curves, and the exact points
// marked and labelled in place of the program's own search), so that the
// student sees where the two differ; off by default, remembered. A second
// copy of the program, from the module already compiled, draws it on a PC
// of its own (app/exact_marks_page.cpp): the student's program keeps its
// screen, and a key brings that screen back.
"use strict";
(() => {
  const page = window.calculoPage;
  const remembered = "calculo.marcasExactas";
  const views = { funcion: 0, derivada: 1, ambas: 2 };

  const button = page.addOption("marcas", "Marcas exactas");

  let drawer = null;  // the second copy, made at its first use
  let finished = null;  // the finished drawing on the screen, until the next key
  page.exactMarksShown = false;

  const wanted = () => button.getAttribute("aria-pressed") === "true";

  function drawingProgram() {
    drawer ??= createCalculo({
      calculoPage: {},
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(page.programModule, imports).then(instance => receive(instance, page.programModule));
        return {};
      },
      print: () => {},
      printErr: text => console.error(text),
    });
    return drawer;
  }

  async function showMarks() {
    const drawing = finished;
    if (!wanted() || !drawing || !page.programModule) return;
    const program = await drawingProgram();
    if (drawing !== finished || !wanted()) return;  // a key came, or the button, meanwhile
    const at = program._page_exact_marks_picture(views[drawing.view], ...drawing.coefficients, drawing.scale);
    if (!at) return;
    page.cover(program.HEAPU8.slice(at, at + 640 * 480));
    page.exactMarksShown = true;
  }

  function hideMarks() {
    page.exactMarksShown = false;
    page.cover(null);
  }

  function use(on) {
    button.setAttribute("aria-pressed", String(on));
    try { localStorage.setItem(remembered, on ? "1" : "0"); } catch { /* not kept: a private window */ }
    if (on) showMarks().catch(error => console.error(error));
    else hideMarks();
  }
  let stored = null;
  try { stored = localStorage.getItem(remembered); } catch { /* none */ }
  button.setAttribute("aria-pressed", String(stored === "1"));
  button.addEventListener("click", () => use(!wanted()));

  page.listen("drawing", lines => {
    finished = page.lastDrawing?.title === lines[0] ? page.lastDrawing : null;
    showMarks().catch(error => console.error(error));
  });
  page.listen("key", () => {
    finished = null;
    if (page.exactMarksShown) hideMarks();
  });
})();
