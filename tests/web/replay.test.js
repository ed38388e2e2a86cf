// Replays and feel in the browser: a link with a replay code offers the run
// (one recorded by the desktop build plays here too), a damaged code in a link
// is refused with the reason and the game goes on, and a catch and a loss
// pulse the phone's vibrator where the browser has navigator.vibrate.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const H = require('./harness');

const GAME = process.env.SIMIT_GAME;
const live = H.gameSite();

// A run of the day's table that the desktop build plays and keeps as its best run.
function desktopReplayCode() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'simit-replay-'));
  try {
    execFileSync(GAME, ['--headless', '--bot', '--runs', '1', '--seed', '5', '--bot-table', '2027-01-05', '--data-dir', data],
      { stdio: 'ignore', timeout: 60000 });
    return fs.readFileSync(path.join(data, 'BestRun.replay'), 'utf8').trim();
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

test('a link with a replay code offers the run; a damaged one is refused and the menu goes on',
  { skip: !GAME && 'SIMIT_GAME names no desktop build' }, async () => {
    const code = desktopReplayCode();
    assert.match(code, /^SIMIT-1-[A-Za-z0-9_-]+$/);
    const page = await H.openGame(live.browser, `${live.site.url}?mute=1&replay=${code}`, { viewport: H.PHONE_LIGHT });
    const offered = await H.waitForLine(page, /^(\[info\] )?A replay is offered: /, 30000);
    assert.match(offered, /the table of 2027-01-05, \d+ points$/);
    await page.close();

    const damaged = code.slice(0, 12) + (code[12] === 'A' ? 'B' : 'A') + code.slice(13);
    const refused = await H.openGame(live.browser, `${live.site.url}?mute=1&replay=${damaged}`, { viewport: H.PHONE_LIGHT });
    const line = await H.waitForLine(refused, /A replay code was refused: /, 30000);
    assert.match(line, /a damaged replay code/);
    await H.menuShot(refused);  // the menu is drawn as ever
    await refused.close();
  });

test('a catch pulses the vibrator briefly and a loss longer', async () => {
  const page = await H.openGame(live.browser, `${live.site.url}?bot=1&runs=1&seed=7&${H.SHORT_RUNS}`, {
    viewport: H.PHONE_LIGHT,
    before: (p) => p.evaluateOnNewDocument(() => {
      window.simitPulses = [];
      navigator.vibrate = (ms) => { window.simitPulses.push(ms); return true; };
    }),
  });
  await H.waitForLine(page, /^runs 1 best \d+ mean [\d.]+$/, 120000);
  const score = Number(/^run 1 score (\d+)/.exec(await H.waitForLine(page, /^run 1 score \d+/))[1]);
  const pulses = await page.evaluate(() => window.simitPulses);
  assert.equal(pulses.filter((ms) => ms === 35).length, score, `a short pulse a catch: ${pulses}`);
  assert.equal(pulses[pulses.length - 1], 260, `a long one for the loss: ${pulses}`);
  await page.close();
});
