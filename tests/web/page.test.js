// The page around the game: it starts offline after one visit, says so when
// the browser has no WebGL 2 or a download fails, and plays on in memory when
// the browser refuses its storage.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

let browser;

before(async () => {
  browser = await H.launchBrowser();
});
after(async () => {
  await browser.close();
});

async function problemShown(page) {
  await page.waitForFunction(() => window.simit && window.simit.phase === 'failed', { timeout: 60000 });
  return page.evaluate(() => ({
    kind: window.simit.problem,
    visible: !document.getElementById('problem').hidden && document.getElementById('loading').hidden,
    text: document.getElementById('problem').innerText,
    retry: !document.getElementById('problem-retry').hidden,
  }));
}

test('after one visit the game starts without a network', async () => {
  const site = await H.startStaticServer(H.WEB_DIR);
  const page = await H.openGame(browser, site.url);
  // The service worker is in charge and has kept the game's files.
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; i++) {
      const names = [];
      for (const key of await caches.keys()) {
        for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname);
      }
      const b = window.simitBuild;
      if ([b.script, b.wasm, b.packages.first.url, b.packages.later.url].every((n) => names.includes('/' + n))) return names;
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  });
  assert.ok(kept, 'the game files are in the offline cache');
  await page.close();
  await site.close();  // no server any more, and the browser offline as well

  const offline = await browser.newPage();
  offline.lines = [];
  offline.on('console', (m) => offline.lines.push({ type: m.type(), text: m.text() }));
  await offline.setViewport(H.PHONE);
  await offline.setOfflineMode(true);
  await offline.goto(site.url + '?from=home-screen', { waitUntil: 'load' });
  await H.waitForStart(offline);
  assert.ok(await offline.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
  await offline.close();
});

// The page's check makes the game's context, and the game's own request gets
// that one back: a second context would cost the start its making again.
for (const [name, viewport] of [['a dense phone screen', H.PHONE], ['one pixel a CSS pixel', H.PHONE_LIGHT]]) {
  test(`the game draws with the context the page's check made (${name})`, async (t) => {
    const site = await H.startStaticServer(H.WEB_DIR);
    const context = await browser.createBrowserContext();
    t.after(() => Promise.all([context.close(), site.close()]));
    const page = await H.openGame(context, site.url, {
      viewport,
      before: (p) => p.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        window.webgl2Contexts = [];
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          const made = real.call(this, type, ...rest);
          if (type === 'webgl2' && made && !window.webgl2Contexts.includes(made)) window.webgl2Contexts.push(made);
          return made;
        };
      }),
    });
    assert.equal(await page.evaluate(() => window.webgl2Contexts.length), 1);
    const said = page.lines.map((l) => l.text).join('\n');
    assert.doesNotMatch(said, /disagree/, 'the page and the game ask for the same attributes');
  });
}

// Either the page's own check finds no WebGL 2, or the game's own request for
// the context (after the page's check made it) comes back empty.
for (const [name, refuse] of [
  ['the browser has no WebGL 2', 'every canvas'],
  ["the game's request for its context fails", 'the game'],
]) {
  test(`the page says so when ${name}`, async (t) => {
    const site = await H.startStaticServer(H.WEB_DIR);
    const context = await browser.createBrowserContext();
    t.after(() => Promise.all([context.close(), site.close()]));
    const page = await H.openGame(context, site.url, {
      wait: false,
      before: (p) => p.evaluateOnNewDocument((which) => {
        const real = HTMLCanvasElement.prototype.getContext;
        let asked = 0;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          if (type === 'webgl2' && (which === 'every canvas' || (this.id === 'canvas' && ++asked > 1))) return null;
          return real.call(this, type, ...rest);
        };
      }, refuse),
    });
    const shown = await problemShown(page);
    assert.equal(shown.kind, 'webgl');
    assert.ok(shown.visible, 'a message instead of a black canvas');
    assert.match(shown.text, /WebGL 2/);
    if (refuse === 'every canvas') assert.ok(!site.requests.includes('/' + H.build().wasm), 'nothing big downloaded for nothing');
  });
}

for (const part of ['wasm', 'script', 'first package']) {
  const b = H.build();
  const file = { wasm: b.wasm, script: b.script, 'first package': b.packages.first.url }[part];
  test(`a failed download of the ${part} is told, with a way to try again`, async (t) => {
    const site = await H.startStaticServer(H.WEB_DIR, { ['/' + file]: { status: 503, body: 'down for a moment' } });
    const context = await browser.createBrowserContext();
    t.after(() => Promise.all([context.close(), site.close()]));
    const page = await H.openGame(context, site.url, { wait: false });
    const shown = await problemShown(page);
    assert.equal(shown.kind, 'download');
    assert.ok(shown.visible && shown.retry, JSON.stringify(shown));
  });
}

test('without storage the game plays on in memory and says once that progress is not kept', async (t) => {
  const site = await H.startStaticServer(H.WEB_DIR);
  const context = await browser.createBrowserContext();
  t.after(() => Promise.all([context.close(), site.close()]));
  const page = await H.openGame(context, site.url, {
    viewport: H.PHONE_LIGHT,
    before: (p) => p.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage refused', 'SecurityError'); };
    }),
  });
  const menu = await H.menuShot(page);
  const play = P.findPlayButton(menu);
  assert.ok(play, 'the menu is up');
  // A whole run, saved to the folder in memory: the note is not repeated at every save.
  const before = await H.statGameFile(page, '/data/GameProgress.dat');
  await H.touch(page, play.cx, play.cy);
  await H.sleep(2500);
  assert.ok(await H.tapUntilSaved(page, H.PHONE_LIGHT, before), 'the run was played and saved in memory');
  const notes = await page.evaluate(() => window.simit.notes);
  assert.equal(notes.length, 1, 'one note: ' + JSON.stringify(notes));
  assert.match(notes[0], /progress|kept|saved/i);
});
