// «Escuchar la curva»: the last drawing's curve as sound, from its left
// edge to its right in four seconds: the pitch follows the curve's height
// in the picture (low at the bottom, high at the top), a click at each
// crossing of the X axis, a high tone at each maximum, a low one at each
// minimum, two short tones at each inflection. On the button, the left and
// right arrows (Home, End) go from point to point, saying and sounding
// each. The schedule (frequency against time, and the points' times) is
// calculoPage.curveSound; nothing sounds before the student asks (Web
// Audio), and calculoPage.soundStarts counts the times it was asked.
"use strict";
(() => {
  const page = window.calculoPage;
  const duration = 4;  // seconds for the picture's width
  const steps = 320;
  const lowest = 200, highest = 1000;  // Hz at the picture's bottom and top
  const names = { corte: "Corte con el eje X", maximo: "Máximo", minimo: "Mínimo", inflexion: "Inflexión" };
  page.soundStarts = 0;
  page.soundState = null;  // once asked: "running", or what holds it back
  page.curveSound = null;

  // The drawing's x range is the picture's width, 320 pixels either side
  // of x = 0; its rows are 250 - scale * y, cut to the picture.
  function scheduleOf({ view, scale, coefficients, derivative, points, valueAt, spokenNumber }) {
    const curve = view === "derivada" ? derivative : coefficients;
    const left = -320 / scale, right = 319 / scale;
    const timeOf = x => ((x - left) / (right - left)) * duration;
    const frequencyOf = x => {
      const row = Math.min(479, Math.max(0, 250 - scale * valueAt(curve, x)));
      return lowest * (highest / lowest) ** ((479 - row) / 479);
    };
    const tones = [];
    for (let step = 0; step <= steps; ++step) {
      const x = left + ((right - left) * step) / steps;
      tones.push({ time: (duration * step) / steps, x, frequency: frequencyOf(x) });
    }
    const value = view === "derivada" ? "f'(x)" : "f(x)";
    const marks = [];
    const mark = (kind, x) => {
      if (x < left || x > right) return;
      const y = valueAt(curve, x);
      const words = kind === "corte" ? `${names[kind]} en x = ${spokenNumber(x)}`
        : `${names[kind]} en x = ${spokenNumber(x)}, con ${value} = ${spokenNumber(y)}`;
      marks.push({ time: timeOf(x), kind, x, words });
    };
    for (const point of points) {
      if (view === "derivada") {
        if (point.group === "critico" && point.kind !== "constante") mark("corte", point.x);
        if (point.kind === "inflexion") {
          const step = 1e-3 * Math.max(1, Math.abs(point.x));
          const here = valueAt(curve, point.x);
          mark(valueAt(curve, point.x - step) < here && valueAt(curve, point.x + step) < here ? "maximo" : "minimo", point.x);
        }
      } else if (point.kind === "cruza" || point.kind === "toca") {
        mark("corte", point.x);
      } else if (Object.hasOwn(names, point.kind)) {
        mark(point.kind, point.x);
      }
    }
    marks.sort((one, other) => one.x - other.x);
    return { duration, tones, marks };
  }

  const button = page.addOption("escuchar", "Escuchar la curva");
  button.disabled = true;
  button.setAttribute("aria-describedby", "escuchar-uso");
  button.setAttribute("aria-keyshortcuts", "ArrowLeft ArrowRight Home End");
  const usage = document.createElement("span");
  usage.id = "escuchar-uso";
  usage.className = "solo-lector";
  usage.textContent = "Con las flechas izquierda y derecha, de punto en punto de la curva.";
  const spoken = document.createElement("div");
  spoken.className = "solo-lector";
  spoken.setAttribute("aria-live", "assertive");
  button.after(usage, spoken);

  let context = null;
  let playing = [];
  let stepAt = -1;

  // The sound out, or null where the browser has none; a browser that
  // holds it back (no sound device, a policy) is told once, in words.
  let toldSilent = false;
  function audio() {
    ++page.soundStarts;
    const settled = () => {
      page.soundState = context?.state ?? "none";
      if (page.soundState === "running" || toldSilent) return;
      toldSilent = true;
      spoken.textContent = "Este navegador no da sonido ahora: las flechas siguen diciendo los puntos.";
    };
    try {
      context ??= new AudioContext();
    } catch {
      settled();
      return null;
    }
    if (context.state === "running") {
      page.soundState = "running";
    } else {
      page.soundState = "starting";
      Promise.race([context.resume(), new Promise(done => setTimeout(done, 1000))]).then(settled, settled);
    }
    return context;
  }

  function stop() {
    for (const node of playing) { try { node.stop(); } catch { /* already ended */ } }
    playing = [];
    button.textContent = "Escuchar la curva";
  }

  // A mark's own sound at time at: a click, or a tone of its kind.
  function markSound(audible, kind, at) {
    const shapes = {
      corte: [["square", 2000, 0, 0.012]],
      maximo: [["sine", 1320, 0, 0.14]],
      minimo: [["sine", 150, 0, 0.18]],
      inflexion: [["triangle", 660, 0, 0.06], ["triangle", 660, 0.09, 0.06]],
    };
    for (const [type, frequency, after, length] of shapes[kind]) {
      const tone = audible.createOscillator();
      const gain = audible.createGain();
      tone.type = type;
      tone.frequency.value = frequency;
      gain.gain.value = kind === "corte" ? 0.3 : 0.25;
      tone.connect(gain).connect(audible.destination);
      tone.start(at + after);
      tone.stop(at + after + length);
      playing.push(tone);
    }
  }

  function play(sound) {
    const audible = audio();
    if (!audible) return;
    const start = audible.currentTime + 0.05;
    const curve = audible.createOscillator();
    const gain = audible.createGain();
    gain.gain.value = 0.12;
    curve.frequency.setValueAtTime(sound.tones[0].frequency, start);
    for (const { time, frequency } of sound.tones) curve.frequency.linearRampToValueAtTime(frequency, start + time);
    curve.connect(gain).connect(audible.destination);
    curve.start(start);
    curve.stop(start + sound.duration);
    curve.onended = stop;
    playing.push(curve);
    for (const { time, kind } of sound.marks) markSound(audible, kind, start + time);
    button.textContent = "Detener el sonido";
  }

  button.addEventListener("click", () => {
    if (!page.curveSound) return;
    if (playing.length) stop();
    else play(page.curveSound);
  });

  button.addEventListener("keydown", event => {
    const marks = page.curveSound?.marks ?? [];
    const moves = { ArrowRight: stepAt + 1, ArrowLeft: stepAt - 1, Home: 0, End: marks.length - 1 };
    if (!Object.hasOwn(moves, event.key)) return;
    event.preventDefault();
    if (!marks.length) {
      spoken.textContent = "Esta curva no tiene cortes, máximos, mínimos ni inflexiones en el dibujo.";
      return;
    }
    stepAt = Math.min(marks.length - 1, Math.max(0, moves[event.key]));
    const { kind, words } = marks[stepAt];
    spoken.textContent = `${words}.`;
    stop();
    const audible = audio();
    if (audible) markSound(audible, kind, audible.currentTime + 0.02);
  });

  page.listen("drawing", () => {
    if (!page.lastDrawing) return;
    stop();
    page.curveSound = scheduleOf(page.lastDrawing);
    stepAt = -1;
    button.disabled = false;
  });
  page.listen("coefficients", () => {
    stop();
    page.curveSound = null;
    button.disabled = true;
  });
})();
