// A full storage quota: the browser aborts the transaction that would store
// the data folder (as it does with QuotaExceededError; headless Chromium's
// quota cannot be lowered, so the abort is made by hand here). The refused
// save is logged, play goes on, and a later visit reads the save stored
// before it, whole.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');

const SAVE = '/data/GameProgress.dat';
const live = H.gameSite();

// Every IndexedDB write transaction of the page is aborted once it has been asked to store something.
function storageIsFull() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    const tx = this.transaction;
    if (!tx.simitAborted) {
      tx.simitAborted = true;
      queueMicrotask(() => { try { tx.abort(); } catch (e) { /* already over */ } });
    }
    return request;
  };
}

test('a save the full storage refuses is logged and the stored one stays readable', async () => {
  const context = await live.browser.createBrowserContext();
  const first = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  for (let i = 0; i < 50 && !(await H.statGameFile(first, SAVE)); i++) await H.sleep(200);
  await H.sleep(2000);  // the fresh record reaches the browser's storage
  const stored = H.dumpSave(await H.readGameFile(first, SAVE));
  await first.close();

  const full = await H.openGame(context, `${live.site.url}?bot=1&runs=1&seed=7&${H.SHORT_RUNS}`,
    { viewport: H.PHONE_LIGHT, before: (p) => p.evaluateOnNewDocument(storageIsFull) });
  await H.waitForLine(full, /^runs 1 best \d+/, 180000);
  const played = H.dumpSave(await H.readGameFile(full, SAVE));
  assert.notDeepEqual(played, stored, 'the run changed the record in the page');
  await H.waitForLine(full, /data folder could not be stored in the browser/, 30000);
  await full.close();

  const later = await H.openGame(context, live.site.url, { viewport: H.PHONE_LIGHT });
  const back = await H.readGameFile(later, SAVE);
  assert.ok(back, 'a save is read back');
  assert.deepEqual(H.dumpSave(back), stored, 'the save stored before the storage was full, whole');
  await context.close();
});
