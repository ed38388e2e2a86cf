// Settings in the browser: the served settings file points the game at the
// development catalogue server, whose games fill the other-games panel; the
// page's address may set only harmless keys, and a malformed one is skipped
// with a warning while the rest applies.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

let catalogue, browser;

before(async () => {
  catalogue = await H.startCatalogueServer();
  browser = await H.launchBrowser();
});
after(async () => {
  await browser.close();
  catalogue.close();
});

// A site whose settings file names `settings` (key = value lines).
function siteWith(settings) {
  return H.startStaticServer(H.WEB_DIR, {
    ['/' + H.SETTINGS_FILE]: { body: settings, type: 'text/plain; charset=utf-8' },
  });
}

// The other-games button: the grid of coloured squares under the reward button,
// shown once the catalogue is in. Its blue square is the one no other menu item has.
function findGamesButton(img) {
  const left = P.regions(img, P.KINDS.gridBlue).filter((r) => r.cx < img.width * 0.35 &&
    r.cy > img.height * 0.15 && r.cy < img.height * 0.6 && r.w > img.width / 60);
  return left[0] || null;
}

test('the served settings file brings the catalogue, and the other-games panel fills from it', async (t) => {
  const site = await siteWith(`catalogue.base_url = ${catalogue.url}\n`);
  const context = await browser.createBrowserContext();
  t.after(() => Promise.all([context.close(), site.close()]));
  const page = await H.openGame(context, site.url);
  let button = null, menu = null;
  for (let i = 0; i < 30 && !button; i++) {
    await H.sleep(1000);
    menu = await H.screen(page);
    button = findGamesButton(menu);
  }
  assert.ok(catalogue.requests.includes('/rawdata'), 'the game asked the catalogue server: ' + catalogue.requests);
  assert.ok(button, 'the other-games button came up once the catalogue was in');
  const cached = await H.readGameFile(page, '/data/pexagames/games.json');
  assert.ok(cached, 'the catalogue is cached in the browser');
  assert.match(String(cached), /Tea House|cay-ocagi/, 'with the games the server sent');

  const dpr = H.PHONE.deviceScaleFactor;
  await H.touch(page, button.cx / dpr, button.cy / dpr);
  for (let i = 0; i < 20 && !catalogue.requests.some((r) => r.startsWith('/image')); i++) await H.sleep(500);
  await H.sleep(2000);  // the pictures arrive and the panel has slid in
  const panel = await H.screen(page);
  assert.ok(P.difference(menu, panel) > 25, 'the panel covers the menu');
  assert.ok(catalogue.requests.some((r) => r.startsWith('/image?_id=')), 'the cards asked for their pictures');
  const pictures = await page.evaluate(() => {
    try { return window.Module.FS.readdir('/data/pexagames/images').filter((n) => n.endsWith('.png')); } catch (e) { return []; }
  });
  assert.ok(pictures.length > 0, 'the pictures are cached in the browser');
});

test('a link may not point the game at another catalogue, and a malformed setting is skipped', async (t) => {
  const site = await siteWith('# no catalogue for this site\n');
  const context = await browser.createBrowserContext();
  t.after(() => Promise.all([context.close(), site.close()]));
  const before = catalogue.requests.length;
  const elsewhere = encodeURIComponent(`catalogue.base_url=${catalogue.url}`);
  // The last setting is one a link may set: no simulated video ever loads.
  const page = await H.openGame(context, `${site.url}?set=${elsewhere}&set=no-equals-sign&set=ads.simulated.fill=0`,
    { viewport: H.PHONE_LIGHT });
  await H.sleep(6000);  // past the simulated networks' load delay
  const said = page.lines.map((l) => l.type + ': ' + l.text).join('\n');
  const warnings = page.lines.filter((l) => /warn|error/.test(l.type) && !/\[info\]/.test(l.text));
  assert.ok(warnings.some((l) => /catalogue\.base_url/.test(l.text)), 'the refused key is named in a warning:\n' + said);
  assert.ok(warnings.some((l) => /no-equals-sign/.test(l.text)), 'the malformed setting is named in a warning:\n' + said);
  // The rest applies.
  assert.ok(page.lines.some((l) => /HandleRewardedAdFailedToLoad/.test(l.text)), 'the allowed setting applied:\n' + said);
  assert.ok(!page.lines.some((l) => /HandleRewardedAdLoaded event/.test(l.text)), 'no video loaded');
  assert.equal(catalogue.requests.length, before, 'the game never asked the linked catalogue');
});
