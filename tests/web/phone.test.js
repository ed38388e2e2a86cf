// The page on a notched phone, upright and turned on its side, with the
// notch's safe-area insets applied as the phone's browser reports them (CDP's
// env(safe-area-inset-*) override): the game reads them, and every control's
// box (the game's own report, Module.simitScreen) lies clear of them, is a
// thumb's size (44 CSS pixels on its short side) and every text at least 11
// CSS pixels, in the menu and on a rewarded video's card; turning the phone
// while the game runs moves everything with the insets.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');

const live = H.gameSite();

// A notched phone's insets, CSS pixels: the notch and the home indicator upright; turned
// on its side, the notch on the left and the indicator along the bottom.
const UPRIGHT = { viewport: H.PHONE, insets: { top: 47, bottom: 34 } };
const TURNED = { viewport: H.PHONE_TURNED, insets: { left: 47, bottom: 21 } };

async function applyInsets(page, insets) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
}

// The game's report once it has drawn a frame with these insets and this size.
async function screenWith(page, viewport, insets) {
  const want = { left: insets.left || 0, top: insets.top || 0, right: insets.right || 0, bottom: insets.bottom || 0 };
  await page.waitForFunction((w, width) => {
    const r = window.Module.simitScreen && window.Module.simitScreen();
    if (!r || innerWidth !== width) return false;
    return ['left', 'top', 'right', 'bottom'].every((k) => Math.abs(r.safe[k] - w[k]) < 0.5);
  }, { timeout: 20000, polling: 200 }, want, viewport.width);
  await H.sleep(600);  // the menu's slide above the banner, a turn's rearrangement
  return page.evaluate(() => window.Module.simitScreen());
}

function expectPlayable(report, viewport, insets, where) {
  const clear = {
    left: insets.left || 0, top: insets.top || 0,
    right: viewport.width - (insets.right || 0), bottom: viewport.height - (insets.bottom || 0),
  };
  for (const c of report.controls) {
    const what = `${where}: ${c.name} at ${JSON.stringify(c)}`;
    assert.ok(c.x >= clear.left - 0.5 && c.y >= clear.top - 0.5 && c.x + c.w <= clear.right + 0.5 &&
      c.y + c.h <= clear.bottom + 0.5, what + ' is under the insets ' + JSON.stringify(insets));
    assert.ok(Math.min(c.w, c.h) >= 44 - 0.05, what + ' is smaller than a thumb');
  }
  for (const t of report.texts) {
    assert.ok(t.size >= 11 - 0.05, `${where}: "${t.text}" is ${t.size} CSS pixels`);
  }
}

const centre = (c) => ({ x: c.x + c.w / 2, y: c.y + c.h / 2 });

for (const [name, start, turned] of [['upright', UPRIGHT, TURNED], ['turned on its side', TURNED, UPRIGHT]]) {
  test(`a notched phone ${name}: every control clear of the notch and a thumb's size, then turned`, async () => {
    const page = await H.openGame(live.browser, `${live.site.url}?set=ads.simulated.force=fill`, {
      viewport: start.viewport, before: (p) => applyInsets(p, start.insets),
    });
    let report = await screenWith(page, start.viewport, start.insets);
    // Sound, rate, share and the eight shop tiles at least; the reward once a video is ready.
    assert.ok(report.controls.length >= 11, 'the menu\'s controls: ' + JSON.stringify(report.controls.map((c) => c.name)));
    expectPlayable(report, start.viewport, start.insets, 'menu');

    await page.waitForFunction(() => window.Module.simitScreen().controls.some((c) => c.name === 'panelReward'),
      { timeout: 30000, polling: 200 });
    report = await screenWith(page, start.viewport, start.insets);
    expectPlayable(report, start.viewport, start.insets, 'menu with the reward');
    const reward = report.controls.find((c) => c.name === 'panelReward');
    await H.touch(page, centre(reward).x, centre(reward).y);
    await page.waitForFunction(() => window.Module.simitScreen().controls.some((c) => c.name === 'close'),
      { timeout: 20000, polling: 200 });
    report = await page.evaluate(() => window.Module.simitScreen());
    expectPlayable(report, start.viewport, start.insets, 'a rewarded video');
    const close = report.controls.find((c) => c.name === 'close');
    await H.touch(page, centre(close).x, centre(close).y);

    // Turned while it runs: the size and the insets change together, and the game follows.
    await page.setViewport(turned.viewport);
    await applyInsets(page, turned.insets);
    report = await screenWith(page, turned.viewport, turned.insets);
    assert.ok(report.controls.length >= 11, 'the menu\'s controls after turning');
    expectPlayable(report, turned.viewport, turned.insets, 'menu after turning');
    assert.deepEqual(page.lines.filter((l) => l.type === 'pageerror'), []);
    await page.close();
  });
}
