// The page around the game: the module's set-up, full screen and the sound on the first touch, the
// offline cache's service worker, and window.qel for whoever drives the page (its test).
"use strict";
(function () {
  const status = document.getElementById("status");
  let ready = false;
  const canvas = document.getElementById("canvas");
  window.Module = {
    canvas: canvas,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus: text => { status.textContent = text; status.style.display = text ? "flex" : "none"; },
    onRuntimeInitialized: () => {
      ready = true;
      status.style.display = "none";
      // The phone's back button goes back in the page's history: one entry of the page's own keeps it
      // in the game, where it is the back key (Escape), and is put back each time.
      history.pushState({qel: "game"}, "");
      addEventListener("popstate", () => {
        Module._qel_web_back();
        history.pushState({qel: "game"}, "");
      });
    },
    onAbort: what => { status.style.display = "flex"; status.textContent = "The game stopped: " + what; },
  };

  // A phone shows the game full screen once the player first touches it (browsers allow it only in
  // answer to a gesture); where it is refused the page stays as it is. The screen keeps the orientation
  // the phone is held in: the game lays itself out for both (upright, the landscape game in a band).
  let asked = false;
  const fullScreen = () => {
    if (asked) return;
    asked = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, {navigationUI: "hide"})).catch(() => {});
  };
  // The sound starts in the handler of the first touch, click or key: a browser starts a page's audio
  // only in answer to one.
  const startAudio = () => { if (ready) Module._qel_web_start_audio(); };
  canvas.addEventListener("touchend", () => { startAudio(); fullScreen(); }, {passive: true});
  canvas.addEventListener("mouseup", event => {
    startAudio();
    if (event.button === 0 && matchMedia("(pointer: coarse)").matches) fullScreen();
  });
  addEventListener("keydown", startAudio);
  // No context menu or page zoom on long presses and double taps over the game.
  canvas.addEventListener("contextmenu", event => event.preventDefault());

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(error => console.warn("qel: no offline cache: " + error));
  }

  const call = name => ready ? UTF8ToString(Module["_" + name]()) : "";
  // For the page's test and for the curious: JSON of the frame times and the screen; the timeline's
  // events since the last call, one JSON object a line; whether the data folder is stored as it stands.
  window.qel = {
    stats: () => { const s = call("qel_web_stats"); return s ? JSON.parse(s) : null; },
    events: () => call("qel_web_events").split("\n").filter(Boolean).map(line => JSON.parse(line)),
    stored: () => ready && !!Module._qel_web_stored(),
    // Where an object is on screen, in the page's (CSS) pixels: {found, rect: [x, y, w, h]} for a
    // widget, {found, point: [x, y], visible} for a world object.
    locate: name => {
      if (!ready) return null;
      const text = Module.allocateUTF8 ? Module.allocateUTF8(name) : 0;
      const found = JSON.parse(UTF8ToString(Module._qel_web_locate(text)));
      Module._free(text);
      const ratio = canvas.width / canvas.clientWidth || 1;
      if (found.rect) found.rect = found.rect.map(v => v / ratio);
      if (found.point) found.point = found.point.map(v => v / ratio);
      return found;
    },
  };
  function UTF8ToString(pointer) { return Module.UTF8ToString ? Module.UTF8ToString(pointer) : ""; }
})();
