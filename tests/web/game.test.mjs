// The game in Debian's Chromium at a phone's viewport (390x844 CSS pixels, 3 device pixels to each, touch),
// served as scripts/web serves it, observed through its trace on the console and its screenshots
// (build-web/test-shots/).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const remoteAnswer = JSON.stringify({ AdsSettings: JSON.stringify({ InterstitialTimer: 45 }) });
let server;
before(async () => {
  server = await h.serve({
    files: { 'blank.html': h.blankPage, 'remote.json': remoteAnswer, 'remote-big.json': JSON.stringify({ pad: 'x'.repeat(70000) }) },
  });
});
after(() => server.close());

// The controls a finger presses, by their path in the scene (found on the page by Module.jdUiRect).
const ui = {
  knob: 'Canvas/ScalePanel/SliderPanel/SizeSlider/HandleArea/Handle',
  settings: 'Canvas/SettingsButton',
  sound: 'Canvas/SettingsPanel/Window/Sound/Toggle',
  vibration: 'Canvas/SettingsPanel/Window/Vibration/Toggle',
  closeSettings: 'Canvas/SettingsPanel/Window/SettingsCloseButton',
};
const centre = h.at(0.5, 0.55);  // the track in front of the blob: a tap there starts the run

const started = (game) => game.event('analytics', (e) => /_Start/.test(e.params));
const toggled = (game, key, value) =>
  game.waitFor(`${key} ${value}`, () => game.events('setting', (e) => e.key === key).at(-1)?.value === value, 10000);
const lastRunner = (game) => game.events('runner').at(-1);

async function withBrowser(fn, profile) {
  const browser = await h.launch(profile);
  try {
    return await fn(browser);
  } finally {
    await browser.close().catch(() => {});
  }
}

describe('the page', () => {
  test('draws the waiting screen at the device pixels, with the blob where the desktop framing puts it', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&level=1&seed=3&trace=1`, { returning: true });
      await game.until(1.5);
      const web = h.readPng(await game.shot('waiting'));
      assert.equal(`${web.width}x${web.height}`, '1170x2532');
      assert.ok(game.logged(/ in a 1170x2532 view/), 'the game draws at 3 device pixels to a CSS pixel');
      assert.ok(h.spread(web) > 40, 'the picture is not blank');
      assert.equal(await game.page.$eval('#loading', (e) => getComputedStyle(e).opacity), '0', 'the loading screen has gone');

      const desktop = h.readPng(h.desktopShot({ width: 390, height: 844, args: ['--scene', '1', '--level', '1', '--seed', '3'],
                                                at: 1.5, file: path.join(h.shots, 'waiting-desktop.png') }));
      const a = h.blob(web), b = h.blob(desktop);
      assert.ok(a && b, `a blob on both (browser ${JSON.stringify(a)}, desktop ${JSON.stringify(b)})`);
      for (const k of ['cx', 'cy', 'h']) assert.ok(Math.abs(a[k] - b[k]) < 0.025, `${k}: browser ${a[k]}, desktop ${b[k]}`);
    }));

  test('shows a loading screen with a progress bar while the files arrive', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1`, {
        firstFrame: false,
        before: async (page) => {
          const cdp = await page.target().createCDPSession();
          await cdp.send('Network.enable');
          await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
        },
      });
      let width = 0;
      for (let i = 0; i < 600 && !(width > 5 && width < 95); ++i) {
        await h.sleep(50);
        width = await game.page.$eval('#fill', (e) => parseFloat(e.style.width) || 0);
      }
      assert.ok(width > 5 && width < 95, `the bar fills as the files arrive (${width} %)`);
      await game.shot('loading');
      await game.waitFor('first frame', () => game.lines.some((l) => l.startsWith('jd-first-frame')), 60000);
    }));

  test('tells a browser without the WebAssembly features it needs why the game does not start', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1`, {
        firstFrame: false,
        before: (page) => page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; }),
      });
      await game.waitFor('the message', async () => /cannot run Jelly Dash/.test(await game.page.$eval('#status', (e) => e.textContent)), 10000);
      assert.equal(await game.page.evaluate(() => typeof Module.calledRun), 'undefined', 'the program is not even loaded');
    }));

  test('fills the screen in portrait, follows a rotation, and keeps 9:21 to 3:4 with bars beyond', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&trace=1`);
      // In this order each shape changes the size the scene is drawn at, which the game logs.
      const cases = [
        { name: 'landscape', viewport: { ...h.phone, width: 844, height: 390 }, view: '878x1170' },
        { name: 'portrait', viewport: h.phone, view: '1170x2532' },
        { name: 'tablet', viewport: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, view: '1536x2048' },
      ];
      for (const c of cases) {
        await game.page.setViewport(c.viewport);
        const pixels = `${c.viewport.width * c.viewport.deviceScaleFactor}x${c.viewport.height * c.viewport.deviceScaleFactor}`;
        const canvas = () => game.page.evaluate(() => [Module.canvas.width, Module.canvas.height].join('x'));
        await game.waitFor(`a ${pixels} canvas`, async () => (await canvas()) === pixels, 10000);
        await game.waitFor(`the ${c.name} view`, () => game.trace.some((e) => e.type === 'log' && e.message.endsWith(` in a ${c.view} view`)), 20000);
        await h.sleep(300);
        await game.shot(`shape-${c.name}`);
      }
    }));
});

describe('fingers', () => {
  // Taps as the README's scripts do: the first call after a load is swallowed by the game.
  const cases = [
    { name: 'a touch', tap: (page, [x, y]) => page.touchscreen.tap(x, y) },
    { name: 'the mouse', tap: (page, [x, y]) => page.mouse.click(x, y) },
  ];
  for (const c of cases) {
    test(`${c.name} starts the run`, () =>
      withBrowser(async (browser) => {
        const game = await h.open(browser, `${server.url}?scene=1&level=1&seed=3&trace=1`);
        await game.until(1.0);
        assert.equal(started(game), undefined);
        await c.tap(game.page, centre);
        await h.sleep(300);
        await c.tap(game.page, centre);
        await game.waitFor('the run to start', () => started(game), 10000);
        await game.waitFor('the runner to move', () => lastRunner(game)?.TempStop === false && lastRunner(game).z > 4, 20000);
      }));
  }

  test('a touch drag moves the size slider, and a second finger is ignored', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&level=1&seed=3&trace=1`);
      await game.until(1.0);
      await game.page.touchscreen.tap(...centre);
      await h.sleep(300);
      await game.page.touchscreen.tap(...centre);
      await game.waitFor('the run to start', () => started(game), 10000);
      const before = lastRunner(game).size;
      const knob = (await game.rect(ui.knob)).middle;
      const first = await game.page.touchscreen.touchStart(...knob);
      // A second finger lands on the slider's bottom and pulls down while the first drags up.
      const second = await game.page.touchscreen.touchStart(knob[0], knob[1] + 60);
      for (let i = 1; i <= 10; ++i) {
        await first.move(knob[0], knob[1] - i * 18);
        await second.move(knob[0], knob[1] + 60 + i * 4);
        await h.sleep(40);
      }
      await h.sleep(600);
      await game.shot('slider-dragged');
      await second.end();
      await first.end();
      const t = game.clock();
      await game.waitFor('the blob to grow', () => game.events('runner', (e) => e.t > t).some((e) => e.size > 0.7), 20000);
      assert.ok(before < 0.4, `the blob started small (${before})`);
    }));
});

describe('progress', () => {
  test('the bot completes level 1; a reload, a closed tab and a browser restart keep level 2; a crash in the middle of saving loses at most that save', async () => {
    const profile = h.tempDir('progress');
    await withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?autoplay=1&seed=3&trace=1`);  // the start-up scene first, as a player sees it
      // The first launch's how-to-play card: put away by a tap, as a player does (the bot plays either way).
      await game.waitFor('the game scene', () => game.event('scene_loaded', (e) => e.index === 1), 30000);
      await game.until(game.clock() + 0.5);
      await game.page.touchscreen.tap(...centre);
      const finish = await game.waitFor('the finish chest', () => game.event('finish'), 180000);
      await game.until(finish.t + 1.5);
      await game.shot('finish');
      await game.waitFor('level 1 completed', () => game.event('analytics', (e) => /LVL_1.*_Complet/.test(e.params)), 30000);
      // The completion adds to the level in the same frame; the save after that frame holds it.
      const done = game.lines.findIndex((l) => /LVL_1.*_Complet/.test(l));
      await game.waitFor('the save after it', () => game.lines.slice(done).some((l) => l.startsWith('jd-store-saved')), 10000);
      await game.page.reload();
      game.trace.length = 0;
      await game.waitFor('level 2 after the reload', () => game.event('level'), 30000);
      assert.equal(game.event('level').row, 1, 'the reload starts on level 2');
      await game.page.close();
      const again = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`);
      await again.waitFor('the level in a new tab', () => again.event('level'), 30000);
      assert.equal(again.event('level').row, 1, 'a closed tab and a new one: level 2');
    }, profile);

    await withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?autoplay=1&scene=1&seed=3&trace=1`);
      await game.waitFor('the level', () => game.event('level'), 30000);
      assert.equal(game.event('level').row, 1, 'a browser restart starts on level 2');
      await game.shot('restarted');
      // The bot plays level 2; the browser is killed the moment the level counts as done, while the store
      // is being written and saved.
      await game.waitFor('level 2 completed', () => game.event('analytics', (e) => /LVL_2.*_Complet/.test(e.params)), 180000);
      browser.process().kill('SIGKILL');
    }, profile);

    await withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`);
      await game.waitFor('the level', () => game.event('level'), 30000);
      assert.ok([1, 2].includes(game.event('level').row), `level 2 or 3 after the crash, not ${game.event('level').row}`);
      assert.equal(game.logged(/damaged|cannot open/), undefined, 'the store survived the crash');
    }, profile);
  });

  const damages = [
    { name: 'bytes that are no database', store: () => 'this is not a database' },
    { name: 'a store cut short', store: (real) => real.slice(0, 1500) },
  ];
  for (const d of damages) {
    test(`a damaged store (${d.name}) is kept aside and the game starts on defaults`, () =>
      withBrowser(async (browser) => {
        // A real store first: one level's worth of progress, saved by the game.
        const first = await h.open(browser, `${server.url}?scene=1&level=3&seed=3&trace=1`);
        await first.waitFor('the store saved', () => first.lines.some((l) => l.startsWith('jd-store-saved')), 20000);
        const real = await first.page.evaluate(() => String.fromCharCode(...FS.readFile('/data/jellydash/prefs.sqlite3')));
        await first.page.close();
        await h.storeFiles(browser, server.url, { 'prefs.sqlite3': d.store(real), 'prefs.sqlite3-wal': '' });

        const game = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`);
        await game.waitFor('the level', () => game.event('level'), 30000);
        assert.ok(game.logged(/was damaged .* moved it to .*prefs\.sqlite3\.damaged-.* and started a fresh store/),
                  `the damage is told once: ${game.events('log').map((e) => e.message).filter((m) => /pref/.test(m))}`);
        assert.equal(game.event('level').row, 0, 'defaults: level 1');
        await game.waitFor('the fresh store saved', () => game.lines.some((l) => l.startsWith('jd-store-saved')), 20000);
        await game.page.close();
        const names = await h.storeFiles(browser, server.url);
        assert.ok(names.some((n) => /^prefs\.sqlite3\.damaged-/.test(n)), `the damaged store is kept aside: ${names}`);

        const again = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`);
        await again.waitFor('the level', () => again.event('level'), 30000);
        assert.equal(again.logged(/damaged/), undefined, 'the fresh store reads cleanly next time');
      }));
  }

  // Two tabs of one site share a store; on a page that is not a secure context (a phone opening this
  // machine's network address over http) the browser has no Web Locks and the tabs ask each other.
  const origins = [
    { name: 'the loopback address', host: '127.0.0.1', secure: true },
    { name: 'the network address, over plain http', host: '0.0.0.0', secure: false },
  ];
  for (const o of origins) {
    test(`two tabs at ${o.name}: the first writes, the second reads and says it is read-only`, async () => {
      const lan = o.host === '127.0.0.1' ? null : await h.serve({ host: o.host, files: { 'blank.html': h.blankPage } });
      try {
        const url = lan ? lan.url : server.url;
        if (lan) assert.notEqual(new URL(url).hostname, '127.0.0.1', 'the machine has a network address');
        await withBrowser(async (browser) => {
          const a = await h.open(browser, `${url}?scene=1&seed=3&trace=1`);
          assert.equal(await a.page.evaluate(() => window.isSecureContext), o.secure);
          await a.until(0.5);
          const b = await h.open(browser, `${url}?scene=1&seed=3&trace=1`);
          await b.until(0.5);
          assert.ok(b.logged(/another instance of the game is using it; this run reads the stored progress and saves nothing/),
                    'the second tab says it is read-only');
          assert.equal(a.logged(/another instance/), undefined, 'the first tab writes');
        });
      } finally {
        lan?.close();
      }
    });
  }
});

describe('sound and haptics', () => {
  // What the page plays, measured where Web Audio takes the game's samples (the loudest sample since the
  // last look), and the pulses it asks of the phone's vibrator.
  const listen = (page) => page.evaluateOnNewDocument(() => {
    window.jdPeak = 0;
    window.jdPulses = [];
    navigator.vibrate = (ms) => { window.jdPulses.push(ms); return true; };
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = make.apply(this, args);
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handler,
        set: (fn) => {
          handler = fn;
          node.addEventListener('audioprocess', (e) => {
            fn.call(node, e);
            for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
              for (const v of e.outputBuffer.getChannelData(c)) window.jdPeak = Math.max(window.jdPeak, Math.abs(v));
          });
        },
      });
      return node;
    };
  });

  // The same run with the sound on and off: its footsteps are heard, or nothing is.
  const sounds = [{ name: 'on', off: false }, { name: 'off', off: true }];
  for (const c of sounds) {
    test(`sound starts at the first touch, as browsers require; with the settings' sound ${c.name} the run is ${c.off ? 'silent' : 'heard'}`, () =>
      withBrowser(async (browser) => {
        const game = await h.open(browser, `${server.url}?scene=1&level=1&seed=3&trace=1`, { before: listen, returning: true });
        const state = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
        await game.until(1.0);
        assert.equal(await state(), 'suspended', 'no sound before a touch');
        await game.touch(ui.settings);
        await game.waitFor('the settings', () => game.event('ui', (e) => e.path === 'Canvas/SettingsPanel' && e.shown), 10000);
        assert.equal(await state(), 'running', 'the first touch starts it');
        if (c.off) {
          await game.touch(ui.sound);
          await toggled(game, 'SoundVolume', 0);
        }
        await game.touch(ui.closeSettings);
        await game.waitFor('the settings closed', () => game.event('ui', (e) => e.path === 'Canvas/SettingsPanel' && !e.shown), 10000);
        await game.page.touchscreen.tap(...centre);
        await h.sleep(300);
        await game.page.touchscreen.tap(...centre);
        await game.waitFor('the run to start', () => started(game), 10000);
        await game.page.evaluate(() => { window.jdPeak = 0; });
        await game.until(game.clock() + 2.5);
        const peak = await game.page.evaluate(() => window.jdPeak);
        if (c.off) assert.ok(peak < 1e-4, `silent (${peak})`);
        else assert.ok(peak > 0.01, `heard (${peak})`);
      }));
  }

  test('the settings vibration toggle acts on the phone\'s vibrator', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`, { before: listen, returning: true });
      const pulses = () => game.page.evaluate(() => window.jdPulses.filter((ms) => ms > 0).length);
      await game.until(1.0);
      await game.touch(ui.settings);
      await game.waitFor('the settings', () => game.event('ui', (e) => e.path === 'Canvas/SettingsPanel' && e.shown), 10000);
      await game.waitFor('the pulse the settings give', async () => (await pulses()) > 0, 5000);
      const before = await pulses();
      await game.touch(ui.vibration);
      await toggled(game, 'Vibration', 0);
      await h.sleep(500);
      assert.equal(await pulses(), before, 'no pulse with vibration off');
      await game.touch(ui.vibration);
      await toggled(game, 'Vibration', 1);
      await game.waitFor('a pulse with vibration on', async () => (await pulses()) > before, 5000);
    }));
});

describe('services', () => {
  test('the page hidden and shown is the app going to the background and back: the app-open ad on return, never at the first launch', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?seed=3&ads-fill=1&trace=1`);  // every load brings an ad
      const appOpen = (kind) => (e) => e.format === 'appopen' && (kind === 'shown' ? e.shown === true : e.kind === kind);
      const away = async () => {
        const other = await browser.newPage();
        await other.bringToFront();
        await h.sleep(800);
        assert.equal(await game.page.evaluate(() => document.visibilityState), 'hidden');
        await game.page.bringToFront();
        await other.close();
      };
      await game.waitFor('the game scene', () => game.event('scene_loaded', (e) => e.index === 1), 30000);
      await game.until(game.clock() + 2);
      assert.equal(game.event('ad', appOpen('load')), undefined, 'no app-open ad is even loaded at the first launch');
      await away();
      await game.waitFor('the return to ask for one', () => game.event('ad', appOpen('load')), 10000);
      assert.equal(game.event('ad', appOpen('shown')), undefined, 'none shown: none was ready');
      const loaded = await game.waitFor('it to load', () => game.event('ad', appOpen('loaded')), 20000);
      await game.until(loaded.t + 6);  // past the app-open spacing (NextAppOpenDelay)
      await away();
      await game.waitFor('the app-open ad', () => game.event('ad', appOpen('shown')), 20000);
      await h.sleep(500);
      await game.shot('app-open-ad');
    }));

  test('the privacy policy in the settings opens in a tab of its own', () =>
    withBrowser(async (browser) => {
      const game = await h.open(browser, `${server.url}?scene=1&seed=3&trace=1`, { returning: true });
      await game.until(1.0);  // past the fade-in, which takes no touch
      await game.touch(ui.settings);
      await game.waitFor('the settings', () => game.event('ui', (e) => e.path === 'Canvas/SettingsPanel' && e.shown), 10000);
      await game.touch('Canvas/SettingsPanel/Window/Privacy');
      const opened = await game.waitFor('the game opening the policy', () => game.event('open_url'), 10000);
      assert.equal(opened.result, 'opened', JSON.stringify(opened));
      const target = await game.waitFor('a tab with the policy', () => browser.targets().find((t) => t.type() === 'page' && t.url().startsWith('blob:')), 10000);
      const tab = await target.page();
      await tab.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
      assert.match(await tab.evaluate(() => document.body.innerText), /privacy/i);
      assert.ok(game.event('open_url', (e) => e.result === 'opened'), 'the game says it opened it');
    }));

  const remotes = [
    { name: 'an answer', remote: 'remote.json', expect: (e) => e.kind === 'fetched' && e.detail === '1 values' },
    { name: 'an answer over the size limit', remote: 'remote-big.json', expect: (e) => e.kind === 'fetch_failed' && /larger than 65536 bytes/.test(e.detail) },
    { name: 'a missing file', remote: 'missing.json', expect: (e) => e.kind === 'fetch_failed' && e.detail === 'HTTP status 404' },
    { name: 'an address on another site, refused by the page', remote: 'https://example.invalid/remote.json', none: true },
  ];
  for (const r of remotes) {
    test(`remote settings come through fetch with the desktop's checks: ${r.name}`, () =>
      withBrowser(async (browser) => {
        const game = await h.open(browser, `${server.url}?seed=3&trace=1&remote=${encodeURIComponent(r.remote)}`);
        if (r.none) {
          await game.waitFor('the game to go on without', () => game.logged(/no remote source is configured/), 30000);
          assert.ok(game.lines.some((l) => /only an address on this site is used/.test(l)), 'the page says why');
          return;
        }
        const answer = await game.waitFor('the remote answer', () => game.event('remote', (e) => /^fetch(ed|_failed)$/.test(e.kind)), 30000);
        assert.ok(r.expect(answer), JSON.stringify(answer));
      }));
  }

  const switches = [
    { name: '?level and ?seed', query: 'scene=1&level=3&seed=7', check: (g) => g.event('level')?.row === 2 },
    { name: '?race', query: 'scene=1&race=1', check: (g) => g.event('level')?.race === true },
    { name: '?consent=eea', query: 'consent=eea', check: (g) => g.event('consent', (e) => /eea/i.test(e.detail || '')) },
    { name: '?ads-fill=0', query: 'ads-fill=0', check: (g) => g.event('ad', (e) => e.kind === 'load_failed' && e.detail === 'No Fill') },
    { name: 'a value the game refuses', query: 'scene=1&seed=abc', refused: true, check: (g) => g.event('scene_loaded', (e) => e.index === 0) },
    { name: 'a switch the game does not have', query: 'scene=1&bogus=1', check: (g) => g.event('scene_loaded', (e) => e.index === 1) &&
                                                                            g.lines.some((l) => /'bogus' is not a switch/.test(l)) },
  ];
  for (const s of switches) {
    test(`the developer's switch ${s.name}`, () =>
      withBrowser(async (browser) => {
        const game = await h.open(browser, `${server.url}?trace=1&${s.query}`);
        await game.waitFor(s.name, () => s.check(game), 40000);
        if (s.refused) assert.ok(await game.page.$eval('#notice', (e) => e.style.display === 'block'), 'the page says the switches were refused');
      }));
  }
});
