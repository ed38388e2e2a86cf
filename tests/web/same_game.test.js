// The same seed plays the same game on every build: the seeded bot, headless
// on the desktop build and headless in the web build in Chromium, prints the
// same run lines with the same checksum of each run's event trace (every
// swing, tap, catch, landing and loss at the same frame, through the same
// points to the last bit), and the tables of fixed days have the same seeds
// and play the same on both.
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

// The desktop build's lines for these bot options.
function desktopLines(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'simit-same-'));
  try {
    const out = execFileSync(GAME, ['--headless', '--bot', '--bot-trace', '--data-dir', data, ...args],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 120000 });
    return out.split('\n').filter((l) => /^(run|runs|table) /.test(l));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The web build's lines for the same options, from the page's console.
async function webLines(query, runs) {
  const page = await H.openGame(live.browser, `${live.site.url}?bot=1&headless=1&bot-trace=1&mute=1&${query}`,
    { viewport: H.PHONE_LIGHT });
  await H.waitForLine(page, new RegExp(`^runs ${runs} best \\d+ mean [\\d.]+$`), 240000);
  const lines = page.lines.map((l) => l.text).filter((l) => /^(run|runs|table) /.test(l));
  await page.close();
  return lines;
}

test('the seeded bot with its reaction error plays the same runs, event for event, on the desktop and in the browser',
  { skip: !GAME && 'SIMIT_GAME names no desktop build' }, async () => {
    const desktop = desktopLines(['--runs', '20', '--seed', '7', '--bot-reaction', '2']);
    assert.equal(desktop.length, 21, desktop.join('\n'));
    assert.ok(desktop.slice(0, 20).every((l, i) => new RegExp(`^run ${i + 1} score \\d+ trace [0-9a-f]{16}$`).test(l)),
      desktop.join('\n'));
    const web = await webLines('runs=20&seed=7&bot-reaction=2', 20);
    assert.deepEqual(web, desktop);
    // A run ends where a miss or the fork comes: different runs, different traces.
    assert.ok(new Set(desktop.slice(0, 20).map((l) => l.split(' trace ')[1])).size >= 19);
  });

test('the tables of fixed days have the same seeds and play the same on both builds',
  { skip: !GAME && 'SIMIT_GAME names no desktop build' }, async () => {
    for (const day of ['2027-01-05', '2038-01-19', '1969-12-31']) {
      const desktop = desktopLines(['--runs', '2', '--seed', '3', '--bot-table', day]);
      assert.match(desktop[0], new RegExp(`^table ${day} seed [0-9a-f]{16}$`));
      const web = await webLines(`runs=2&seed=3&table=${day}`, 2);
      assert.deepEqual(web, desktop, day);
    }
    // The seed the desktop's own tests pin for 2027-01-05.
    assert.equal(desktopLines(['--runs', '1', '--bot-table', '2027-01-05'])[0], 'table 2027-01-05 seed ba7aa440acd19d99');
  });
