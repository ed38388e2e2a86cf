// The page around the game: checks for WebGL 2, downloads the game (its wasm
// and the first asset package, with the settings file beside them) with a
// progress bar, then hands the canvas to the game; after the first frame it
// streams the later package behind the menu, asking again while it fails,
// and keeps the offline copy. The build writes the files' names into
// window.simitBuild (tools/web-site/make_site.py) and this script into the
// page itself, so the downloads start as soon as the page is read. The game
// calls back through four optional hooks on Module:
//   simitFirstFrame()    the first menu frame is on screen: the cover goes
//   simitWebGLMissing()  no WebGL 2 context could be made
//   simitNote(text)      a short note on screen (share fallback, storage refused)
//   simitOtherTab(what)  another tab of the game: it plays there ('waiting'; a button
//                        asks it to let this one play, Module.simitPlayHere), it has let
//                        the game go ('gone'), this tab has let it go ('moved')
// and reaches the packages through Module.simitPackages (src/platform/web/web_packages.h)
// and the settings file through Module.simitSettings.
// window.simit holds the page's state for anyone who asks (tests, benchmarks).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.querySelector('#bar > div');
  const bar = document.getElementById('bar');
  const statusLine = document.getElementById('status');
  const problem = document.getElementById('problem');
  const noteBox = document.getElementById('note');

  const state = {
    phase: 'loading',        // loading, running, failed
    problem: null,           // 'webgl', 'download', 'crash'
    firstFrameAt: null,      // performance.now() at the first drawn menu frame
    laterAt: null,           // performance.now() once the later package is in
    laterTries: 0,           // requests of the later package so far
    notes: [],               // every note shown, oldest first
    otherTab: null,          // the last word on another tab: 'waiting', 'asking', 'gone', 'moved'
  };
  const build = window.simitBuild;
  window.simit = state;

  function showProblem(kind, title, text, retry) {
    if (state.phase === 'failed') return;
    state.phase = 'failed';
    state.problem = kind;
    loading.hidden = true;
    document.getElementById('problem-title').textContent = title;
    document.getElementById('problem-text').textContent = text;
    const button = document.getElementById('problem-retry');
    button.hidden = !retry;
    button.onclick = () => location.reload();
    problem.hidden = false;
    console.error('simit: ' + title + ' ' + text);
  }

  function webglMissing() {
    showProblem('webgl', 'This browser cannot draw the game',
      'Simit needs WebGL 2, which this browser does not offer or has switched off. ' +
      'A recent browser, or switching hardware acceleration back on, will play it.', false);
  }

  function downloadFailed(what) {
    showProblem('download', 'The game could not be downloaded',
      'Loading ' + what + ' failed. Check the connection and try again.', true);
  }

  // Downloads in flight: name -> {loaded, total} in bytes. The bar shows their sum.
  const downloads = {};
  function showProgress() {
    let loaded = 0, total = 0;
    for (const name in downloads) {
      if (name === 'later') continue;  // behind the menu, not part of the start
      const d = downloads[name];
      total += d.total > 0 ? d.total : d.loaded;
      loaded += Math.min(d.loaded, d.total > 0 ? d.total : d.loaded);
    }
    const percent = total > 0 ? Math.round(100 * loaded / total) : 0;
    barFill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    if (total > 0 && loaded < total) {
      statusLine.textContent = 'Downloading… ' + (loaded / 1048576).toFixed(1) + ' of ' +
        (total / 1048576).toFixed(1) + ' MB';
    } else if (total > 0) {
      statusLine.textContent = 'Starting…';
    }
  }

  let noteTimer = 0;
  function note(text) {
    text = String(text);
    state.notes.push(text);
    noteBox.textContent = text;
    noteBox.classList.add('shown');
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => noteBox.classList.remove('shown'), 4000);
  }

  // Another tab of the game holds its progress (src/platform/web/web_data_folder.cpp).
  // A tab that was left for another and then asked to play here again reloads with a
  // flag: it asks at once instead of showing its button a second time.
  const elsewhere = document.getElementById('elsewhere');
  const elsewhereTitle = document.getElementById('elsewhere-title');
  const elsewhereText = document.getElementById('elsewhere-text');
  const elsewhereButton = document.getElementById('elsewhere-button');
  const TAKE_OVER = 'simit-take-over';
  const takeOverAtOnce = (() => {
    try {
      const asked = sessionStorage.getItem(TAKE_OVER) === '1';
      sessionStorage.removeItem(TAKE_OVER);
      return asked;
    } catch (e) {
      return false;
    }
  })();
  let askTimer = 0;
  function askToPlayHere() {
    state.otherTab = 'asking';
    elsewhereText.textContent = 'Asking the other tab to stop…';
    elsewhereButton.hidden = true;
    if (typeof window.Module.simitPlayHere === 'function') window.Module.simitPlayHere();
    askTimer = setTimeout(() => {
      elsewhereText.textContent = 'The other tab does not answer. Close it, and the game starts here.';
    }, 5000);
  }
  function otherTab(what) {
    clearTimeout(askTimer);
    state.otherTab = what;
    if (what === 'gone') {
      elsewhere.hidden = true;
      return;
    }
    if (what === 'waiting') {
      elsewhereTitle.textContent = 'Simit is open in another tab';
      elsewhereText.textContent = 'Play on there, or play here instead: the other tab then stops and leaves ' +
        'your progress to this one.';
      elsewhereButton.textContent = 'Play here instead';
      elsewhereButton.onclick = askToPlayHere;
      elsewhereButton.hidden = false;
      elsewhere.hidden = false;
      if (takeOverAtOnce) askToPlayHere();
    } else if (what === 'moved') {
      loading.hidden = true;
      elsewhereTitle.textContent = 'Simit is now played in another tab';
      elsewhereText.textContent = 'This tab has stopped and stored your progress for the other one.';
      elsewhereButton.textContent = 'Play here';
      elsewhereButton.onclick = () => {
        try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) { /* asked by the button instead */ }
        location.reload();
      };
      elsewhereButton.hidden = false;
      elsewhere.hidden = false;
    }
  }

  function firstFrame() {
    if (state.firstFrameAt !== null || state.phase === 'failed') return;
    state.firstFrameAt = performance.now();
    state.phase = 'running';
    loading.hidden = true;
    canvas.focus({ preventScroll: true });
    registerServiceWorker();
    loadLater();
  }

  // Fetches a file counting its bytes for the bar (a compressed reply counts its
  // decoded bytes; the bar stops at full). Resolves to the whole body, or
  // rejects when the reply fails or stops short of its length.
  function download(url, key, expected) {
    downloads[key] = { loaded: 0, total: expected || 0 };
    return fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      if (!response.body) return response.arrayBuffer().then((b) => new Uint8Array(b));
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      return (function pump() {
        return reader.read().then(({ done, value }) => {
          if (done) {
            const bytes = new Uint8Array(length);
            let at = 0;
            for (const part of parts) { bytes.set(part, at); at += part.byteLength; }
            if (expected && length !== expected) throw new Error('cut short at ' + length + ' of ' + expected + ' bytes');
            return bytes;
          }
          parts.push(value);
          length += value.byteLength;
          downloads[key].loaded = length;
          if (key !== 'later') showProgress();
          return pump();
        });
      })();
    });
  }

  // The wasm is asked for at once and compiled while it streams, before the
  // program's script has even arrived; counting its bytes for the bar.
  let compiled = null;
  function compileWasm() {
    const url = build.wasm;
    downloads.wasm = { loaded: 0, total: build.wasmBytes || 0 };
    compiled = fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const counting = response.body ? new ReadableStream({
        start(controller) {
          const reader = response.body.getReader();
          (function pump() {
            reader.read().then(({ done, value }) => {
              if (done) { controller.close(); return; }
              downloads.wasm.loaded += value.byteLength;
              showProgress();
              controller.enqueue(value);
              pump();
            }, (e) => controller.error(e));
          })();
        },
      }) : null;
      const counted = new Response(counting || response.body,
        { headers: { 'Content-Type': 'application/wasm' } });
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(counted);
      return counted.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
    compiled.catch((e) => {
      console.error('simit: cannot load ' + url + ': ' + e);
      downloadFailed('the game (' + url + ')');
    });
  }

  // The program's script asks for its instance here.
  function instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
      downloads.wasm.loaded = downloads.wasm.total = Math.max(downloads.wasm.loaded, downloads.wasm.total);
      showProgress();
      receive(instance, module);
    })).catch((e) => {
      if (state.phase === 'loading') downloadFailed('the game (' + build.wasm + ')');
      console.error('simit: the game could not be started: ' + e);
    });
    return {};  // the exports arrive through receive()
  }

  // A package: "SIMITPK1", the index's length (4 bytes, little endian), the
  // index {"files": [[path, bytes], ...]}, the files' bytes in that order.
  function unpack(bytes) {
    const magic = String.fromCharCode.apply(null, bytes.subarray(0, 8));
    if (magic !== 'SIMITPK1') throw new Error('not a package');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const indexLength = view.getUint32(8, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + indexLength)));
    let at = 12 + indexLength;
    const files = [];
    for (const [path, size] of index.files) {
      if (typeof path !== 'string' || path.includes('..') || !(size >= 0) || at + size > bytes.length) {
        throw new Error('a damaged index at ' + path);
      }
      files.push([path, bytes.subarray(at, at + size)]);
      at += size;
    }
    return files;
  }

  function install(files) {
    const FS = window.Module.FS;
    for (const [path, data] of files) {
      const file = '/assets/' + path;
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, data);
    }
  }

  // The first package: the game starts once its files are in (web_packages.h).
  let firstFiles = null;

  // The later package, streamed behind the menu; until it is in, its files are awaited.
  const laterPaths = new Set(((build && build.packages.later.files) || []).map((f) => f.replace(/\.[^./]+$/, '')));
  let laterIn = !build;
  let incompleteTold = false;
  function loadLater() {
    if (laterIn || !build) return;
    const later = build.packages.later;
    state.laterTries++;
    download(later.url, 'later', later.bytes).then(unpack).then((files) => {
      install(files);
      laterIn = true;
      state.laterAt = performance.now();
      keepOfflineCopy();
    }).catch((e) => {
      console.warn('simit: the later package (' + later.url + ') did not arrive: ' + e + '; asking again');
      if (!incompleteTold) {
        incompleteTold = true;
        note('The download is incomplete: some pictures and sounds are still on their way.');
      }
      // Again and again, less often: a phone may get its signal back at any time.
      setTimeout(loadLater, Math.min(30000, 2000 * Math.pow(2, Math.min(state.laterTries - 1, 4))));
    });
  }

  const packages = {
    first: { then: (done) => { firstFiles.then((files) => { install(files); done(); }, () => {}); } },
    awaited: (path) => !laterIn && laterPaths.has(path),
    progress: () => {
      if (laterIn) return 1;
      const d = downloads.later;
      return d && d.total > 0 ? Math.min(1, d.loaded / d.total) : 0;
    },
  };

  // After the first visit the service worker keeps every file a start needs,
  // so the next start works without a network. It fetches what it lacks only
  // once the later package is in, so it never competes with the page's own
  // downloads on a slow link.
  function keepOfflineCopy() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.ready.then((registration) => {
      if (registration.active) registration.active.postMessage({ keep: true });
    }, () => {});
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('simit: no offline copy: ' + e));
  }

  // The check makes the game's own context, on its canvas and with the
  // attributes the game asks for (src/platform/web/web_canvas.cpp): the game's
  // request then gets this context back instead of making a second one, which
  // costs a software rasteriser tens of milliseconds of the start.
  function hasWebGL2() {
    try {
      return !!canvas.getContext('webgl2', {
        alpha: false, depth: true, stencil: false,
        antialias: (window.devicePixelRatio || 1) < 2,
        premultipliedAlpha: true, preserveDrawingBuffer: false, powerPreference: 'default',
      });
    } catch (e) {
      return false;
    }
  }

  // No page scrolling, zooming or selecting while playing (touch-action covers most browsers).
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    monitorRunDependencies: (left) => {
      if (left === 0 && state.phase === 'loading') statusLine.textContent = 'Starting…';
    },
    instantiateWasm: instantiateWasm,
    onAbort: (what) => {
      if (state.phase === 'loading') downloadFailed('the game');
      else showProblem('crash', 'The game stopped', 'Something went wrong (' + what + '). Reload to play on; ' +
        'your progress up to the last run is kept.', true);
    },
    simitFirstFrame: firstFrame,
    simitWebGLMissing: webglMissing,
    simitNote: note,
    simitOtherTab: otherTab,
    simitPackages: packages,
    simitSettings: null,
  };

  if (!hasWebGL2()) {
    webglMissing();
    return;  // and no offline copy either: the game's files would be fetched for nothing
  }
  // Everything the first frame needs at once, side by side.
  compileWasm();
  firstFiles = download(build.packages.first.url, 'first', build.packages.first.bytes).then(unpack);
  firstFiles.catch((e) => {
    console.error('simit: cannot load ' + build.packages.first.url + ': ' + e);
    downloadFailed('the game files');
  });
  // The settings file beside the rest; the game waits for it a short while only.
  window.Module.simitSettings = fetch('settings.txt', { credentials: 'same-origin' })
    .then((r) => r.text().then((text) => ({ status: r.status, text: r.ok ? text : '' })))
    .catch(() => ({ status: -1, text: '' }));
  const script = document.createElement('script');
  script.src = build.script;
  script.async = true;
  script.onerror = () => downloadFailed('the game (' + build.script + ')');
  document.body.appendChild(script);
})();
