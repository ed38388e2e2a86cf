// The page around the game: checks for WebGL 2, downloads the game (simit.wasm
// and its asset package) with a progress bar, then hands the canvas to the
// game. The game calls back through three optional hooks on Module:
//   simitFirstFrame()    the first menu frame is on screen: the cover goes
//   simitWebGLMissing()  no WebGL 2 context could be made
//   simitNote(text)      a short note on screen (share fallback, storage refused)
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
    notes: [],               // every note shown, oldest first
  };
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

  function firstFrame() {
    if (state.firstFrameAt !== null || state.phase === 'failed') return;
    state.firstFrameAt = performance.now();
    state.phase = 'running';
    loading.hidden = true;
    canvas.focus({ preventScroll: true });
    cacheWhatWasLoaded();
  }

  // Fetches simit.wasm counting its bytes for the bar, compiling while it streams.
  function instantiateWasm(imports, receive) {
    const url = 'simit.wasm';
    downloads[url] = { loaded: 0, total: 0 };
    fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      // A compressed reply gives the compressed length; the count can pass it, the bar stops at full.
      downloads[url].total = Number(response.headers.get('Content-Length')) || 0;
      showProgress();
      const counting = response.body ? new ReadableStream({
        start(controller) {
          const reader = response.body.getReader();
          (function pump() {
            reader.read().then(({ done, value }) => {
              if (done) { controller.close(); return; }
              downloads[url].loaded += value.byteLength;
              showProgress();
              controller.enqueue(value);
              pump();
            }, (e) => controller.error(e));
          })();
        },
      }) : null;
      const counted = new Response(counting || response.body,
        { headers: { 'Content-Type': 'application/wasm' } });
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(counted, imports);
      return counted.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    }).then((result) => {
      downloads[url].loaded = downloads[url].total = Math.max(downloads[url].loaded, downloads[url].total);
      showProgress();
      receive(result.instance, result.module);
    }, (e) => {
      console.error('simit: cannot load ' + url + ': ' + e);
      downloadFailed('the game (' + url + ')');
    });
    return {};  // the exports arrive through receive()
  }

  // After the first visit the service worker keeps every file the page loaded,
  // so the next start works without a network.
  function cacheWhatWasLoaded() {
    if (!('serviceWorker' in navigator)) return;
    const here = location.origin;
    const urls = performance.getEntriesByType('resource').map((e) => e.name)
      .filter((u) => u.startsWith(here + '/'));
    navigator.serviceWorker.ready.then((registration) => {
      if (registration.active) registration.active.postMessage({ cache: urls });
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

  // A failed asset-package request throws from inside the generated loader.
  window.addEventListener('error', (e) => {
    if (state.phase !== 'loading') return;
    const text = String(e.message || '');
    if (/NetworkError|Not Found|: http|Loading data file failed/i.test(text)) downloadFailed('the game files');
  });

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      // The asset package reports "Downloading data... (loaded/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        downloads['simit.data'] = { loaded: Number(m[1]), total: Number(m[2]) };
        showProgress();
      }
    },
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
  };

  if (!hasWebGL2()) {
    webglMissing();
    return;  // and no offline copy either: the game's files would be fetched for nothing
  }
  registerServiceWorker();
  const script = document.createElement('script');
  script.src = 'simit.js';
  script.async = true;
  script.onerror = () => downloadFailed('the game (simit.js)');
  document.body.appendChild(script);
})();
