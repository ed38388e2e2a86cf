// The offline copy: after one visit a link that connects and never answers
// still starts the game at once; the copy does not pile up over starts; and a
// new build replaces it whole, taking the files it shares with the old one
// from the old copy instead of the network.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const H = require('./harness');

let browser;
before(async () => { browser = await H.launchBrowser(); });
after(async () => { await browser.close(); });

// Waits until the service worker keeps every file of the build; returns the caches' names.
async function keptWhole(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const b = window.simitBuild;
    for (let i = 0; i < 300; i++) {
      const names = await caches.keys();
      if (names.length === 1) {
        const cache = await caches.open(names[0]);
        const have = await Promise.all(b.files.map((f) => cache.match(f)));
        if (have.every(Boolean)) return names;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  });
}

async function cachesBytes(page) {
  return page.evaluate(async () => (await navigator.storage.estimate()).usageDetails.caches);
}

async function start(context, url) {
  const page = await H.openGame(context, url);
  await page.waitForFunction(() => window.simit.laterAt !== null, { timeout: 60000 });
  return page;
}

test('after one visit, a link that connects and never answers shows the menu within 2 s', async (t) => {
  const site = await H.startStaticServer(H.WEB_DIR);
  const context = await browser.createBrowserContext();
  const port = Number(new URL(site.url).port);
  const first = await start(context, site.url);
  assert.ok(await keptWhole(first), 'the whole build is kept');
  await first.close();
  await site.close();

  // The same address now accepts every connection and never says a word.
  const held = [];
  const silent = net.createServer((socket) => held.push(socket));
  await new Promise((resolve) => silent.listen(port, '127.0.0.1', resolve));
  t.after(async () => {
    held.forEach((s) => s.destroy());
    await new Promise((resolve) => silent.close(resolve));
    await context.close();
  });
  const page = await H.openGame(context, site.url, { wait: false });
  await H.waitForStart(page, 10000);
  const at = await page.evaluate(() => window.simit.firstFrameAt);
  assert.ok(at < 2000, `the menu at ${at.toFixed(0)} ms`);
  assert.ok(page.lines.some((l) => /settings/.test(l.text)), 'the settings file was given up on, and the game said so');
});

// The browser adds the compiled program beside the kept wasm once, at the first
// start that compiles it from the copy: never a second copy of any file.
test('the offline copy does not pile up: after five starts it takes what one copy takes', async (t) => {
  const site = await H.startStaticServer(H.WEB_DIR);
  const context = await browser.createBrowserContext();
  t.after(() => Promise.all([context.close(), site.close()]));
  const first = await start(context, site.url);
  assert.ok(await keptWhole(first));
  await H.sleep(500);
  const one = await cachesBytes(first);
  await first.close();
  const kept = {};
  const from = site.requests.length;
  for (let i = 2; i <= 5; i++) {
    const page = await start(context, site.url + '?visit=' + i);
    await H.sleep(500);
    kept[i] = await cachesBytes(page);
    await page.close();
  }
  assert.equal(kept[5], kept[2], `${kept[5]} bytes kept after five starts, ${kept[2]} after two`);
  assert.ok(kept[5] - one < H.build().wasmBytes / 4, `${kept[5] - one} bytes more than after the first start`);
  const fetched = site.requests.slice(from);
  assert.ok(fetched.every((p) => p === '/settings.txt' || p === '/sw.js'), 'a start asks for nothing the copy has: ' + fetched);
});

test('a new build replaces the kept copy whole, taking what it shares from the old copy', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'simit-site-'));
  fs.cpSync(H.WEB_DIR, dir, { recursive: true });
  const site = await H.startStaticServer(dir);
  const context = await browser.createBrowserContext();
  t.after(async () => {
    await Promise.all([context.close(), site.close()]);
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const first = await start(context, site.url);
  const [oldCache] = await keptWhole(first);
  await first.close();

  // The next build: a new page and worker; the program and its packages are the same files.
  const b = H.build();
  const next = b.version + 'next';
  for (const file of ['sw.js', 'index.html']) {
    const text = fs.readFileSync(path.join(dir, file), 'utf8').split(`"version":"${b.version}"`).join(`"version":"${next}"`);
    fs.writeFileSync(path.join(dir, file), file === 'index.html' ? text.replace('<title>', '<!-- next --><title>') : text);
  }
  const asked = site.requests.length;
  const page = await start(context, site.url);
  const names = await page.evaluate(async (wanted) => {
    for (let i = 0; i < 300; i++) {
      const keys = await caches.keys();
      if (keys.length === 1 && keys[0] === wanted) return keys;
      await new Promise((r) => setTimeout(r, 100));
    }
    return caches.keys();
  }, 'simit-' + next);
  assert.deepEqual(names, ['simit-' + next], `the old copy ${oldCache} is gone, the new one alone is kept`);
  await page.close();
  const again = await H.openGame(context, site.url);
  assert.match(await again.content(), /<!-- next -->/, 'the next start is the new build');
  const fetched = site.requests.slice(asked);
  for (const name of [b.wasm, b.script, b.packages.first.url, b.packages.later.url]) {
    assert.ok(!fetched.includes('/' + name), `${name} came from the old copy, not the network again`);
  }
});
