// A served site keeps a copy of itself in the browser (service_worker.js),
// so that after one visit it opens with no network and can be installed.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service_worker.js").catch(() => { /* it runs as well without */ });
}
