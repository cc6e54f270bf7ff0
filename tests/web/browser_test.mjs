// The game's page in a real browser: the distribution's Chromium, headless, with a phone's touch screen,
// played by touch alone as a player does. node tests/web/browser_test.mjs SITE [--shots DIR]
// SITE is the page's folder (scripts/web --build-only makes build-web/wasm/site); the test serves it on
// the loopback itself. Without a Chromium it says so and passes (skipped). It also reads the figures
// of the page (transfer size, first frame, frame times) and prints them; it asserts no time.
import {spawn, spawnSync} from "node:child_process";
import {mkdirSync, writeFileSync, existsSync, rmSync} from "node:fs";
import {join, resolve, dirname} from "node:path";
import {fileURLToPath} from "node:url";
import {Browser, findChromium} from "./Browser.mjs";
import {decodePng, meanColour, colourCount} from "./Png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const site = resolve(args[0] || join(here, "../../build-web/wasm/site"));
const shotsAt = args.indexOf("--shots");
const shots = resolve(shotsAt >= 0 ? args[shotsAt + 1] : join(site, "../browser-test"));
mkdirSync(shots, {recursive: true});

const chromium = findChromium();
if (!chromium) {
  console.log("browser test skipped: no Chromium found (install chromium, or set QEL_CHROMIUM to the browser)");
  console.log("0 passed, 0 failed, 1 skipped");
  process.exit(0);
}
if (!existsSync(join(site, "index.html"))) {
  console.error(`browser test: no page in ${site} (run scripts/web --build-only first)`);
  process.exit(2);
}

// The page's server, on a free loopback port.
const server = spawn("python3", [join(here, "../../app/web/serve.py"), site, "--port", "0"], {stdio: ["ignore", "pipe", "inherit"]});
const base = await new Promise((ok, fail) => {
  server.stdout.once("data", d => ok(d.toString().trim().split("\n")[0]));
  server.once("exit", code => fail(new Error(`the page's server ended (${code})`)));
});

const browser = await Browser.launch(chromium);
const page = await browser.newPage();
await page.start();
let passed = 0, failed = 0;
const figures = {};
const events = [];

const sleep = ms => new Promise(r => setTimeout(r, ms));
const pull = async () => {
  const e = await page.evaluate("window.qel ? qel.events() : []");
  events.push(...e);
  return events;
};
const stats = () => page.evaluate("window.qel && qel.stats()");
const locate = name => page.evaluate(`window.qel && qel.locate(${JSON.stringify(name)})`);
const since = mark => events.slice(mark);
const find = (list, fn) => list.find(fn);
// Waits for an event matching `fn` after index `mark` of the events seen.
const waitEvent = (mark, fn, ms, what) => page.waitFor(async () => { await pull(); return find(since(mark), fn); }, ms, what);
const waitWidget = (name, ms = 20000) => page.waitFor(async () => {
  const l = await locate(name);
  return l && l.found && l.rect ? l : null;
}, ms, `the widget ${name}`);
const centre = r => [r[0] + r[2] / 2, r[1] + r[3] / 2];
const tapWidget = async name => {
  const l = await waitWidget(name);
  await page.tap(...centre(l.rect));
  return l;
};
// The menu greets a player with panels of its own (a daily reward, "rate us"): answered as a player
// would, until none is open.
async function dismissPanels() {
  for (let round = 0; round < 6; round++) {
    let any = false;
    for (const name of ["ClaimWelcomeBtn", "CloseDailyBtn", "RateMeLaterBtn", "LaterBtn"]) {
      const l = await locate(name);
      if (l && l.found && l.rect) {
        await page.tap(...centre(l.rect));
        await sleep(400);
        any = true;
      }
    }
    if (!any) return;
  }
}
async function shot(name) {
  const png = await page.screenshot();
  writeFileSync(join(shots, name + ".png"), png);
  return decodePng(png);
}
// Upright, the layout is a 4:3 band across the middle (CSS pixels): whether a widget lies inside it.
const inBand = l => {
  const h = phone.height * 3 / 4, top = (phone.width - h) / 2;
  return l.rect[1] >= top - 1 && l.rect[1] + l.rect[3] <= top + h + 1;
};
// CSS pixels to the screenshot's (device) pixels.
const ratio = async () => page.evaluate("devicePixelRatio");
const scaled = (r, k) => r.map(v => v * k);
const brightness = c => (c[0] + c[1] + c[2]) / 3;
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

async function step(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok   ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    try { await shot("failed-" + name.replace(/[^a-z0-9]+/gi, "-")); } catch { /* no picture */ }
    for (const line of page.console.slice(-15)) console.log(`     console ${line}`);
  }
}

// A phone held sideways: 844 x 390 CSS pixels at twice the density, with touch.
const phone = {width: 844, height: 390, scale: 2};
let transferred = 0;
browser.on(m => {
  if (m.sessionId === page.sessionId && m.method === "Network.loadingFinished") transferred += m.params.encodedDataLength;
});

await step("first launch: the consent dialog, unticked", async () => {
  await page.emulatePhone(phone.width, phone.height, phone.scale);
  await page.send("Network.enable");
  await page.navigate(base);
  const s = await page.waitFor(async () => { const s = await stats(); return s && s.painted > 0 ? s : null; }, 30000, "the first frame");
  figures.first_frame_ms = Math.round(s.first_paint_ms);
  await pull();
  expect(find(events, e => e.kind === "scene" && e.name === "Consent"), "no Consent scene");
  const tick = await waitWidget("TickBtn");
  const k = await ratio();
  const img = await shot("consent-landscape");
  expect(img.width === phone.width * phone.scale, `screenshot ${img.width} wide`);
  expect(colourCount(img) > 20, "the canvas is blank");
  // The unticked box is light on the consent picture; the page's ground at the far left is dark.
  expect(brightness(meanColour(img, scaled(tick.rect, k))) > 120, "the tick box is not drawn");
  expect(brightness(meanColour(img, [0, img.height / 2, 20, 20])) < 80, "the ground is not the game's dark");
});

await step("the page as an app: its manifest, icons and offline cache", async () => {
  const manifest = await page.evaluate(`fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())`);
  expect(manifest.display === "fullscreen" && manifest.orientation === "any", "manifest: " + JSON.stringify(manifest));
  for (const icon of manifest.icons) {
    const bytes = Buffer.from(await page.evaluate(`fetch(${JSON.stringify(icon.src)}).then(r => r.arrayBuffer()).then(b => Array.from(new Uint8Array(b)))`));
    const img = decodePng(bytes);
    expect(`${img.width}x${img.height}` === icon.sizes, `${icon.src} is ${img.width}x${img.height}, says ${icon.sizes}`);
    expect(colourCount(img) > 2, `${icon.src} is blank`);
  }
  await page.waitFor(() => page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)"), 10000, "the service worker");
});

await step("the first touch goes full screen and starts the sound; consent ticked and given by touch, then stored", async () => {
  const mark = events.length;
  expect(!(await page.evaluate("document.fullscreenElement")), "full screen before any touch");
  expect(!(await stats()).audio.open, "the sound opened before any touch");
  await tapWidget("TickBtn");
  // The first touch takes the page to full screen and opens the sound (a phone's browser allows
  // either only in answer to one): the page's audio context runs and the mixer's samples reach it.
  await page.waitFor(() => page.evaluate("!!document.fullscreenElement"), 3000, "full screen after the first touch");
  const heard = await page.waitFor(async () => { const s = await stats(); return s.audio.open && s.audio.frames > 0 ? s.audio : null; },
                                   3000, "samples handed to Web Audio");
  expect(await page.evaluate("Module.SDL2.audioContext.state") === "running", "the audio context is not running");
  await page.waitFor(async () => (await stats()).audio.frames > heard.frames, 3000, "samples still flowing");
  await waitWidget("UntickBtn");
  await tapWidget("ConsentOkBtn");
  await waitEvent(mark, e => e.kind === "settings" && e.key === "ConsentAd" && e.value === 1, 5000, "ConsentAd = 1");
  await waitEvent(mark, e => e.kind === "scene" && e.name === "Splash", 5000, "the splash");
  await page.waitFor(() => page.evaluate("qel.stored()"), 10000, "the data folder stored in IndexedDB");
});

await step("the documents fetched from the page's origin, then the main menu", async () => {
  await waitEvent(0, e => e.kind === "scene" && e.name === "Main_Scene", 60000, "the main menu");
  for (const doc of ["AccountDetails.txt", "GlobalDetails.txt"]) {
    const done = find(events, e => e.kind === "http" && e.op === "done" && e.url.endsWith(doc));
    expect(done && done.error === "", `${doc}: ${done ? done.error : "not fetched"}`);
  }
  // A first visit is welcomed with a reward, in a panel over the menu; the player claims it.
  const claim = await waitWidget("ClaimWelcomeBtn");
  const k0 = await ratio();
  const welcome = await shot("welcome-landscape");
  expect(brightness(meanColour(welcome, scaled(claim.rect, k0))) > brightness(meanColour(welcome, [0, welcome.height - 10, 10, 10])) + 20,
         "the Claim button does not stand out");
  await page.tap(...centre(claim.rect));
  await page.waitFor(async () => { const l = await locate("ClaimWelcomeBtn"); return !l.found; }, 5000, "the welcome panel closed");
  await sleep(800);
  await dismissPanels();
  const play = await waitWidget("PlayBtn");
  await sleep(1000);  // the banner settles
  const img = await shot("menu-landscape");
  const k = await ratio();
  const c = meanColour(img, scaled(play.rect, k));
  expect(colourCount(img) > 50, "the menu is blank");
  expect(Math.abs(brightness(c) - brightness(meanColour(img, [0, 0, 10, 10]))) > 10, "the play button does not stand out");
});

await step("the main menu in portrait", async () => {
  await page.emulatePhone(phone.height, phone.width, phone.scale);
  await page.waitFor(async () => { const s = await stats(); return s.screen[0] === phone.height * phone.scale ? s : null; }, 5000, "the canvas turned");
  await sleep(500);
  const img = await shot("menu-portrait");
  expect(img.width === phone.height * phone.scale && colourCount(img) > 50, "the portrait menu is blank");
  // Upright, the landscape game lies in a 4:3 band across the middle of the screen.
  const band = inBand(await waitWidget("PlayBtn"));
  expect(band, "the play button lies outside the portrait band");
  await page.emulatePhone(phone.width, phone.height, phone.scale);
  await page.waitFor(async () => { const s = await stats(); return s.screen[0] === phone.width * phone.scale ? s : null; }, 5000, "the canvas turned back");
});

await step("an interstitial shown and closed by touch", async () => {
  await dismissPanels();
  const mark = events.length;
  await tapWidget("PlayBtn");
  await waitEvent(mark, e => e.kind === "scene" && e.name === "LevelSelection", 10000, "the level selection");
  const shown = await waitEvent(mark, e => e.kind === "ad" && e.format === "interstitial" && e.op === "show", 15000, "an interstitial");
  const close = await page.waitFor(async () => { const l = await locate("#ad-close"); return l && l.found ? l : null; }, 3000, "the close control");
  const img = await shot("interstitial-landscape");
  const k = await ratio();
  expect(brightness(meanColour(img, scaled(close.rect, k))) < brightness(meanColour(img, [img.width / 2 - 20, img.height / 2 - 20, 40, 40])) + 40,
         "the close control is not drawn");
  await page.tap(...centre(close.rect));
  const closed = await waitEvent(mark, e => e.kind === "ad" && e.format === "interstitial" && e.op === "closed", 3000, "the interstitial closed");
  // The sandbox closes a shown ad by itself after 3 s: a close well before is the touch's.
  expect(closed.rt - shown.rt < 2.5, `closed ${(closed.rt - shown.rt).toFixed(2)} s after it was shown`);
});

await step("level 1 won by touch alone", async () => {
  const mark = events.length;
  await tapWidget("Level1");
  await waitEvent(mark, e => e.kind === "scene" && e.name === "Game_Scene", 30000, "the level");
  await tapWidget("PlayButton");
  // The level upright, as a player holding the phone so sees it.
  await page.emulatePhone(phone.height, phone.width, phone.scale);
  await page.waitFor(async () => { const s = await stats(); return s.screen[0] === phone.height * phone.scale ? s : null; }, 5000, "the canvas turned");
  await sleep(500);
  const upright = await shot("level-portrait");
  expect(colourCount(upright) > 50, "the level upright is blank");
  expect(inBand(await waitWidget("FireBtn")), "the Fire button lies outside the portrait band");
  // The frame rate of a level in play at 1280 x 720, read from the page while a finger turns the view
  // (so that every frame is painted anew), over a few seconds.
  await page.resize(1280, 720, false, 1);
  await sleep(1000);
  const wide = await waitWidget("LookArea");
  const before = await stats();
  const from = [wide.rect[0] + wide.rect[2] * 0.4, wide.rect[1] + wide.rect[3] * 0.5];
  await page.drag(from, [from[0] + 200, from[1]], 2000, 200);
  await page.drag([from[0] + 200, from[1]], from, 2000, 200);
  const s = await stats();
  const n = Math.min(s.frames - before.frames, s.work_ms.length);
  const intervals = s.intervals_ms.slice(-n), work = [...s.work_ms.slice(-n)].sort((a, b) => a - b);
  figures.level_frames_measured = n;
  figures.level_fps_1280x720 = +(1000 / (intervals.reduce((a, b) => a + b, 0) / intervals.length)).toFixed(1);
  figures.level_frame_work_ms_median = +work[n >> 1].toFixed(2);
  figures.level_frame_work_ms_p95 = +work[Math.floor(n * 0.95)].toFixed(2);
  figures.level_frames_painted_share = +((s.painted - before.painted) / (s.frames - before.frames)).toFixed(2);
  await page.emulatePhone(phone.width, phone.height, phone.scale);
  await sleep(500);
  expect(colourCount(await shot("level-landscape")) > 50, "the level is blank");

  const look = await waitWidget("LookArea");
  const fire = await waitWidget("FireBtn");
  // The crosshair: the middle of the view, which lies clear of the banner.
  const [cx, cy] = (await page.waitFor(async () => { const l = await locate("#crosshair"); return l && l.found ? l : null; }, 3000, "the crosshair")).point;
  const start = [look.rect[0] + look.rect[2] * 0.6, look.rect[1] + look.rect[3] * 0.5];
  for (const target of ["Fruit 1", "Fruit 2", "Fruit 3"]) {
    let gain = null, last = null;
    for (let round = 0; ; round++) {
      expect(round < 25, `${target}: could not be brought under the crosshair`);
      const t = await locate(target);
      expect(t && (t.found || round > 0), `${target}: not in the level`);
      if (!t.found || t.broken) break;  // a broken target may leave the scene
      if (!t.point || !t.visible) {
        await page.drag(start, [start[0] - 120, start[1]], 250);  // look around
        await sleep(150);
        continue;
      }
      const [dx, dy] = [t.point[0] - cx, t.point[1] - cy];
      if (Math.abs(dx) < 4 && Math.abs(dy) < 4) {
        const shotsBefore = events.length;
        await page.tap(...centre(fire.rect));
        await page.waitFor(async () => { const l = await locate(target); return !l.found || l.broken; }, 4000, `${target} to break`);
        await pull();
        void shotsBefore;
        break;
      }
      // How far the target moves on screen per pixel dragged, learnt from the last move.
      const move = gain ? [-dx / gain[0], -dy / gain[1]] : [-Math.sign(dx) * 40, -Math.sign(dy) * 20];
      const clamp = v => Math.max(-150, Math.min(150, v));
      const drag = [clamp(move[0]), clamp(move[1])];
      await page.drag(start, [start[0] + drag[0], start[1] + drag[1]], 250);
      await sleep(150);
      const after = await locate(target);
      if (after.point && t.point) {
        const g = [(after.point[0] - t.point[0]) / (drag[0] || 1), (after.point[1] - t.point[1]) / (drag[1] || 1)];
        gain = [Math.abs(drag[0]) > 2 && Math.abs(g[0]) > 0.05 ? g[0] : gain ? gain[0] : 1,
                Math.abs(drag[1]) > 2 && Math.abs(g[1]) > 0.05 ? g[1] : gain ? gain[1] : 1];
      }
      last = after;
    }
    void last;
  }
  await waitEvent(mark, e => e.kind === "analytics" && /^Level0Suc/.test(e.name), 20000, "the level won");
  await waitEvent(mark, e => e.kind === "panel" && (e.name === "RateusPanel" || e.name === "SuccessPanel") && e.op === "show", 10000, "the success panels");
  await sleep(500);
  const img = await shot("level-won-landscape");
  expect(colourCount(img) > 50, "the level's end is blank");
});

await step("a reload finds consent kept: the splash at once, then the menu", async () => {
  events.length = 0;
  await page.reload();
  await waitEvent(0, e => e.kind === "scene" && e.name === "Splash", 20000, "the splash");
  expect(!find(events, e => e.kind === "panel" && e.name === "ConsentUntick"), "the consent dialog was shown again");
  // A returning player's splash plays the cached promotions first: it lasts longer than the first one.
  await waitEvent(0, e => e.kind === "scene" && e.name === "Main_Scene", 90000, "the main menu");
  const scenes = events.filter(e => e.kind === "scene").map(e => e.name).join(",");
  expect(scenes === "Consent,Splash,Main_Scene", "scenes: " + scenes);
});

await step("the phone's back button stays in the game", async () => {
  const before = await stats();
  const address = await page.evaluate("location.href");
  await page.evaluate("history.back()");
  await sleep(800);
  expect(await page.evaluate("location.href") === address, "the page went back to " + await page.evaluate("location.href"));
  const after = await stats();
  expect(after && after.frames > before.frames + 10, "the game stopped after the back button");
});

await step("the page hidden pauses the game, shown again resumes it", async () => {
  // Headless Chromium has no other tab to switch to: the page is told it is hidden as a browser tells it.
  const setHidden = hidden => page.evaluate(`(() => {
    Object.defineProperty(document, "hidden", {configurable: true, get: () => ${hidden}});
    Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "${hidden ? "hidden" : "visible"}"});
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);
  await setHidden(true);
  const paused = await page.waitFor(async () => { const s = await stats(); return s.paused ? s : null; }, 3000, "the pause");
  await sleep(1000);
  const still = await stats();
  expect(still.frames === paused.frames, `${still.frames - paused.frames} frames ran while hidden`);
  await setHidden(false);
  await page.waitFor(async () => { const s = await stats(); return !s.paused && s.frames > still.frames + 10 ? s : null; }, 3000, "frames again");
});

await step("offline after the first visit: the page from its cache, the game on its local document", async () => {
  expect(await page.evaluate("!!navigator.serviceWorker.controller"), "no service worker controls the page");
  await page.send("Network.emulateNetworkConditions", {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  try {
    events.length = 0;
    await page.reload();
    await waitEvent(0, e => e.kind === "scene" && e.name === "Splash", 20000, "the splash offline");
    await waitEvent(0, e => e.kind === "log" && /Internet not Available/.test(e.text), 10000, "the SDK's word that it is offline");
    const fetched = events.filter(e => e.kind === "http" && e.op === "done" && /^https?:/.test(e.url) && e.error === "");
    expect(fetched.length === 0, "fetched offline: " + fetched.map(e => e.url).join(", "));
    const img = await shot("offline-splash-landscape");
    expect(colourCount(img) > 20, "the offline page is blank");
  } finally {
    await page.send("Network.emulateNetworkConditions", {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  }
});

await step("the maker's configuration previewed from qel-ads serve (?hosts=URL)", async () => {
  const tool = process.env.QEL_ADS || join(here, "../../build/bin/qel-ads");
  if (!existsSync(tool)) {
    console.log(`     (skipped: no ${tool}; a native build makes it)`);
    return;
  }
  const folder = join(shots, "serve-site");
  rmSync(folder, {recursive: true, force: true});
  rmSync(folder + "-ca.pem", {force: true});
  const published = spawnSync(tool, ["publish", "--out", folder], {encoding: "utf8"});
  expect(published.status === 0, "publish: " + published.stderr);
  const serving = spawn(tool, ["serve", folder, "--seconds", "300"], {stdio: ["ignore", "pipe", "inherit"]});
  const answered = [];
  const listen = m => {
    if (m.sessionId === page.sessionId && m.method === "Network.responseReceived") answered.push(m.params.response);
  };
  browser.on(listen);
  try {
    const url = await new Promise((ok, fail) => {
      let text = "";
      serving.stdout.on("data", d => { text += d; const m = /at (https:\/\/127\.0\.0\.1:\d+)/.exec(text); if (m) ok(m[1]); });
      serving.once("exit", code => fail(new Error(`qel-ads serve ended (${code})`)));
    });
    // The maker's browser trusts the server's test authority (a phone: its certificate accepted once);
    // the test browser is told to, for this step only.
    await page.send("Security.setIgnoreCertificateErrors", {ignore: true});
    events.length = 0;
    await page.navigate(`${base}?hosts=${encodeURIComponent(url + "/")}`);
    await waitEvent(0, e => e.kind === "scene" && e.name === "Main_Scene", 90000, "the main menu");
    for (const doc of ["AccountDetails.txt", "GlobalDetails.txt"]) {
      const done = find(events, e => e.kind === "http" && e.op === "done" && e.url.endsWith(doc));
      expect(done && done.error === "", `${doc}: ${done ? done.error : "not fetched"}`);
      const r = answered.find(r => r.url.startsWith(url + "/") && r.url.endsWith(doc));
      expect(r && r.status === 200, `${doc} not answered by qel-ads serve: ` + answered.map(r => r.url).join(", "));
    }
  } finally {
    await page.send("Security.setIgnoreCertificateErrors", {ignore: false});
    browser.off(listen);
    serving.kill();
  }
});

figures.transfer_bytes_first_visit = transferred;
console.log("figures: " + JSON.stringify(figures));
writeFileSync(join(shots, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
await browser.close();
server.kill();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
