// What the browser tests share: a static server for the web build on loopback,
// the development catalogue server, headless Chromium with software WebGL, and
// helpers to read the game's files and its screen.
//
// Environment (set by CTest, see CMakeLists.txt):
//   SIMIT_WEB_DIR      the web build (index.html, build.json and the hashed files it names)
//   SIMIT_SAVE         the simit-save tool, to check saves read out of the page
//   SIMIT_SOURCE_DIR   the source tree (the catalogue server and its sample data)
//   SIMIT_CHROMIUM     the browser (default /usr/bin/chromium-headless-shell)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const { spawn, execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const WEB_DIR = process.env.SIMIT_WEB_DIR || path.resolve(__dirname, '../../build/web');
const SOURCE_DIR = process.env.SIMIT_SOURCE_DIR || path.resolve(__dirname, '../..');
const CHROMIUM = process.env.SIMIT_CHROMIUM || '/usr/bin/chromium-headless-shell';

// The deployment settings file the page reads beside itself.
const SETTINGS_FILE = process.env.SIMIT_WEB_SETTINGS || 'settings.txt';

// The phone the game is made for, and the same phone turned.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_TURNED = { ...PHONE, width: 844, height: 390, isLandscape: true };
// The same phone drawn at one device pixel a CSS pixel: software WebGL keeps up, for tests that play.
const PHONE_LIGHT = { ...PHONE, deviceScaleFactor: 1 };
// The bot's short runs: it misses from its third point on, and the continue offer is turned down.
const SHORT_RUNS = 'bot-miss-after=3&bot-decline-continue=1';

// The build's manifest (tools/web-site/make_site.py): the hashed names of the program and its packages.
function build() {
  return JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'build.json'), 'utf8'));
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8', '.pack': 'application/octet-stream',
};

// Serves a folder on 127.0.0.1. `overrides` maps a URL path to {status, body, type},
// or to {cut: N}: its first N requests get half the file before the connection drops;
// every reply says no-cache, so only the service worker can answer once the server is gone.
async function startStaticServer(root, overrides = {}, port = 0) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const headers = { 'Cache-Control': 'no-cache' };
    const special = overrides[url.pathname];
    if (special && special.cut > 0) {
      // A stream that stops half-way: half the file, then the connection is dropped.
      special.cut--;
      fs.readFile(path.resolve(root, '.' + url.pathname), (err, body) => {
        res.writeHead(200, { ...headers, 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
        res.write(body.subarray(0, body.length >> 1), () => setTimeout(() => res.destroy(), 50));
      });
      return;
    }
    if (special && !('cut' in special)) {
      res.writeHead(special.status || 200, { ...headers, 'Content-Type': special.type || 'text/plain' });
      res.end(special.body || '');
      return;
    }
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    if (!file.startsWith(path.resolve(root) + path.sep)) { res.writeHead(403, headers); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404, headers); res.end('not found'); return; }
      res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length });
      res.end(body);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  server.unref();  // a failed test that left it open still lets the process end
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// The development catalogue server on a free loopback port; `requests` lists the paths it answered.
async function startCatalogueServer() {
  const script = path.join(SOURCE_DIR, 'tools/catalogue-server/catalogue_server.py');
  const data = path.join(SOURCE_DIR, 'tools/catalogue-server/sample');
  const child = spawn('python3', ['-u', script, '--port', '0', '--data', data], { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  child.stderr.on('data', (chunk) => {
    for (const line of String(chunk).split('\n')) {
      const m = /"GET (\S+)/.exec(line);
      if (m) requests.push(m[1]);
    }
  });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /(http:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error('catalogue server exited with ' + code)));
  });
  child.unref();
  return { url, requests, close: () => { child.kill('SIGTERM'); } };
}

async function launchBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'simit-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--no-first-run', '--no-default-browser-check',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: 'shell', userDataDir, args, protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Opens the game in a new tab and waits for its first drawn frame (or for the page to give up).
// The tab's console lines collect in page.lines ({type, text}).
async function openGame(browser, url, { viewport = PHONE, before, wait = true } = {}) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => page.lines.push({ type: 'pageerror', text: String(e) }));
  await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(url, { waitUntil: 'load' });
  if (wait) await waitForStart(page);
  return page;
}

async function waitForStart(page, timeout = 90000) {
  await page.waitForFunction(() => window.simit && (window.simit.firstFrameAt !== null || window.simit.phase === 'failed'),
    { timeout, polling: 100 });
  const phase = await page.evaluate(() => window.simit.phase);
  if (phase !== 'running') {
    throw new Error('the game did not start: ' + JSON.stringify(await page.evaluate(() => window.simit)) +
      '\n' + page.lines.map((l) => l.type + ': ' + l.text).join('\n'));
  }
}

// Waits until a console line matches; returns its text.
async function waitForLine(page, pattern, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const hit = page.lines.find((l) => pattern.test(l.text));
    if (hit) return hit.text;
    if (Date.now() - start > timeout) {
      throw new Error(`no console line like ${pattern} in ${timeout} ms; got:\n` +
        page.lines.slice(-30).map((l) => l.type + ': ' + l.text).join('\n'));
    }
    await sleep(100);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A file of the page's file system, or null when it is not there.
async function readGameFile(page, file) {
  const bytes = await page.evaluate((f) => {
    try { return Array.from(window.Module.FS.readFile(f)); } catch (e) { return null; }
  }, file);
  return bytes && Buffer.from(bytes);
}

// The node of a file: its inode number changes when a new file is renamed over it.
async function statGameFile(page, file) {
  return page.evaluate((f) => {
    try { const s = window.Module.FS.stat(f); return { ino: s.ino, mtime: Number(s.mtime), size: s.size }; } catch (e) { return null; }
  }, file);
}

// A save read out of the page, as the save-file tool prints it.
function dumpSave(bytes) {
  const tool = process.env.SIMIT_SAVE || path.resolve(__dirname, '../../build/test/tools/simit-save/simit-save');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'simit-save-'));
  try {
    const file = path.join(dir, 'GameProgress.dat');
    fs.writeFileSync(file, bytes);
    return JSON.parse(execFileSync(tool, ['dump', file], { encoding: 'utf8' }));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Taps the middle of the screen every 0.4 s until the save file is replaced
// (a run ended and was saved); the new file's node, or null.
async function tapUntilSaved(page, viewport, before, tries = 50) {
  for (let i = 0; i < tries; i++) {
    await touch(page, viewport.width / 2, viewport.height / 2, 40);
    await sleep(350);
    const now = await statGameFile(page, '/data/GameProgress.dat');
    if (now && (!before || now.ino !== before.ino || now.mtime !== before.mtime)) return now;
  }
  return null;
}

// Touches at a point in CSS pixels, as a finger does: down, a short hold, up.
async function touch(page, x, y, holdMs = 60) {
  await page.touchscreen.touchStart(x, y);
  await sleep(holdMs);
  await page.touchscreen.touchEnd();
}

async function screen(page) {
  return PNG.sync.read(await page.screenshot({ type: 'png' }));
}

// The menu once it is all there: the black cover gone and the simulated banner
// in along the bottom (it loads after a delay). Returns the last shot.
async function menuShot(page, timeout = 20000) {
  const { KINDS, share } = require('./picture');
  const start = Date.now();
  let img;
  do {
    await sleep(500);
    img = await screen(page);
    const band = { x: 0, y: Math.round(img.height * 0.95), w: img.width, h: img.height - Math.round(img.height * 0.95) };
    if (share(img, KINDS.bannerLight, band) > 0.3) {
      await sleep(500);  // the menu's own slide above the banner
      return screen(page);
    }
  } while (Date.now() - start < timeout);
  return img;
}

// The page's server and one browser for a whole test file: started before its
// first test, closed after its last. Read `site` and `browser` inside the tests.
function gameSite() {
  const { before, after } = require('node:test');
  const live = { site: null, browser: null };
  before(async () => {
    live.site = await startStaticServer(WEB_DIR);
    live.browser = await launchBrowser();
  });
  after(async () => {
    await live.browser.close();
    await live.site.close();
  });
  return live;
}

module.exports = {
  WEB_DIR, build, SETTINGS_FILE, SOURCE_DIR, PHONE, PHONE_TURNED, PHONE_LIGHT, SHORT_RUNS, startStaticServer, startCatalogueServer, launchBrowser,
  gameSite, openGame, waitForStart, waitForLine, readGameFile, statGameFile, dumpSave, touch, tapUntilSaved, screen, menuShot, sleep,
};
