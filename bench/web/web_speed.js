// Speed of the web build in headless Chromium with software WebGL, each figure
// beside a reference measured in the same run. The site is served by the
// development server (tools/web-server: pre-compressed files, validators, cache
// lifetimes, as a real static host), beside a minimal Emscripten program built
// by the same emcc (bench/web/triangle.c: a WebGL 2 context, one shader, one
// triangle), the yardstick of the start figures:
//   download  the bytes a first visit moves, as sent (compressed), file by file, and
//             how many of them came before the first drawn menu frame
//   start     navigation to the first drawn menu frame against the triangle's first frame:
//             first and repeat visits (service worker warm) on the slow phone profile
//             (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, CPU 4x slower) and on
//             loopback without throttling; and against a blank WebGL 2 page
//   frames    frames per second in play at 390x844 at 2x, against the display's 60: in its first
//             seconds, and again once the drawn size has settled (a software rasteriser draws fewer pixels)
//   memory    the wasm heap after 10 and after 100 bot runs, against the heap at the first menu
// Usage (bench/web/run.sh sets NODE_PATH, SIMIT_SITE): node web_speed.js [--quick] [--no-memory]
//                [--start-only] [--cores 0,1]
//   --quick       fewer start samples and 10 + 30 bot runs instead of 10 + 100
//   --no-memory   leaves out the bot runs of the memory figure (the longest part)
//   --start-only  the download and start figures only
//   --cores LIST  runs the browser on these cores only (taskset)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const H = require('../../tests/web/harness');
const P = require('../../tests/web/picture');

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const memory = !args.includes('--no-memory');
const startOnly = args.includes('--start-only');
const coresAt = args.indexOf('--cores');
const cores = coresAt >= 0 ? args[coresAt + 1] : null;

// A blank WebGL 2 page: a context, one cleared frame, the time it was shown.
const BLANK = `<!doctype html><meta name="viewport" content="width=device-width">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl2');
gl.clearColor(0.23, 0.13, 0.09, 1); gl.clear(gl.COLOR_BUFFER_BIT);
requestAnimationFrame(() => { window.simit = { firstFrameAt: performance.now(), phase: 'running' }; });
</script>`;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// The phone profile web-performance audits use for a mid-range phone on a slow mobile link.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// The development server on a free port, serving the bench's site folder (the web build and the triangle).
async function startSite(dir) {
  const child = spawn('python3', [path.join(H.SOURCE_DIR, 'tools/web-server/web_server.py'), '--dir', dir, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const sent = [];  // {path, bytes, at}: what the server sent, at its epoch time in ms
  let rest = '';
  child.stderr.on('data', (c) => {
    rest += c;
    const lines = rest.split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const m = /^web: GET (\S+) \d+ (\d+) ([\d.]+)$/.exec(line);
      if (m) sent.push({ path: m[1], bytes: Number(m[2]), at: Number(m[3]) * 1000 });
    }
  });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (c) => { text += c; const m = /(http:\/\/[\d.]+:\d+\/)/.exec(text); if (m) resolve(m[1]); });
    child.on('exit', (code) => reject(new Error('the web server exited with ' + code)));
  });
  return { url, sent, close: () => child.kill('SIGTERM') };
}

// Throttles a tab and the service workers of its context (their fetches are the network too).
async function throttle(context, page, profile) {
  if (!profile) return;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', profile.network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
  if (context.simitThrottled) return;
  context.simitThrottled = true;
  context.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    try {
      const s = await t.createCDPSession();
      await s.send('Network.enable');
      await s.send('Network.emulateNetworkConditions', profile.network);
    } catch (e) { /* gone already */ }
  });
}
const PHONE_PROFILE = { network: SLOW, cpu: 4 };

// One visit: navigation start to the first drawn frame, in ms.
async function visit(context, url, profile, requests) {
  const page = await context.newPage();
  await page.setViewport(H.PHONE);
  await throttle(context, page, profile);
  if (requests) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const urls = {};
    cdp.on('Network.requestWillBeSent', (e) => { urls[e.requestId] = e.request.url; });
    cdp.on('Network.loadingFinished', (e) => {
      requests.push({ url: urls[e.requestId], bytes: e.encodedDataLength, at: e.timestamp });
    });
    requests.page = page;
  }
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.simit && (window.simit.firstFrameAt !== null || window.simit.phase === 'failed'),
    { timeout: 120000, polling: 50 });
  const ms = await page.evaluate(() => window.simit.firstFrameAt);
  if (!requests) await page.close();
  return ms;
}

async function freshVisit(browser, url, profile) {
  const context = await browser.createBrowserContext();
  try { return await visit(context, url, profile); } finally { await context.close(); }
}

// A context whose service worker keeps the whole build: one visit, then the wait for the copy.
async function warmContext(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(H.PHONE);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(async () => {
    if (!window.simit || window.simit.laterAt === null || !navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    return (await Promise.all(window.simitBuild.files.map((f) => cache.match(f)))).every(Boolean);
  }, { timeout: 120000, polling: 200 });
  await page.close();
  return context;
}

// What a first visit moves, file by file, as the server sent it; and which came before the first drawn frame.
async function downloadTable(browser, served) {
  const context = await browser.createBrowserContext();
  const from = served.sent.length;
  try {
    const page = await context.newPage();
    await page.setViewport(H.PHONE);
    await page.goto(served.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.simit && window.simit.firstFrameAt !== null, { timeout: 120000, polling: 50 });
    const shownAt = await page.evaluate(() => performance.timeOrigin + window.simit.firstFrameAt);
    await page.waitForFunction(() => window.simit.laterAt !== null, { timeout: 60000 });
    await H.sleep(4000);  // the offline copy takes what it lacks
    const rows = {};
    for (const r of served.sent.slice(from)) {
      const name = r.path === '/' ? 'index.html' : r.path.slice(1);
      const row = rows[name] || (rows[name] = { bytes: 0, before: 0 });
      row.bytes += r.bytes;
      if (r.at <= shownAt) row.before += r.bytes;
    }
    return rows;
  } finally {
    await context.close();
  }
}

async function launch() {
  if (!cores) return H.launchBrowser();
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'simit-taskset-')), 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${process.env.SIMIT_CHROMIUM || '/usr/bin/chromium-headless-shell'} "$@"\n`);
  fs.chmodSync(wrapper, 0o755);
  process.env.SIMIT_CHROMIUM = wrapper;
  return H.launchBrowser();
}

async function countFrames(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    (function tick() {
      n++;
      if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick); else resolve(n / ((performance.now() - t0) / 1000));
    })();
  }), seconds);
}

// Pixels of the canvas's drawing buffer per CSS pixel on the page.
async function drawnRatio(page) {
  return page.evaluate(() => { const c = document.querySelector('canvas'); return c.width / c.clientWidth; });
}

async function heapBytes(page) {
  return page.evaluate(() => window.Module.HEAP8.buffer.byteLength);
}

async function runsDone(page, n, timeoutMs) {
  await H.waitForLine(page, new RegExp(`^run ${n} score \\d+$`), timeoutMs);
}

const kb = (n) => (n / 1000).toFixed(0) + ' KB';
const ms = (n) => n.toFixed(0) + ' ms';

(async () => {
  const root = process.env.SIMIT_SITE;
  if (!root) throw new Error('SIMIT_SITE names the folder to serve (bench/web/run.sh lays it out)');
  const served = await startSite(root);
  const site = { url: served.url };
  const triangle = served.url + 'bench-triangle/';
  const blankSite = await H.startStaticServer(H.WEB_DIR, { '/blank.html': { body: BLANK, type: 'text/html' } });
  const browser = await launch();
  const report = [];
  try {
    const rows = await downloadTable(browser, served);
    let total = 0, before = 0;
    const lines = [];
    for (const [name, r] of Object.entries(rows).sort((a, b) => b[1].bytes - a[1].bytes)) {
      total += r.bytes;
      before += r.before;
      lines.push(`    ${name.padEnd(28)} ${kb(r.bytes).padStart(8)}${r.before ? '  before the menu' : ''}`);
    }
    report.push(`download: ${kb(total)} as sent for a first visit (${(total / 1.2e6).toFixed(2)} of 1.2 MB), ` +
      `${kb(before)} of it before the first drawn menu frame (${(before / 500e3).toFixed(2)} of 500 KB):`);
    report.push(...lines);

    const samples = quick ? 3 : 9;
    const slowGame = [], slowTri = [];
    for (let i = 0; i < samples; i++) {  // interleaved, so a busy moment hits both
      slowTri.push(await freshVisit(browser, triangle, PHONE_PROFILE));
      slowGame.push(await freshVisit(browser, site.url, PHONE_PROFILE));
    }
    const tri = median(slowTri);
    report.push(`start, first visit, slow phone profile: first menu frame ${ms(median(slowGame))}, triangle ${ms(tri)} ` +
      `(medians of ${samples}, 390x844 at 3x) = ${(median(slowGame) / tri).toFixed(2)}x the triangle`);

    // Two warm copies: a throttled worker stays throttled, so the loopback visits get their own.
    const warmSlow = await warmContext(browser, site.url);
    const warmLoop = await warmContext(browser, site.url);
    const repeatSlow = [], repeatLoop = [], firstLoop = [], loopTri = [];
    for (let i = 0; i < samples; i++) {
      repeatSlow.push(await visit(warmSlow, site.url + '?again=' + i, PHONE_PROFILE));
      repeatLoop.push(await visit(warmLoop, site.url + '?again=' + i, null));
      firstLoop.push(await freshVisit(browser, site.url, null));
      loopTri.push(await freshVisit(browser, triangle, null));
    }
    await warmSlow.close();
    await warmLoop.close();
    report.push(`start, repeat visit, slow phone profile: first menu frame ${ms(median(repeatSlow))} ` +
      `= ${(median(repeatSlow) / tri).toFixed(2)}x the slow triangle's first visit (medians of ${samples})`);
    report.push(`start on loopback: first visit ${ms(median(firstLoop))}, repeat visit ${ms(median(repeatLoop))}, ` +
      `triangle ${ms(median(loopTri))} = repeat ${(median(repeatLoop) / median(firstLoop)).toFixed(2)}x the first ` +
      `(${(median(firstLoop) / median(loopTri)).toFixed(2)}x the triangle)`);

    const game = [], blank = [];
    for (let i = 0; i < (quick ? 3 : 7); i++) {
      blank.push(await freshVisit(browser, blankSite.url + 'blank.html', null));
      game.push(await freshVisit(browser, site.url, null));
    }
    report.push(`start on loopback against a blank WebGL 2 page: ${ms(median(game))} and ${ms(median(blank))} ` +
      `= ${(median(game) / median(blank)).toFixed(2)}x`);
    if (startOnly) return;

    const viewport = { ...H.PHONE, deviceScaleFactor: 2 };
    const blankPage = await H.openGame(browser, blankSite.url + 'blank.html', { viewport });
    const display = await countFrames(blankPage, 3);
    await blankPage.close();
    const page = await H.openGame(browser, site.url, { viewport });
    const menu = await H.menuShot(page);
    const menuFps = await countFrames(page, 5);
    const play = P.findPlayButton(menu);
    if (!play) throw new Error('no play button on the menu');
    await H.touch(page, play.cx / 2, play.cy / 2);
    await H.sleep(3000);  // into the first swing, which waits for a tap
    const startRatio = await drawnRatio(page);
    const playFps = await countFrames(page, 8);
    // Where frames miss the display's rate on a software rasteriser the game
    // draws fewer pixels, a step at a time: wait until the size holds for 8 s.
    let ratio = startRatio;
    for (let s = 0, still = 0; s < 90 && still < 8; s++) {
      await H.sleep(1000);
      const now = await drawnRatio(page);
      still = now === ratio ? still + 1 : 0;
      ratio = now;
    }
    const settledFps = await countFrames(page, 8);
    await page.close();
    report.push(`frames: in play ${playFps.toFixed(1)} fps in its first seconds (from ${startRatio.toFixed(2)} pixels a CSS pixel), ` +
      `${settledFps.toFixed(1)} fps once the drawn size settled (${ratio.toFixed(2)}); menu ${menuFps.toFixed(1)} fps, ` +
      `blank page ${display.toFixed(1)} fps (390x844 at 2x${cores ? ', cores ' + cores : ''}) = ` +
      `${(playFps / 60).toFixed(2)} and ${(settledFps / 60).toFixed(2)} of 60`);

    if (!memory) return;
    const [few, many] = quick ? [10, 30] : [10, 100];
    const bot = await H.openGame(browser, `${site.url}?bot=1&runs=${many}&seed=7&bot-miss-after=0&bot-decline-continue=1&mute=1`,
      { viewport: H.PHONE_LIGHT });
    const atMenu = await heapBytes(bot);
    await runsDone(bot, few, few * 60000);
    const afterFew = await heapBytes(bot);
    await runsDone(bot, many, many * 60000);
    const afterMany = await heapBytes(bot);
    await bot.close();
    report.push(`memory: wasm heap ${(atMenu / 1048576).toFixed(1)} MB at the menu, ${(afterFew / 1048576).toFixed(1)} MB after ${few} runs, ` +
      `${(afterMany / 1048576).toFixed(1)} MB after ${many} runs = ${(afterMany / afterFew).toFixed(2)}x`);
  } finally {
    console.log(report.join('\n'));
    await browser.close();
    await blankSite.close();
    served.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
