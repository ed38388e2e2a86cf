// The menu on screens of several shapes: held upright, turned on its side and
// a small phone. Whatever the shape, the play button and the sound switch are
// whole, clear of each other and of the banner, and the banner runs along the
// bottom. (A translucent shop tile over the play button breaks its red disc,
// so an overlap shows as a missing button.)
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const H = require('./harness');
const P = require('./picture');

const live = H.gameSite();

const SHAPES = [
  ['a phone held upright', H.PHONE],
  ['the same phone turned on its side', H.PHONE_TURNED],
  ['a small phone', { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];

const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

for (const [name, viewport] of SHAPES) {
  test(`the menu lays out on ${name} (${viewport.width}x${viewport.height})`, async () => {
    const page = await H.openGame(live.browser, live.site.url, { viewport });
    const img = await H.menuShot(page);
    const soundBox = await H.controlBox(page, 'buttonSound');
    await page.close();
    assert.equal(img.width, viewport.width * viewport.deviceScaleFactor);
    assert.equal(img.height, viewport.height * viewport.deviceScaleFactor);

    const bannerBand = { x: 0, y: Math.round(img.height * 0.95), w: img.width, h: Math.round(img.height * 0.05) };
    assert.ok(P.share(img, P.KINDS.bannerLight, bannerBand) > 0.3, 'the banner along the bottom edge');
    const banner = P.regions(img, P.KINDS.bannerLight).find((r) => r.y + r.h >= img.height - 8 && r.w > img.width * 0.5);
    assert.ok(banner, 'the banner is one strip across the bottom');

    const play = P.findPlayButton(img);
    assert.ok(play, 'the play button is a whole red disc, nothing over it');
    assert.ok(P.inside(play, img, 4), 'the play button is not cut off: ' + JSON.stringify(play));
    assert.ok(play.y + play.h <= banner.y, 'the play button clears the banner');

    const sound = soundBox && P.findSoundButton(img, soundBox);
    assert.ok(sound, 'the sound switch is a whole red disc');
    assert.ok(P.inside(sound, img, 4), 'the sound switch is not cut off');
    assert.ok(!overlap(play, sound), 'the play button and the sound switch apart');

    const bagel = P.regions(img, P.KINDS.bagelGold)[0];
    assert.ok(bagel && P.inside(bagel, img, 2), 'the menu bagel is on screen whole');
  });
}
