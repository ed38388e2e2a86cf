// The later package streams behind the menu. When it stops half-way, the menu
// still works with placeholders where its pictures go, the page says once that
// the download is incomplete and asks again; a tap on play waits for it and
// the run starts once it is in.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

let browser;
before(async () => { browser = await H.launchBrowser(); });
after(async () => { await browser.close(); });

test('a later package that stops half-way leaves the menu working, is told once and asked for again', async (t) => {
  const later = '/' + H.build().packages.later.url;
  const site = await H.startStaticServer(H.WEB_DIR, { [later]: { cut: 2 } });
  const context = await browser.createBrowserContext();
  t.after(() => Promise.all([context.close(), site.close()]));
  const viewport = H.PHONE_LIGHT;
  const page = await H.openGame(context, site.url, { viewport });
  const menu = await H.menuShot(page);
  const play = P.findPlayButton(menu);
  assert.ok(play, 'the menu is up without the later package');
  assert.ok(await page.evaluate(() => window.simit.laterAt === null), 'still on its way');
  // The shop's pictures are not there yet: placeholders in the game's gold, not white boxes.
  const shop = { x: 0, y: Math.round(menu.height * 0.72), w: menu.width, h: Math.round(menu.height * 0.2) };
  assert.ok(P.share(menu, (c) => c[0] > 240 && c[1] > 240 && c[2] > 240, shop) < 0.01, 'no white boxes in the shop');

  // A tap on play waits for the run's files.
  await H.touch(page, play.cx, play.cy);
  await H.waitForLine(page, /Play waits for the files a run needs/, 10000);
  await page.waitForFunction(() => window.simit.laterAt !== null, { timeout: 30000 });
  const tries = site.requests.filter((p) => p === later).length;
  assert.ok(tries >= 3, `asked for again until it came (${tries} requests)`);
  const notes = await page.evaluate(() => window.simit.notes);
  assert.equal(notes.filter((n) => /incomplete/.test(n)).length, 1, 'told once: ' + JSON.stringify(notes));

  // The run starts by itself once the files are in: the shop rows are gone.
  await H.sleep(2500);
  const run = await H.screen(page);
  assert.ok(P.difference(menu, run, shop) > 12, 'a run is on');
  assert.ok(!page.lines.some((l) => /Resource not found/.test(l.text)), 'nothing went missing');
});
