// What the browser tests share: the site served as scripts/web serves it, Debian's Chromium at a phone's
// viewport with touch, the game's console (its trace lines) read back, screenshots decoded.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.JD_WEB_SITE || path.join(root, 'build-web/site');
export const shots = process.env.JD_WEB_SHOTS || path.join(root, 'build-web/test-shots');
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export function tempDir(name) { return fs.mkdtempSync(path.join(os.tmpdir(), `jd-web-${name}-`)); }

// The site plus the test's own files (fixtures), served by web/serve.py on a free port.
export async function serve({ host = '127.0.0.1', files = {} } = {}) {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site at ${site}: run scripts/web --build-only`);
  const dir = tempDir('site');
  for (const f of fs.readdirSync(site)) fs.symlinkSync(path.join(site, f), path.join(dir, f));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
  const child = spawn('python3', [path.join(root, 'web/serve.py'), '--dir', dir, '--host', host, '--port', '0'],
                      { env: { ...process.env, JD_WEB_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const urls = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const lines = out.split('\n').filter(Boolean);
      if (lines.length >= (host === '0.0.0.0' ? 2 : 1)) resolve(lines);
    });
    child.on('exit', (code) => reject(new Error(`serve.py ended (${code})`)));
  });
  return { url: urls[urls.length - 1], urls, dir, close: () => child.kill() };
}

// Chromium as on a phone: headless, software WebGL2, nothing of its own on the network.
export async function launch(profile = tempDir('profile')) {
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to run as root inside its sandbox
  const browser = await puppeteer.launch({ executablePath: process.env.JD_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  browser.profile = profile;
  return browser;
}

// One tab of the game at the phone's viewport; its console is kept and its trace lines parsed.
// `returning`: a player's second visit (the first one loads, saves the store and is reloaded), which
// has no first-launch card over the waiting screen.
export async function open(browser, url, { viewport = phone, firstFrame = true, before, returning = false } = {}) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: phoneAgent });
  const game = { page, lines: [], trace: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    game.lines.push(text);
    if (text.startsWith('jd-trace ')) game.trace.push(JSON.parse(text.slice(9)));
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  if (before) await before(page);
  await page.goto(url);
  game.waitFor = async (what, test, ms = 60000) => {
    const end = Date.now() + ms;
    for (;;) {
      const found = await test();
      if (found) return found;
      if (game.errors.length) throw new Error(`the page failed: ${game.errors.join('; ')}`);
      if (Date.now() > end) throw new Error(`no ${what} within ${ms / 1000} s`);
      await sleep(100);
    }
  };
  game.event = (type, fn = () => true) => game.trace.find((e) => e.type === type && fn(e));
  game.events = (type, fn = () => true) => game.trace.filter((e) => e.type === type && fn(e));
  game.logged = (re) => game.trace.find((e) => e.type === 'log' && re.test(e.message));
  game.clock = () => (game.trace.length ? game.trace[game.trace.length - 1].t : 0);
  // Game-clock seconds, not the machine's: a slow software renderer draws fewer frames, not less game.
  game.until = (seconds, ms = 60000) => game.waitFor(`game time ${seconds} s`, () => game.clock() >= seconds, ms);
  // A UI object's place on the page (CSS pixels) and a touch at its middle, where a finger would press it.
  game.rect = async (uiPath) => {
    const r = await game.waitFor(`'${uiPath}' on screen`, () => page.evaluate((p) => Module.jdUiRect(p), uiPath), 10000);
    return { ...r, middle: [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)] };
  };
  // A panel pops in with its buttons: the finger presses where the button has come to rest (the same place
  // three times 100 ms apart), not where it was mid-animation, which a slow software renderer makes long.
  game.touch = async (uiPath) => {
    let at = (await game.rect(uiPath)).middle;
    for (let same = 0; same < 2;) {
      await sleep(100);
      const now = (await game.rect(uiPath)).middle;
      same = now[0] === at[0] && now[1] === at[1] ? same + 1 : 0;
      at = now;
    }
    return page.touchscreen.tap(...at);
  };
  game.shot = async (name) => {
    fs.mkdirSync(shots, { recursive: true });
    const file = path.join(shots, `${name}.png`);
    await page.screenshot({ path: file });
    return file;
  };
  const firstFrameDrawn = () => game.waitFor('first frame', () => game.lines.some((l) => l.startsWith('jd-first-frame')));
  if (returning) {
    await firstFrameDrawn();
    await game.waitFor('the first visit saved', () => game.event('level') && game.lines.some((l) => l.startsWith('jd-store-saved')));
    await page.reload();
    game.lines.length = 0;
    game.trace.length = 0;
  }
  if (firstFrame || returning) await firstFrameDrawn();
  return game;
}

// Touches in CSS pixels of the viewport, by fractions of it (the layout follows the screen's shape).
export function at(fx, fy, viewport = phone) { return [Math.round(fx * viewport.width), Math.round(fy * viewport.height)]; }

// A PNG's pixels (8-bit RGB or RGBA, not interlaced: what Chromium and the game write).
export function readPng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8), data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error(`${file}: not an 8-bit RGB(A) PNG`);
    }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, pixel: (x, y) => [...px.subarray((y * width + x) * bpp, (y * width + x) * bpp + 3)] };
}

// The green blob of level 1: its box and centre as fractions of the picture, below the HUD's top fifth.
export function blob(img) {
  let n = 0, sx = 0, sy = 0, x0 = img.width, x1 = 0, y0 = img.height, y1 = 0;
  for (let y = Math.floor(img.height * 0.2); y < img.height; y += 2) {
    for (let x = 0; x < img.width; x += 2) {
      const [r, g, b] = img.pixel(x, y);
      if (g > 140 && g > r + 45 && g > b + 30) {
        ++n; sx += x; sy += y;
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
  }
  if (!n) return null;
  return { cx: sx / n / img.width, cy: sy / n / img.height, w: (x1 - x0) / img.width, h: (y1 - y0) / img.height, share: (4 * n) / (img.width * img.height) };
}

// How much a picture varies: 0 for one flat colour.
export function spread(img) {
  const seen = new Set();
  for (let y = 0; y < img.height; y += 7) for (let x = 0; x < img.width; x += 7) seen.add(img.pixel(x, y).map((v) => v >> 4).join());
  return seen.size;
}

// The desktop build's own picture of the same moment, for the framing the browser must match; on a
// second launch (a first one with the same data folder before it), as `open` with `returning` does.
export function desktopShot({ width, height, args, at: seconds, file }) {
  const exe = path.join(root, 'build/app/jellydash');
  if (!fs.existsSync(exe)) throw new Error(`no desktop build at ${exe}: run scripts/build`);
  const data = tempDir('desktop');
  const run = (extra, quit) => spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${width}x${height}x24`, exe, '--window', `${width}x${height}`,
                                                      '--data', data, ...args, ...extra, '--quit-after', String(quit)],
                                         { encoding: 'utf8', timeout: 120000 });
  const first = run([], 0.5);
  if (first.status !== 0) throw new Error(`the desktop's first launch failed (${first.status}): ${first.stderr}`);
  const r = run(['--screenshot-at', `${seconds}:${file}`], seconds + 0.1);
  if (r.status !== 0 || !fs.existsSync(file)) throw new Error(`the desktop run failed (${r.status}): ${r.stderr}`);
  return file;
}

// The IndexedDB the page keeps the store in, read or written from a page of the same site that is not the game.
export async function storeFiles(browser, url, change) {
  const page = await browser.newPage();
  await page.goto(new URL('blank.html', url).href);
  const names = await page.evaluate(async (change) => {
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open('jellydash', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const tx = db.transaction('files', 'readwrite');
    const files = tx.objectStore('files');
    if (change) for (const [name, text] of Object.entries(change)) files.put(new TextEncoder().encode(text), name);
    const keys = files.getAllKeys();
    await new Promise((ok) => { tx.oncomplete = ok; });
    db.close();
    return keys.result;
  }, change || null);
  await page.close();
  return names;
}
export const blankPage = '<!doctype html><title>blank</title>';
