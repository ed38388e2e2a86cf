// One tab at a time keeps the game's data folder: a second tab of the game
// says so, reads and writes nothing while the first is open, and starts on
// the first one's progress once it has closed.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');

const SAVE = '/data/GameProgress.dat';
const live = H.gameSite();

test('a second tab waits for the first and then starts on its progress', async () => {
  const context = await live.browser.createBrowserContext();
  const first = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  for (let i = 0; i < 50 && !(await H.statGameFile(first, SAVE)); i++) await H.sleep(200);
  const saved = await H.readGameFile(first, SAVE);
  assert.ok(saved, 'the first tab wrote its save');
  await H.sleep(1500);  // its copy reaches the browser's storage

  const second = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT, wait: false });
  await H.waitForLine(second, /open in another tab/, 60000);
  await H.sleep(2000);
  const waiting = await second.evaluate(() => ({
    started: window.simit.firstFrameAt !== null,
    notes: window.simit.notes,
    data: (() => { try { return window.Module.FS.readdir('/data'); } catch (e) { return null; } })(),
  }));
  assert.equal(waiting.started, false, 'the second tab does not start while the first is open');
  assert.ok(waiting.notes.some((n) => /another tab/.test(n)), 'and says why: ' + JSON.stringify(waiting.notes));
  assert.ok(!waiting.data || !waiting.data.includes('GameProgress.dat'), 'it has neither read nor written the save');

  await first.close();
  await H.waitForStart(second);
  const read = await H.readGameFile(second, SAVE);
  assert.ok(read, 'the second tab has the save');
  H.dumpSave(read);  // a valid save
  await context.close();
});
