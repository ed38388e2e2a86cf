// The game in a phone-sized browser: the menu is drawn, a touch on the 3D play
// button starts a run, taps play it, and the bot plays whole runs in the page.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

const SAVE = '/data/GameProgress.dat';
const live = H.gameSite();

test('the menu is drawn in the menu colours, then a touch on the play button starts a run that taps play', async () => {
  const page = await H.openGame(live.browser, live.site.url);
  const menu = await H.menuShot(page);
  const dpr = H.PHONE.deviceScaleFactor;
  const bottom = { x: 0, y: Math.round(menu.height * 0.9), w: menu.width, h: Math.round(menu.height * 0.1) };
  assert.equal(menu.width, H.PHONE.width * dpr, 'drawn at the device pixel ratio');
  assert.ok(P.colourCount(menu) > 150, 'a menu, not a blank screen');
  // The café table behind everything, the red 3D play button, a golden bagel.
  assert.ok(P.share(menu, P.KINDS.tableBrown) > 0.3, 'the table brown fills the background');
  const play = P.findPlayButton(menu);
  assert.ok(play, 'the red play button is on the menu');
  assert.ok(play.cy > menu.height * 0.3 && play.cy < menu.height * 0.8, 'the play button in the middle band');
  assert.ok(P.share(menu, P.KINDS.bagelGold) > 0.02, 'the bagels are drawn');
  // The banner advert along the bottom edge.
  assert.ok(P.share(menu, P.KINDS.bannerLight, bottom) > 0.3, 'the banner along the bottom');

  const before = await H.statGameFile(page, SAVE);
  assert.ok(before, 'the progress store saved a fresh record at start');
  await H.touch(page, play.cx / dpr, play.cy / dpr);
  await H.sleep(2500);  // fade to black, the run is set up, fade back
  const run = await H.screen(page);
  const shopRows = { x: 0, y: Math.round(menu.height * 0.7), w: menu.width, h: Math.round(menu.height * 0.2) };
  assert.ok(P.difference(menu, run, shopRows) > 12, 'the menu and its shop rows are gone: a run is on');
  // The first swing of a run waits for the player: without a tap the run goes on.
  await H.sleep(2000);
  assert.deepEqual(await H.statGameFile(page, SAVE), before, 'no run ended without a tap');
  // Taps leap; a missed leap ends the run, and its scores are saved.
  const ended = await H.tapUntilSaved(page, H.PHONE, before);
  assert.ok(ended, 'the taps played the run to its end and the run was saved');
  const record = H.dumpSave(await H.readGameFile(page, SAVE));
  assert.ok(record.scoreLast >= 0 && record.scoreBest >= record.scoreLast, JSON.stringify(record));
  await page.close();
});

test('the bot plays three runs in the page and prints its lines', async () => {
  const page = await H.openGame(live.browser, `${live.site.url}?bot=1&runs=3&seed=7&${H.SHORT_RUNS}`, { viewport: H.PHONE_LIGHT });
  const summary = await H.waitForLine(page, /^runs 3 best \d+ mean [\d.]+$/, 120000);
  const scores = page.lines.map((l) => /^run (\d+) score (\d+)$/.exec(l.text)).filter(Boolean);
  assert.deepEqual(scores.map((m) => Number(m[1])), [1, 2, 3], 'one line for every run, in order');
  const values = scores.map((m) => Number(m[2]));
  const [, best, mean] = /^runs 3 best (\d+) mean ([\d.]+)$/.exec(summary);
  assert.equal(Number(best), Math.max(...values));
  assert.ok(Math.abs(Number(mean) - values.reduce((a, b) => a + b, 0) / 3) < 0.06, summary);
  await page.close();
});
