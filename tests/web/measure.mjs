// The browser build measured (numbers for bench/README.md; nothing here passes or fails):
//  - the frame cost of level 12 played by the bot: the same headless run (no drawing) as WebAssembly in
//    Chromium and as the native build, two lengths each so that start-up drops out;
//  - the download, compressed as served, and the time from opening the address to the first drawn frame;
//  - the page's memory after a minute of play, and what the store's saves cost in it.
//   cd tests/web && node measure.mjs            (after scripts/web --build-only and scripts/build)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const frames = [600, 6600];
const runArgs = (n) => ['--headless', '--scene', '1', '--level', '12', '--autoplay', '--seed', '3', '--frames', String(n)];
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const repeats = 5;

const server = await h.serve({ files: { 'blank.html': h.blankPage } });
const out = {};
try {
  // Native: whole processes, wall time.
  const exe = path.join(h.root, 'build/app/jellydash');
  const native = {};
  for (const n of frames) {
    const times = [];
    for (let i = 0; i < repeats; ++i) {
      const t = process.hrtime.bigint();
      const r = spawnSync(exe, [...runArgs(n), '--data', h.tempDir('native')], { encoding: 'utf8' });
      if (r.status !== 0) throw new Error(`native run failed: ${r.stderr}`);
      times.push(Number(process.hrtime.bigint() - t) / 1e6);
    }
    native[n] = median(times);
  }
  // WebAssembly: the page's own headless run, timed by the page around it.
  const wasm = {};
  for (const n of frames) {
    const times = [];
    for (let i = 0; i < repeats; ++i) {
      const browser = await h.launch();
      try {
        const game = await h.open(browser, `${server.url}?headless=1&scene=1&level=12&autoplay=1&seed=3&frames=${n}`, { firstFrame: false });
        const ended = await game.waitFor('the run', () => game.lines.find((l) => l.startsWith('jd-run-ended ')), 300000);
        times.push(JSON.parse(ended.slice(13)).ms);
      } finally {
        await browser.close();
      }
    }
    wasm[n] = median(times);
  }
  const per = (m) => (m[frames[1]] - m[frames[0]]) / (frames[1] - frames[0]) * 1000;  // µs a frame
  out.level12 = { nativeUs: per(native), wasmUs: per(wasm), ratio: per(wasm) / per(native), native, wasm };

  // Download and first frame, the cache off: what a first visit costs.
  const loads = [];
  for (let i = 0; i < repeats; ++i) {
    const browser = await h.launch();
    try {
      const page = await browser.newPage();
      await page.setCacheEnabled(false);
      const cdp = await page.target().createCDPSession();
      await cdp.send('Network.enable');
      const sizes = {};
      const urls = {};
      cdp.on('Network.responseReceived', (e) => { urls[e.requestId] = e.response.url; });
      cdp.on('Network.loadingFinished', (e) => { sizes[urls[e.requestId]] = e.encodedDataLength; });
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.emulate({ viewport: h.phone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
      await page.goto(`${server.url}?scene=1`);
      while (!lines.some((l) => l.startsWith('jd-first-frame'))) await h.sleep(20);
      const first = JSON.parse(lines.find((l) => l.startsWith('jd-first-frame')).slice(15)).ms;
      await h.sleep(500);
      loads.push({ first, bytes: Object.values(sizes).reduce((a, b) => a + b, 0), sizes });
    } finally {
      await browser.close();
    }
  }
  out.firstFrameMs = median(loads.map((l) => l.first));
  out.firstFrameAll = loads.map((l) => Math.round(l.first));
  out.download = loads[0].sizes;
  out.downloadBytes = loads[0].bytes;

  // Memory after a minute of the bot's play at the phone's viewport.
  const browser = await h.launch();
  try {
    const game = await h.open(browser, `${server.url}?autoplay=1&seed=3&trace=1`);
    await h.sleep(60000);
    const page = await game.page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory.usedJSHeapSize }));
    // Resident memory of the page's renderer and of the GPU process that runs its WebGL (SwiftShader here).
    const rss = {};
    for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
      let cmd = '';
      try { cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
      if (!cmd.includes(browser.profile)) continue;
      const kind = /--type=renderer/.test(cmd) ? 'renderer' : /--type=gpu-process/.test(cmd) ? 'gpu' : /--type=/.test(cmd) ? 'other' : 'browser';
      const kb = Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] || 0);
      rss[kind] = Math.max(rss[kind] || 0, kb);
    }
    const frame = game.events('runner').at(-1)?.frame || 0;
    out.memory = { wasmHeapMiB: page.wasm / 1048576, jsHeapMiB: page.js / 1048576, rssMiB: Object.fromEntries(Object.entries(rss).map(([k, v]) => [k, v / 1024])) };
    out.playFps = frame / 60;
    // The store's saves to IndexedDB in that minute: the part the frame waited for, and until the
    // transaction was durable.
    const saves = game.lines.filter((l) => l.startsWith('jd-store-saved ')).map((l) => JSON.parse(l.slice(15)));
    out.saves = { count: saves.length, bytes: median(saves.map((x) => x.bytes)), queuedMs: median(saves.map((x) => x.queuedMs)),
                  doneMs: median(saves.map((x) => x.doneMs)), doneMsMax: Math.max(...saves.map((x) => x.doneMs)) };
  } finally {
    await browser.close();
  }
} finally {
  server.close();
}
console.log(JSON.stringify(out, null, 2));
