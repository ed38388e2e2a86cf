// Storage that never answers: IndexedDB's open is held (as a stalled browser
// profile holds it), so the stored copy of the data folder cannot be read.
// The game starts anyway after a few seconds, on a folder kept in memory, and
// says once that progress will not be kept. When the held open is let go
// later, the stored progress is not mixed into the running game: the page
// says a reload plays on from it, and a reload finds it whole.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');

const SAVE = '/data/GameProgress.dat';
const live = H.gameSite();

// Every indexedDB.open of the page waits until window.simitLetStorageAnswer() is called.
function storageNeverAnswers() {
  const open = IDBFactory.prototype.open;
  const held = [];
  window.simitLetStorageAnswer = () => {
    for (const { factory, args, request } of held.splice(0)) {
      const real = open.apply(factory, args);
      real.onupgradeneeded = (e) => request.onupgradeneeded && request.onupgradeneeded(e);
      real.onsuccess = (e) => { request.result = real.result; if (request.onsuccess) request.onsuccess(e); };
      real.onerror = (e) => { request.error = real.error; if (request.onerror) request.onerror(e); };
    }
  };
  IDBFactory.prototype.open = function (...args) {
    const request = {};
    held.push({ factory: this, args, request });
    return request;
  };
}

test('an IndexedDB that never answers: the game starts in memory and says so', async () => {
  const context = await live.browser.createBrowserContext();
  // A first visit stores a record with a total in it.
  const first = await H.openGame(context, `${live.site.url}?bot=1&runs=1&seed=7&${H.SHORT_RUNS}`,
    { viewport: H.PHONE_LIGHT });
  await H.waitForLine(first, /^runs 1 best \d+/, 180000);
  await H.sleep(2000);  // its copy reaches the browser's storage
  const stored = H.dumpSave(await H.readGameFile(first, SAVE));
  assert.ok(stored.scoreTotal > 0, 'the first visit scored');
  await first.close();

  const asked = Date.now();
  const stalled = await H.openGame(context, live.site.url,
    { viewport: H.PHONE_LIGHT, before: (p) => p.evaluateOnNewDocument(storageNeverAnswers), wait: false });
  await H.waitForStart(stalled, 30000);
  const took = Date.now() - asked;
  await H.waitForLine(stalled, /storage did not answer within 4000 ms; progress is kept in memory only/);
  const notes = await stalled.evaluate(() => window.simit.notes);
  assert.equal(notes.filter((n) => /Progress will not be kept/.test(n)).length, 1, 'said once: ' + JSON.stringify(notes));
  assert.ok(took < 20000, `the menu came ${took} ms after asking`);
  const fresh = H.dumpSave(await H.readGameFile(stalled, SAVE));
  assert.equal(fresh.scoreTotal, 0, 'the game plays on a fresh record in memory');

  // The storage answers after all: nothing of it comes into the running game.
  await stalled.evaluate(() => window.simitLetStorageAnswer());
  await H.waitForLine(stalled, /storage answered late; the game goes on in memory/, 20000);
  await H.sleep(1000);
  assert.deepEqual(H.dumpSave(await H.readGameFile(stalled, SAVE)), fresh, 'the record in play is untouched');
  const later = await stalled.evaluate(() => window.simit.notes);
  assert.ok(later.some((n) => /reload to play on from it/.test(n)), 'the page says what a reload does: ' + JSON.stringify(later));
  await stalled.close();

  // Nothing was written over the stored record: a reload plays on from it.
  const back = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  const kept = H.dumpSave(await H.readGameFile(back, SAVE));
  assert.deepEqual([kept.scoreTotal, kept.scoreBest], [stored.scoreTotal, stored.scoreBest], 'the stored record');
  await context.close();
});
