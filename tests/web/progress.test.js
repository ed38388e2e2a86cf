// What the browser keeps: the progress survives a reload and a tab closed
// right after a run, and the sound switch survives a reload. And the sound,
// which a browser keeps locked until a gesture, starts at the first one.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

const SAVE = '/data/GameProgress.dat';
const live = H.gameSite();

async function savedRecord(page) {
  const bytes = await H.readGameFile(page, SAVE);
  assert.ok(bytes, 'the page has a save file');
  return H.dumpSave(bytes);  // throws unless the tool reads it as a valid save
}

// The top of the menu, where the best score and the total are written.
function scoreLabels(img) {
  return { x: 0, y: 0, w: img.width, h: Math.round(img.height * 0.16) };
}

// One bot run that ends by a miss once it has `points` (or earlier, by a miss of its own).
async function botRun(context, seed, points) {
  const page = await H.openGame(context, `${live.site.url}?bot=1&runs=1&seed=${seed}&bot-miss-after=${points}&bot-decline-continue=1`,
    { viewport: H.PHONE_LIGHT });
  const line = await H.waitForLine(page, /^runs 1 best \d+/, 180000);
  const score = Number(/^run 1 score (\d+)$/.exec(page.lines.find((l) => /^run 1 score/.test(l.text)).text)[1]);
  return { page, score, line };
}

test('the progress survives a reload and a tab closed right after a run', async () => {
  // A fresh player's menu, to compare the score labels with.
  const fresh = await live.browser.createBrowserContext();
  const freshPage = await H.openGame(fresh, live.site.url, { viewport: H.PHONE_LIGHT });
  const freshMenu = await H.menuShot(freshPage);
  await fresh.close();

  const context = await live.browser.createBrowserContext();
  const first = await botRun(context, 7, 2);
  assert.ok(first.score > 0, 'the bot scored, so the best changes: ' + first.line);
  // Reloaded at once: the menu reads the stored record back.
  await first.page.goto(live.site.url, { waitUntil: 'load' });
  await H.waitForStart(first.page);
  // (A start clears the last score, on every platform; the best and the total stay.)
  let record = await savedRecord(first.page);
  assert.equal(record.scoreBest, first.score);
  assert.equal(record.scoreTotal, first.score);
  const menu = await H.menuShot(first.page);
  const relabelled = P.changed(freshMenu, menu, scoreLabels(menu));
  assert.ok(relabelled > 0.003, `the menu shows the new best, not the fresh 0 (${(100 * relabelled).toFixed(2)}% changed)`);
  await first.page.close();

  // Another run, and the tab closed the moment it is over.
  const second = await botRun(context, 8, 5);
  await second.page.close();
  assert.ok(second.score > 0, 'the second run scored, so the total changes: ' + second.line);
  const again = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  record = await savedRecord(again);
  assert.equal(record.scoreTotal, first.score + second.score, 'the run before the tab closed is kept');
  assert.equal(record.scoreBest, Math.max(first.score, second.score));
  await context.close();
});

test('the sound switch survives a reload', async () => {
  const context = await live.browser.createBrowserContext();
  const page = await H.openGame(context, live.site.url);
  const on = await H.menuShot(page);
  const button = P.findSoundButton(on, await H.controlBox(page, 'buttonSound'));
  assert.ok(button, 'the sound switch is on the menu');
  const box = { x: button.x, y: button.y, w: button.w, h: button.h };
  const dpr = H.PHONE.deviceScaleFactor;
  await H.touch(page, button.cx / dpr, button.cy / dpr);
  await H.sleep(1000);
  const off = await H.screen(page);
  const flipped = P.difference(on, off, box);
  assert.ok(flipped > 8, `the switch shows it is off (difference ${flipped.toFixed(1)})`);

  await page.reload({ waitUntil: 'load' });
  await H.waitForStart(page);
  const reloaded = await H.menuShot(page);
  const toOff = P.difference(off, reloaded, box), toOn = P.difference(on, reloaded, box);
  assert.ok(toOff < toOn / 2, `after the reload the switch is still off (off ${toOff.toFixed(1)}, on ${toOn.toFixed(1)})`);
  await context.close();
});

test('the sound starts at the first gesture, the music with it', async () => {
  const context = await live.browser.createBrowserContext();
  const page = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  await H.menuShot(page);
  assert.equal(await page.evaluate(() => Module.simitAudio.ctx), null, 'no audio context is made before a gesture');
  await page.keyboard.press('Shift');  // a key the game does nothing with
  await page.waitForFunction(() => {
    const a = Module.simitAudio;
    return a.ctx && a.ctx.state === 'running' && Object.values(a.voices).some((v) => v.node && v.node.loop);
  }, { timeout: 10000, polling: 100 });
  await context.close();
});
