// The page around the cabinet: opening ROM sets, the browser's storage for
// the configuration folder, screenshots as downloads, and messages.
'use strict';
(function () {
  const configDir = '/home/web_user/.config/torvik';
  const status = document.getElementById('status');
  const canvas = document.getElementById('screen');
  const drop = document.getElementById('drop');
  const file = document.getElementById('file');
  const testing = new URLSearchParams(location.search).has('test');
  let app = 0;
  let opened = 0;

  function say(text, isError) {
    status.textContent = text;
    status.className = isError ? 'error' : '';
  }

  // The configuration folder lives in IndexedDB: every write into it is
  // followed by one sync; writes during a sync queue one more.
  let saved = Promise.resolve();
  let syncQueued = false;
  function sync() {
    if (syncQueued) return saved;
    syncQueued = true;
    saved = saved.then(() => new Promise((resolve) => {
      syncQueued = false;
      FS.syncfs(false, (err) => {
        if (err) say('The browser refused to store the settings: ' + err, true);
        resolve();
      });
    }));
    return saved;
  }

  function download(path) {
    const data = FS.readFile(path);
    const url = URL.createObjectURL(new Blob([data], {type: 'image/png'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function changed(path) {
    if (!path.startsWith(configDir + '/')) return;
    if (path.endsWith('.png')) download(path);
    sync();
  }

  function openSets(fileList) {
    // A copy: the input's list empties when it is reset for the next choice.
    const files = Array.from(fileList);
    if (!app || !files.length) return;
    Promise.all(files.map((f) => f.arrayBuffer())).then((buffers) => {
      const folder = '/roms/' + (++opened);
      FS.mkdirTree(folder);
      const paths = files.map((f, i) => {
        const path = folder + '/' + f.name.replace(/\//g, '_');
        FS.writeFile(path, new Uint8Array(buffers[i]));
        return path;
      });
      const message = Module.ccall('torvik_open', 'string', ['number', 'string'], [app, paths.join('\n')]);
      if (message) say(message, true);
      else say('Playing ' + files.map((f) => f.name).join(', '));
      canvas.focus();
    });
  }

  document.getElementById('open').addEventListener('click', () => file.click());
  file.addEventListener('change', () => {
    openSets(file.files);
    file.value = '';
  });
  document.getElementById('fullscreen').addEventListener('click', () => {
    document.getElementById('stage').requestFullscreen().catch(() => {});
  });
  window.addEventListener('dragover', (e) => {
    e.preventDefault();
    drop.hidden = false;
  });
  window.addEventListener('dragleave', (e) => {
    if (!e.relatedTarget) drop.hidden = true;
  });
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.hidden = true;
    openSets(e.dataTransfer.files);
  });
  // A page going away closes the cabinet, which saves the statistics.
  window.addEventListener('pagehide', () => {
    if (app) Module._torvik_close(app);
  });

  window.Module = {
    canvas: canvas,
    workletURL: 'worklet.js',
    preRun: [function () {
      FS.mkdirTree(configDir);
      FS.mount(IDBFS, {}, configDir);
      // Every file the program writes is closed or renamed into place (or
      // deleted) through these, so they tell when the storage needs a sync.
      const close = FS.close, rename = FS.rename, unlink = FS.unlink;
      FS.close = function (stream) {
        const path = stream.path;
        const result = close.apply(FS, arguments);
        if (path) changed(path);
        return result;
      };
      FS.rename = function (from, to) {
        const result = rename.apply(FS, arguments);
        changed(to);
        return result;
      };
      FS.unlink = function (path) {
        const result = unlink.apply(FS, arguments);
        changed(path);
        return result;
      };
      addRunDependency('torvik-storage');
      FS.syncfs(true, (err) => {
        if (err) say('The browser storage cannot be read: ' + err, true);
        removeRunDependency('torvik-storage');
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    torvikStarted: function (a) {
      app = a;
      say('The test cartridge. Open your ROM set to play the game; click or press a key for sound.');
      canvas.focus();
      if (testing) {
        // The tests run updates one step at a time, never by the clock.
        Module._torvik_hold(app, 1);
        window.torvikTest = {
          app: app,
          step: (n) => Module._torvik_step(app, n),
          run: (on) => Module._torvik_hold(app, on ? 0 : 1),
          close: () => {
            Module._torvik_close(app);
            return sync();
          },
          synced: () => saved,
        };
      }
    },
    torvikEnded: function (text) {
      say(text || 'The machine has stopped.', true);
    },
  };
})();
