// One tab at a time keeps the game's data folder: a second tab of the game
// says plainly that the game is open in another tab, reads and writes nothing
// while the first is open, and starts on the first one's progress once it has
// closed; or, asked to play here instead, has the first tab stop, store its
// progress and say so, and starts on that. The first tab can take it back.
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
  await H.sleep(6000);  // longer than a note stays
  const waiting = await second.evaluate(() => ({
    started: window.simit.firstFrameAt !== null,
    cover: document.getElementById('elsewhere').hidden ? null : document.getElementById('elsewhere').innerText,
    data: (() => { try { return window.Module.FS.readdir('/data'); } catch (e) { return null; } })(),
  }));
  assert.equal(waiting.started, false, 'the second tab does not start while the first is open');
  assert.match(waiting.cover || '', /open in another tab[\s\S]*Play here instead/, 'and says why, still');
  assert.ok(!waiting.data || !waiting.data.includes('GameProgress.dat'), 'it has neither read nor written the save');

  await first.close();
  await H.waitForStart(second);
  const read = await H.readGameFile(second, SAVE);
  assert.ok(read, 'the second tab has the save');
  H.dumpSave(read);  // a valid save
  await context.close();
});

// The visible text of the page's cover for another tab, or null while it is hidden.
const cover = (page) => page.evaluate(() => {
  const c = document.getElementById('elsewhere');
  return c.hidden ? null : c.innerText;
});

test('playing here instead: the first tab stores its progress, stops and says so; it can take the game back', async () => {
  const context = await live.browser.createBrowserContext();
  // The bot plays on and on in the first tab, saving at every run's end.
  const first = await H.openGame(context, `${live.site.url}?bot=1&runs=50&seed=7&${H.SHORT_RUNS}`,
    { viewport: H.PHONE_LIGHT });
  await H.waitForLine(first, /^run 1 score \d+/, 180000);

  const second = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT, wait: false });
  await second.waitForFunction(() => window.simit && window.simit.otherTab === 'waiting', { timeout: 60000 });
  await second.click('#elsewhere-button');
  await H.waitForLine(first, /moved to another tab; this one has stopped/, 20000);
  const stopped = H.dumpSave(await H.readGameFile(first, SAVE));
  const runsAtStop = first.lines.filter((l) => /^run \d+ score/.test(l.text)).length;
  assert.match((await cover(first)) || '', /now played in another tab[\s\S]*Play here/, 'the first tab says so');

  await H.waitForStart(second, 30000);
  assert.equal(await cover(second), null, 'the cover has gone');
  const read = H.dumpSave(await H.readGameFile(second, SAVE));
  assert.ok(stopped.scoreTotal > 0);
  assert.equal(read.scoreTotal, stopped.scoreTotal, 'the second tab plays on from where the first one stopped');

  await H.sleep(8000);  // a run or two of the bot, had it gone on
  assert.equal(first.lines.filter((l) => /^run \d+ score/.test(l.text)).length, runsAtStop, 'the first tab plays no more');
  assert.deepEqual(H.dumpSave(await H.readGameFile(first, SAVE)), stopped, 'and writes nothing more');

  // Back to the first tab: it reloads and takes the game at once; the second says so in turn.
  await Promise.all([first.waitForNavigation({ waitUntil: 'load' }), first.click('#elsewhere-button')]);
  await H.waitForStart(first, 60000);
  await second.waitForFunction(() => window.simit.otherTab === 'moved', { timeout: 20000 });
  assert.match((await cover(second)) || '', /now played in another tab/);
  await context.close();
});
