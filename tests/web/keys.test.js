// Keys in the browser mean what they mean on the desktop: Escape while the
// continue offer's video plays is not for the offer (the video goes on, and
// so does the run), and Enter in the menu of a wide page starts a run.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

const live = H.gameSite();

// The simulated ad's full-screen card: a near-black blue.
const adCard = (c) => {
  const [r, g, b] = c;
  return b > r + 3 && b > g + 3 && b < 40 && r < 30;
};

test('Escape during the continue video: the video goes on and the run continues', async () => {
  // The bot misses once the run reaches 3, accepts the offer and watches the video to its end;
  // a continued run scores the missed treat and ends at 4, a declined one at 3.
  const url = `${live.site.url}?bot=1&runs=1&seed=7&bot-miss-after=3&set=ads.simulated.force=fill`;
  const page = await H.openGame(live.browser, url, { viewport: H.PHONE_LIGHT });
  let shot = null;
  const start = Date.now();
  while (Date.now() - start < 120000) {
    shot = await H.screen(page);
    if (P.share(shot, adCard) > 0.6) break;
    if (page.lines.some((l) => /^run 1 score/.test(l.text))) break;
    await H.sleep(200);
  }
  assert.ok(P.share(shot, adCard) > 0.6, 'the continue video never came up:\n' +
    page.lines.slice(-20).map((l) => l.text).join('\n'));
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Escape');
    await H.sleep(250);
  }
  assert.ok(P.share(await H.screen(page), adCard) > 0.6, 'Escape took the video away');
  const line = await H.waitForLine(page, /^run 1 score \d+$/, 120000);
  assert.equal(line, 'run 1 score 4', 'the run went on after the video (a declined offer ends it at 3)');
  await page.close();
});

test('Enter in the menu of a wide page starts a run', async () => {
  const wide = { width: 1280, height: 720, deviceScaleFactor: 1 };
  const page = await H.openGame(live.browser, live.site.url, { viewport: wide });
  const menu = await H.menuShot(page);
  await page.keyboard.press('Enter');
  await H.sleep(2500);  // fade to black, the run is set up, fade back
  const run = await H.screen(page);
  const shop = { x: Math.round(menu.width * 0.6), y: Math.round(menu.height * 0.4), w: Math.round(menu.width * 0.3),
    h: Math.round(menu.height * 0.3) };
  assert.ok(P.difference(menu, run, shop) > 12, 'the shop is still there: Enter started no run');
  await page.close();
});
