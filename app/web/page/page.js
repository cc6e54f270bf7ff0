// The page around the game: the module's set-up, full screen in landscape on the first touch, the
// offline cache's service worker, and window.qel for whoever drives the page (its test).
"use strict";
(function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  window.Module = {
    canvas: canvas,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus: text => { status.textContent = text; status.style.display = text ? "flex" : "none"; },
    onRuntimeInitialized: () => { status.style.display = "none"; },
    onAbort: what => { status.style.display = "flex"; status.textContent = "The game stopped: " + what; },
  };

  // A phone shows the game full screen and turned to landscape once the player first touches it
  // (browsers allow both only in answer to a gesture); where either is refused the page stays as it is.
  let asked = false;
  const fullScreen = () => {
    if (asked) return;
    asked = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, {navigationUI: "hide"}))
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
      .catch(() => {});
  };
  canvas.addEventListener("touchend", fullScreen, {passive: true});
  canvas.addEventListener("mouseup", event => { if (event.button === 0 && matchMedia("(pointer: coarse)").matches) fullScreen(); });
  // No context menu or page zoom on long presses and double taps over the game.
  canvas.addEventListener("contextmenu", event => event.preventDefault());

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(error => console.warn("qel: no offline cache: " + error));
  }

  const call = name => Module._qel_web_stats ? UTF8ToString(Module["_" + name]()) : "";
  // For the page's test and for the curious: JSON of the frame times and the screen; the timeline's
  // events since the last call, one JSON object a line; whether the data folder is stored as it stands.
  window.qel = {
    stats: () => { const s = call("qel_web_stats"); return s ? JSON.parse(s) : null; },
    events: () => call("qel_web_events").split("\n").filter(Boolean).map(line => JSON.parse(line)),
    stored: () => !!(Module._qel_web_stored && Module._qel_web_stored()),
  };
  function UTF8ToString(pointer) { return Module.UTF8ToString ? Module.UTF8ToString(pointer) : ""; }
})();
