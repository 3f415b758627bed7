// The functions the game's C++ calls in the page (--js-library). What they share with the page's start-up
// (the store, the frame pacing) lives on Module, set up by web/pre.js.
mergeInto(LibraryManager.library, {
  // Sharp on a 3x phone, but never a canvas larger than a GPU is sure to draw into: at most 3 device
  // pixels per CSS pixel and 4096 on the long side (WebGL2 promises 2048; phones of the last years 4096+).
  emscripten_get_device_pixel_ratio: function() {
    var ratio = Math.min(window.devicePixelRatio || 1, 3);
    var longSide = Math.max(window.innerWidth, window.innerHeight, 1);
    return Math.max(1, Math.min(ratio, 4096 / longSide));
  },

  jd_web_device_memory_mb: function() {
    var gb = navigator.deviceMemory;  // rounded, at most 8; not in every browser
    return gb > 0 ? Math.round(gb * 1024) : 0;
  },

  // SDL's Web Audio code calls these without naming them as what it needs; they come in with this.
  jd_web_online__deps: ['$autoResumeAudioContext', '$dynCall'],
  jd_web_online: function() { return navigator.onLine ? 1 : 0; },

  jd_web_watch_online: function() {
    var tell = function() { Module['_jd_web_set_online'](navigator.onLine ? 1 : 0); };
    window.addEventListener('online', tell);
    window.addEventListener('offline', tell);
  },

  // A new tab; the game gets no handle on it. Browsers allow it for a few seconds after a touch. A page of
  // the game's own content (file://, on the page's file system) opens as what it is, from memory.
  jd_web_open__deps: ['$FS'],
  jd_web_open: function(address) {
    var url = UTF8ToString(address);
    if (/^file:\/\//.test(url)) {
      var bytes;
      try { bytes = FS.readFile(decodeURIComponent(url.slice(7))); } catch (e) { return 0; }
      var type = /\.html?$/i.test(url) ? 'text/html' : 'application/octet-stream';
      url = URL.createObjectURL(new Blob([bytes], { type: type }));
    }
    var w = window.open(url, '_blank');
    if (w) w.opener = null;
    return w ? 1 : 0;
  },

  jd_web_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms > 0 ? Math.round(ms) : 0);
  },

  // Whether this tab writes the preference store (web/pre.js asks the other tabs before the game starts).
  jd_web_store_writer: function() { return Module.jdStore && Module.jdStore.writer ? 1 : 0; },

  // "scheme host" as the browser reads the address (the game's rule for which it requests is C++'s).
  jd_web_url_parts: function(url, out, size) {
    var parts = '';
    try {
      var u = new URL(UTF8ToString(url));
      parts = u.protocol.replace(/:$/, '') + ' ' + u.hostname;
    } catch (e) {}
    if (!parts) return 0;
    var need = lengthBytesUTF8(parts);
    if (need + 1 > size) return need + 1;
    stringToUTF8(parts, out, size);
    return need;
  },

  // GET through fetch; the answer goes to jd_web_fetch_done between frames.
  jd_web_fetch: function(id, url, headerSeconds, totalSeconds, maxBytes) {
    Module.jdFetch(id, UTF8ToString(url), headerSeconds, totalSeconds, maxBytes);
  },
});
