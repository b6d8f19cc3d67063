// The web platform's page side (see page.h): the canvas and Web Audio.
// Linked into the program with --js-library; Module.canvas is the page's canvas.
mergeInto(LibraryManager.library, {
  torvikStarted: function (app) {
    Module['torvikStarted'](app);
  },

  torvikEnded: function (message) {
    Module['torvikEnded'](UTF8ToString(message));
  },

  torvikCanvasOutside: function (w, h) {
    var c = Module['canvas'];
    HEAP32[w >> 2] = Math.max(1, Math.round(c.clientWidth));
    HEAP32[h >> 2] = Math.max(1, Math.round(c.clientHeight));
  },

  torvikCanvasResize: function (w, h) {
    var c = Module['canvas'];
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
  },

  torvikCanvasClear__deps: ['$torvikContext'],
  torvikCanvasClear: function () {
    var c = Module['canvas'];
    var g = torvikContext();
    g.fillStyle = '#000';
    g.fillRect(0, 0, c.width, c.height);
  },

  // Pixels scaled by the browser go through a canvas of their own size, which
  // is then drawn onto the page's canvas without smoothing.
  torvikCanvasDraw__deps: ['$torvikContext', '$torvikPixels'],
  torvikCanvasDraw: function (ptr, w, h, scale, x, y) {
    var off = Module.torvikOffscreen || (Module.torvikOffscreen = document.createElement('canvas'));
    if (off.width !== w) off.width = w;
    if (off.height !== h) off.height = h;
    var og = Module.torvikOffscreenContext || (Module.torvikOffscreenContext = off.getContext('2d'));
    og.putImageData(torvikPixels(ptr, w, h, 0), 0, 0);
    var g = torvikContext();
    g.imageSmoothingEnabled = false;
    g.drawImage(off, x, y, w * scale, h * scale);
  },

  torvikCanvasPut__deps: ['$torvikContext', '$torvikPixels'],
  torvikCanvasPut: function (ptr, w, h, x, y, bx, by, bw, bh) {
    torvikContext().putImageData(torvikPixels(ptr, w, h, 1), x, y, bx, by, bw, bh);
  },

  // One object, updated in place: a frame leaves no garbage behind.
  torvikCanvasShown: function (w, h, scale, x, y) {
    var d = Module['torvikLastDraw'] || (Module['torvikLastDraw'] = {});
    d.w = w;
    d.h = h;
    d.scale = scale;
    d.x = x;
    d.y = y;
  },

  $torvikContext: function () {
    var c = Module['canvas'];
    if (Module.torvikContextOf !== c) {
      Module.torvikContextOf = c;
      Module.torvikContext = c.getContext('2d', {alpha: false});
    }
    return Module.torvikContext;
  },

  // A view of the program's memory as the canvas's pixels, kept while the
  // same pixels are drawn again (one for each of two callers); memory growth
  // replaces the buffer, which ends the view.
  $torvikPixels: function (ptr, w, h, which) {
    var cache = Module.torvikPixelViews || (Module.torvikPixelViews = []);
    var img = cache[which];
    if (!img || img.data.buffer !== HEAPU8.buffer || img.torvikPtr !== ptr || img.width !== w || img.height !== h) {
      img = cache[which] = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h);
      img.torvikPtr = ptr;
    }
    return img;
  },

  torvikCursorHidden: function (hidden) {
    Module['canvas'].style.cursor = hidden ? 'none' : '';
  },

  // The worklet (worklet.js) plays what it is sent and reports back how many
  // frames it has played and how many of them were not silent.
  torvikAudioOpen: function (rate) {
    if (Module.torvikAudio) return 1;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode) return 0;
    var ctx;
    try {
      ctx = new Ctx({sampleRate: rate, latencyHint: 'interactive'});
    } catch (e) {
      return 0;
    }
    var a = Module.torvikAudio = {ctx: ctx, node: null, sent: 0, played: 0, heard: 0, running: false};
    ctx.audioWorklet.addModule(Module['workletURL'] || 'worklet.js').then(function () {
      if (Module.torvikAudio !== a) return;
      a.node = new AudioWorkletNode(ctx, 'torvik-sound', {outputChannelCount: [2]});
      a.node.port.onmessage = function (e) {
        a.played = e.data.played;
        a.heard = e.data.heard;
      };
      a.node.connect(ctx.destination);
    });
    // Browsers start sound only on a user's key or click.
    a.resume = function () {
      // A context closed meanwhile refuses; that is no error.
      if (a.running && ctx.state === 'suspended') ctx.resume().catch(function () {});
    };
    ['keydown', 'mousedown', 'touchstart'].forEach(function (t) {
      window.addEventListener(t, a.resume, true);
    });
    return 1;
  },

  // While nothing can play, nothing counts as queued and what is pushed is
  // dropped, so the ring is drained and the sound starts fresh.
  torvikAudioQueued: function () {
    var a = Module.torvikAudio;
    if (!a || !a.node || !a.running || a.ctx.state !== 'running') return 0;
    return Math.max(0, a.sent - a.played);
  },

  torvikAudioPush: function (ptr, frames) {
    var a = Module.torvikAudio;
    if (!a || !a.node || !a.running || a.ctx.state !== 'running' || frames <= 0) return;
    var data = HEAPF32.slice(ptr >> 2, (ptr >> 2) + frames * 2);
    a.node.port.postMessage(data, [data.buffer]);
    a.sent += frames;
  },

  torvikAudioRun: function (on) {
    var a = Module.torvikAudio;
    if (!a) return;
    a.running = !!on;
    if (on) a.resume();
  },

  torvikAudioClose: function () {
    var a = Module.torvikAudio;
    if (!a) return;
    ['keydown', 'mousedown', 'touchstart'].forEach(function (t) {
      window.removeEventListener(t, a.resume, true);
    });
    if (a.node) a.node.disconnect();
    a.ctx.close();
    Module.torvikAudio = null;
  },
});
