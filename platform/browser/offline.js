// A served site keeps a copy of itself in the browser (service_worker.js),
// so that after one visit it opens with no network and can be installed.
// A new version that arrived incomplete (the site being published) leaves
// the copy before in place, and the page says so.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.addEventListener("message", event => {
    if (event.data?.calculo !== "incomplete version" || !window.calculoPage || window.calculoPage.incompleteSaid) return;
    window.calculoPage.incompleteSaid = true;
    window.calculoPage.say("Hay una versión nueva de esta página, pero llegó incompleta (se está publicando): sin red " +
                           "se sigue usando la anterior. Vuelva a abrir la página más tarde para tener la nueva.");
  });
  navigator.serviceWorker.register("service_worker.js").catch(() => { /* it runs as well without */ });
}
