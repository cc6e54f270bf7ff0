// The page's load figures in the distribution's headless Chromium: node bench/web/page_figures.mjs
// [SITE] [--runs N]. Each run is a first visit (a fresh profile, nothing cached) of the page served
// gzip-compressed on the loopback at 1280 x 720; it reads what came over the wire (compressed bytes
// per file, from the DevTools protocol) and when the first frame was painted, in milliseconds after
// the navigation began (the page's own clock). Prints the median, least and most of each figure.
import {spawn} from "node:child_process";
import {join, resolve, dirname} from "node:path";
import {fileURLToPath} from "node:url";
import {Browser, findChromium} from "../../tests/web/Browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? +args[runsAt + 1] : 5;
const site = resolve(args.find((a, i) => !a.startsWith("--") && i !== runsAt + 1) || join(here, "../../build-web/wasm/site"));
const chromium = findChromium();
if (!chromium) {
  console.error("page_figures: no Chromium found (install chromium, or set QEL_CHROMIUM)");
  process.exit(2);
}
const server = spawn("python3", [join(here, "../../app/web/serve.py"), site, "--port", "0"], {stdio: ["ignore", "pipe", "inherit"]});
const base = await new Promise(ok => server.stdout.once("data", d => ok(d.toString().trim().split("\n")[0])));

const results = [];
for (let i = 0; i < runs; i++) {
  const browser = await Browser.launch(chromium);
  const page = await browser.newPage();
  await page.start();
  const urls = new Map(), sizes = new Map();
  browser.on(m => {
    if (m.sessionId !== page.sessionId) return;
    if (m.method === "Network.responseReceived") urls.set(m.params.requestId, m.params.response.url);
    if (m.method === "Network.loadingFinished") sizes.set(m.params.requestId, m.params.encodedDataLength);
  });
  await page.send("Network.enable");
  await page.resize(1280, 720);
  await page.navigate(base);
  const s = await page.waitFor(async () => { const s = await page.evaluate("window.qel && qel.stats()"); return s && s.painted > 0 ? s : null; }, 30000, "the first frame");
  await new Promise(r => setTimeout(r, 1500));  // the service worker's own copies come after; not counted
  const perFile = {};
  for (const [id, bytes] of sizes) {
    const url = urls.get(id) || "";
    const name = url.startsWith(base) ? url.slice(base.length) || "index.html" : url;
    perFile[name] = (perFile[name] || 0) + bytes;
  }
  const game = Object.entries(perFile).filter(([n]) => !n.startsWith("hosts/")).reduce((a, [, b]) => a + b, 0);
  const all = Object.values(perFile).reduce((a, b) => a + b, 0);
  results.push({first_frame_ms: s.first_paint_ms, game_files_bytes: game, all_bytes: all, perFile});
  await browser.close();
}
server.kill();

const summary = key => {
  const v = results.map(r => r[key]).sort((a, b) => a - b);
  return {median: v[v.length >> 1], min: v[0], max: v[v.length - 1]};
};
console.log(`runs: ${runs}`);
for (const key of ["first_frame_ms", "game_files_bytes", "all_bytes"]) {
  const s = summary(key);
  console.log(`${key}: median ${Math.round(s.median)}, min ${Math.round(s.min)}, max ${Math.round(s.max)}`);
}
console.log("files of the last run (compressed bytes): " + JSON.stringify(results[results.length - 1].perFile));
