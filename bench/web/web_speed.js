// Speed of the web build in headless Chromium with software WebGL, each figure
// beside a reference measured in the same run:
//   download  gzip size of what a player downloads (wasm + js + assets) against the 3 MB budget
//   start     navigation to the first drawn menu frame, against a blank WebGL 2 page
//   frames    frames per second in play at 390x844 at 2x, against the display's 60: in its first
//             seconds, and again once the drawn size has settled (a software rasteriser draws fewer pixels)
//   memory    the wasm heap after 10 and after 100 bot runs, against the heap at the first menu
// Usage (bench/web/run.sh sets NODE_PATH): node web_speed.js [--quick] [--no-memory] [--cores 0,1]
//   --quick       fewer start samples and 10 + 30 bot runs instead of 10 + 100
//   --no-memory   leaves out the bot runs of the memory figure (the longest part)
//   --cores LIST  runs the browser on these cores only (taskset)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const H = require('../../tests/web/harness');
const P = require('../../tests/web/picture');

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const memory = !args.includes('--no-memory');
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

function downloadSize() {
  let raw = 0, gz = 0;
  const files = {};
  for (const name of ['simit.wasm', 'simit.js', 'simit.data']) {
    const body = fs.readFileSync(path.join(H.WEB_DIR, name));
    const packed = zlib.gzipSync(body, { level: 6 }).length;  // a server's usual level
    files[name] = packed;
    raw += body.length;
    gz += packed;
  }
  return { raw, gz, files };
}

async function launch() {
  if (!cores) return H.launchBrowser();
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'simit-taskset-')), 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${process.env.SIMIT_CHROMIUM || '/usr/bin/chromium-headless-shell'} "$@"\n`);
  fs.chmodSync(wrapper, 0o755);
  process.env.SIMIT_CHROMIUM = wrapper;
  return H.launchBrowser();
}

// Navigation start to first frame, each load in a fresh profile (no caches, no service worker).
async function startTime(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await H.openGame(context, url, { viewport });
  const ms = await page.evaluate(() => window.simit.firstFrameAt);
  await context.close();
  return ms;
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

(async () => {
  const site = await H.startStaticServer(H.WEB_DIR, { '/blank.html': { body: BLANK, type: 'text/html' } });
  const browser = await launch();
  const report = [];
  try {
    const size = downloadSize();
    report.push(`download: ${(size.gz / 1e6).toFixed(2)} MB gzip (${(size.raw / 1e6).toFixed(2)} MB raw) = ` +
      `${(size.gz / 3e6).toFixed(2)} of the 3 MB budget; ` +
      Object.entries(size.files).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(', '));

    const samples = quick ? 3 : 7;
    const game = [], blank = [];
    for (let i = 0; i < samples; i++) {  // interleaved, so a busy moment hits both
      blank.push(await startTime(browser, site.url + 'blank.html', H.PHONE));
      game.push(await startTime(browser, site.url, H.PHONE));
    }
    report.push(`start: first menu frame ${median(game).toFixed(0)} ms, blank WebGL 2 page ${median(blank).toFixed(0)} ms ` +
      `(medians of ${samples}, 390x844 at 3x) = ${(median(game) / median(blank)).toFixed(2)}x`);

    const viewport = { ...H.PHONE, deviceScaleFactor: 2 };
    const blankPage = await H.openGame(browser, site.url + 'blank.html', { viewport });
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
    await site.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
