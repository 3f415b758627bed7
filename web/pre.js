// The page's side of the game (--pre-js: it runs inside the module, before the game's own start-up).
//
//  - The URL's developer switches become the program's arguments: ?autoplay=1 ?seed=N ?level=N ?race=1
//    ?ads-fill=P ?consent=eea ?trace=1, and ?scene=N ?ads-latency=S ?offline=1 ?online=1 ?remote=ADDRESS
//    (an address on this site) ?device-memory-mb=N ?headless=1 ?frames=N ?seconds=S ?fps=N (a headless run:
//    a measurement). The program checks them as it checks its command line; when it refuses them, the
//    page says why and plays without them.
//  - ?trace=1 sends every trace line to the console as "jd-trace " + the line's JSON.
//  - The preference store: the game writes /data/jellydash/prefs.sqlite3 on the page's in-memory file
//    system, with the same SQLite code as the desktop. After every frame that changed it, its files are
//    copied into IndexedDB in one transaction: IndexedDB applies a transaction whole or not at all, so a
//    tab closed during a save loses that save and never the store. The page loads them back before the
//    game starts. One tab writes: the first to claim the store; a later tab reads it and saves nothing.
//  - Frames: the page calls the game's frame at each of its animation frames.
//  - fetch for the game's HTTP requests, with their limits.
//  - Module.jdUiRect(path): where a UI object is on the page, for DevTools and the tests.

var jdDataDir = '/data/jellydash';

// The game's log lines ("[info] ...", "[warning] ...") at the console's own levels, not all as warnings.
if (!Module.printErr) {
  Module.printErr = function(text) {
    if (/^\[(error|critical)\]/.test(text)) console.error(text);
    else if (/^\[warning\]/.test(text)) console.warn(text);
    else console.log(text);
  };
}

// ---- the developer's switches --------------------------------------------------------------------------
Module.jdSwitches = (function() {
  var params = new URLSearchParams(location.search);
  var args = ['--data', jdDataDir];
  var flags = { 'autoplay': '--autoplay', 'race': '--race', 'offline': '--offline', 'online': '--online',
                'headless': '--headless' };
  var values = { 'seed': '--seed', 'level': '--level', 'scene': '--scene', 'ads-fill': '--ads-fill',
                 'ads-latency': '--ads-latency', 'consent': '--consent', 'device-memory-mb': '--device-memory-mb',
                 'frames': '--frames', 'seconds': '--seconds', 'fps': '--fps' };
  var problems = [];
  params.forEach(function(value, key) {
    if (key in flags) {
      if (value !== '0' && value !== 'false') args.push(flags[key]);
    } else if (key in values) {
      args.push(values[key], value);
    } else if (key === 'trace') {
      if (value !== '0' && value !== 'false') args.push('--trace', '/dev/jd-trace');
    } else if (key === 'remote') {
      // Settings from this site only: a link must not point the game at someone else's.
      var url;
      try { url = new URL(value, location.href); } catch (e) { url = null; }
      if (url && url.origin === location.origin) args.push('--remote', url.href);
      else problems.push('remote: only an address on this site is used, not \'' + value + '\'');
    } else {
      problems.push('\'' + key + '\' is not a switch of the game');
    }
  });
  problems.forEach(function(p) { console.error('jellydash: URL switch ' + p); });
  // What the game runs with when it refuses the switches: none of them, but the trace when asked for.
  var base = ['--data', jdDataDir];
  if (args.indexOf('/dev/jd-trace') >= 0) base.push('--trace', '/dev/jd-trace');
  return { args: args, base: base, problems: problems };
})();
if (!Module.arguments) Module.arguments = Module.jdSwitches.args;

// ---- the preference store in IndexedDB ------------------------------------------------------------------
Module.jdStore = {
  writer: false,
  db: null,
  since: 0,          // Date.now() when the last save that completed began
  saved: '',         // the names that save wrote
  saving: false,
  failures: 0,
  isStoreFile: function(name) {
    // The store, its journal and the damaged copies kept aside; not the shared-memory index or the lock.
    return /^prefs\.sqlite3/.test(name) && !/-shm$/.test(name) && !/\.lock$/.test(name);
  },
  names: function() {
    var self = this;
    try { return FS.readdir(jdDataDir).filter(function(n) { return self.isStoreFile(n); }).sort(); }
    catch (e) { return []; }
  },
  changed: function() {
    var names = this.names();
    if (names.join('/') !== this.saved) return true;
    for (var i = 0; i < names.length; ++i) {
      // A write in the same millisecond as the last save's start counts as after it.
      if (FS.stat(jdDataDir + '/' + names[i]).mtime.getTime() >= this.since) return true;
    }
    return false;
  },
  open: function(done) {
    if (typeof indexedDB === 'undefined') { done('this browser keeps no IndexedDB'); return; }
    var request = indexedDB.open('jellydash', 1);
    request.onupgradeneeded = function() { request.result.createObjectStore('files'); };
    request.onsuccess = function() { Module.jdStore.db = request.result; done(null); };
    request.onerror = function() { done(String(request.error)); };
    request.onblocked = function() { done('another tab holds an old version of the store open'); };
  },
  // Before the game starts: the stored files into the page's file system.
  load: function(done) {
    var self = this;
    FS.mkdirTree(jdDataDir);
    self.open(function(error) {
      if (error) { console.error('jellydash: preferences are kept for this visit only: ' + error); done(); return; }
      var tx = self.db.transaction('files', 'readonly');
      var files = tx.objectStore('files');
      var keys = files.getAllKeys(), values = files.getAll();
      tx.oncomplete = function() {
        for (var i = 0; i < keys.result.length; ++i) {
          if (!self.isStoreFile(String(keys.result[i]))) continue;
          FS.writeFile(jdDataDir + '/' + keys.result[i], new Uint8Array(values.result[i]));
        }
        self.saved = self.names().join('/');
        self.since = Date.now();
        done();
      };
      tx.onerror = function() { console.error('jellydash: the stored preferences could not be read: ' + tx.error); done(); };
    });
  },
  // One transaction: every store file as it is now, and the removal of those that are gone.
  save: function() {
    var self = this;
    if (!self.db || !self.writer || self.saving) return;
    var start = Date.now(), began = performance.now(), names = self.names(), bytes = 0;
    var tx;
    try { tx = self.db.transaction('files', 'readwrite', { durability: 'strict' }); }
    catch (e) { console.error('jellydash: preferences not saved: ' + e); return; }
    var files = tx.objectStore('files');
    names.forEach(function(n) {
      var data = FS.readFile(jdDataDir + '/' + n);
      bytes += data.length;
      files.put(data, n);
    });
    var queued = performance.now() - began;  // the part the frame waits for; the rest is the browser's
    var keys = files.getAllKeys();
    keys.onsuccess = function() {
      keys.result.forEach(function(k) { if (names.indexOf(k) < 0) files.delete(k); });
    };
    self.saving = true;
    tx.oncomplete = function() {
      self.saving = false;
      self.failures = 0;
      self.since = start;
      self.saved = names.join('/');
      console.log('jd-store-saved ' + JSON.stringify({ files: names, bytes: bytes, queuedMs: queued, doneMs: performance.now() - began }));
    };
    tx.onerror = tx.onabort = function() {
      self.saving = false;
      // Tried again after the next frame that finds the store changed, which it still is.
      if (self.failures++ < 3) console.error('jellydash: preferences not saved (' + tx.error + '); trying again');
    };
  },
  afterFrame: function() { if (this.writer && !this.saving && this.changed()) this.save(); },
  // One tab writes the store. Web Locks where the page is a secure context (https, localhost); elsewhere
  // (a phone on the local network over http) the tabs ask each other over a BroadcastChannel, which
  // settles every case but two tabs opened in the same instant.
  claim: function(done) {
    var self = this;
    if (navigator.locks) {
      navigator.locks.request('jellydash-store', { ifAvailable: true }, function(lock) {
        self.writer = !!lock;
        done();
        return lock ? new Promise(function() {}) : null;  // held for as long as the tab lives
      });
      return;
    }
    if (typeof BroadcastChannel === 'undefined') { self.writer = true; done(); return; }
    var channel = new BroadcastChannel('jellydash-store');
    var answered = false;
    channel.onmessage = function(e) {
      if (e.data === 'who writes?' && self.writer) channel.postMessage('I do');
      if (e.data === 'I do') answered = true;
    };
    channel.postMessage('who writes?');
    setTimeout(function() { self.writer = !answered; done(); }, 250);
  },
};

// ---- start-up -------------------------------------------------------------------------------------------
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  // The trace device: each line the game writes to /dev/jd-trace goes to the console.
  var dev = FS.makedev(64, 0);
  TTY.register(dev, {
    put_char: function(tty, c) {
      if (c === 10) { console.log('jd-trace ' + UTF8ArrayToString(tty.output, 0)); tty.output = []; }
      else if (c !== null) tty.output.push(c);
    },
    flush: function(tty) {
      if (tty.output.length) { console.log('jd-trace ' + UTF8ArrayToString(tty.output, 0)); tty.output = []; }
    },
  });
  FS.mkdev('/dev/jd-trace', dev);

  addRunDependency('jd-store');
  Module.jdStore.claim(function() {
    Module.jdStore.load(function() { removeRunDependency('jd-store'); });
  });
});

// The program has read its arguments and returned; the game runs from here. In a window the call
// returns by the exception that hands the frames to the page (Module.jdStartFrames); a headless run
// (a measurement) returns when it is over.
Module.postRun = Module.postRun || [];
Module.postRun.push(function() {
  var started = performance.now();
  var run = function() {
    try {
      return Module.ccall('jd_web_run', 'number', [], []);
    } catch (e) {
      if (e === 'unwind') return null;  // the frames run from here on
      throw e;
    }
  };
  var code = run();
  if (code === 2 && Module.jdSwitches.args.length > Module.jdSwitches.base.length) {
    var why = 'the URL\'s switches were refused (the console says why); playing without them';
    console.error('jellydash: ' + why);
    if (Module.jdNotice) Module.jdNotice(why);
    Module.callMain(Module.jdSwitches.base);
    code = run();
  }
  if (code !== null) Module.jdEnded(code, performance.now() - started);
});
Module.jdEnded = function(code, ms) {
  console.log('jd-run-ended ' + JSON.stringify({ code: code, ms: ms }));
  Module.jdStore.save();
};

// ---- frames ---------------------------------------------------------------------------------------------
// One game frame per animation frame, at most as many a second as the game asks for; after each one
// that changed the store, a save. A hidden page gets one more frame at once, so that the game sees
// itself go to the background, and then none until it is shown.
Module.jdStartFrames = function() {
  var fps = 60, last = 0, scheduled = false, over = false;
  var frame = function() {
    if (over) return;
    fps = Module['_jd_web_frame']();
    last = performance.now();
    Module.jdStore.afterFrame();
    if (!Module.jdFirstFrameAt) {
      Module.jdFirstFrameAt = last;
      console.log('jd-first-frame ' + JSON.stringify({ ms: last }));
      if (Module.jdOnFirstFrame) Module.jdOnFirstFrame();
    }
    if (fps === 0) {
      over = true;
      Module.jdEnded(0, last);
    }
  };
  var tick = function(now) {
    scheduled = false;
    if (over || document.hidden) return;
    if (now - last >= 1000 / Math.max(fps, 1) - 2) frame();  // a frame early rather than one late
    schedule();
  };
  var schedule = function() {
    if (!scheduled && !over && !document.hidden) {
      scheduled = true;
      requestAnimationFrame(tick);
    }
  };
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) {
      frame();
      Module.jdStore.save();  // as a phone's app saves when it leaves the screen
    } else {
      schedule();
    }
  });
  schedule();
};
window.addEventListener('pagehide', function() { Module.jdStore.save(); });

// ---- developer tools -----------------------------------------------------------------------------------
// Where the UI object at `path` is on the page, in CSS pixels ({x, y, width, height} from the top left),
// or null: for touching a button where a finger would, from DevTools or a test.
Module.jdUiRect = function(path) {
  var out = _malloc(24);
  try {
    if (!Module.ccall('jd_web_ui_rect', 'number', ['string', 'number'], [path, out])) return null;
    var v = Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + 6));
    var canvas = Module.canvas, box = canvas.getBoundingClientRect();
    var perCss = canvas.width / box.width;
    // The game's screen sits centred in the canvas (bars beyond its shapes), its y from the bottom.
    var left = (canvas.width - v[4]) / 2 + v[0], top = (canvas.height - v[5]) / 2 + (v[5] - v[1] - v[3]);
    return { x: box.left + left / perCss, y: box.top + top / perCss, width: v[2] / perCss, height: v[3] / perCss };
  } finally {
    _free(out);
  }
};

// ---- fetch ---------------------------------------------------------------------------------------------
// The answer goes back with the kind of failure by the game's own names for them (HttpFailureName).
Module.jdFetch = function(id, url, headerSeconds, totalSeconds, maxBytes) {
  var controller = new AbortController();
  var stopped = null;  // [failure, why] once we stop it
  var stop = function(failure, why) { if (!stopped) { stopped = [failure, why]; controller.abort(); } };
  var total = setTimeout(function() { stop('timeout', 'timed out after ' + totalSeconds + ' s'); }, totalSeconds * 1000);
  var header = setTimeout(function() { stop('timeout', 'no answer: timed out after ' + headerSeconds + ' s'); }, headerSeconds * 1000);
  var answer = function(failure, status, bytes, error) {
    clearTimeout(total);
    clearTimeout(header);
    var n = bytes ? bytes.length : 0;
    var ptr = n ? _malloc(n) : 0;
    if (n) HEAPU8.set(bytes, ptr);
    Module.ccall('jd_web_fetch_done', null, ['number', 'string', 'number', 'number', 'number', 'string'],
                 [id, failure, status, ptr, n, error || '']);
    if (ptr) _free(ptr);
  };
  var failed = function(failure, e) {
    if (stopped) answer(stopped[0], 0, null, stopped[1]);
    else answer(failure, 0, null, String(e && e.message || e));
  };
  fetch(url, { signal: controller.signal, redirect: 'follow', credentials: 'omit', cache: 'no-store' })
    .then(function(response) {
      clearTimeout(header);
      if (response.redirected && !/^https:/.test(response.url)) {
        stop('refused', 'redirected to ' + response.url + ', which is not https');
        throw new Error('redirected');
      }
      var length = Number(response.headers.get('Content-Length'));
      if (length > maxBytes) { stop('too big', 'answer larger than ' + maxBytes + ' bytes'); throw new Error('too big'); }
      var reader = response.body.getReader();
      var parts = [], size = 0;
      var next = function() {
        return reader.read().then(function(r) {
          if (r.done) {
            var all = new Uint8Array(size), at = 0;
            parts.forEach(function(p) { all.set(p, at); at += p.length; });
            var ok = response.status >= 200 && response.status < 300;
            answer(ok ? 'none' : 'status', response.status, all, ok ? '' : 'HTTP status ' + response.status);
            return;
          }
          size += r.value.length;
          if (size > maxBytes) { stop('too big', 'answer larger than ' + maxBytes + ' bytes'); throw new Error('too big'); }
          parts.push(r.value);
          return next();
        }, function(e) { failed('dropped', e); });
      };
      return next();
    }, function(e) { failed('connect', e); })
    .catch(function(e) { failed('other', e); });
};
