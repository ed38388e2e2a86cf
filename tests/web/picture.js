// Reading the game's screen: colours by kind, the solid regions of one kind
// (found on a coarse grid), and the difference of two shots in a box.
// Pictures are pngjs images ({width, height, data: RGBA}); boxes are in the
// picture's pixels.
'use strict';

function at(img, x, y) {
  const i = (img.width * y + x) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

function hsv([r, g, b]) {
  const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
  let h = 0;
  if (d > 0) {
    if (max === r) h = ((g - b) / d) % 6;
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
  }
  return { h, s: max === 0 ? 0 : d / max, v: max / 255 };
}

// The kinds of colour the menu is made of.
const KINDS = {
  // The dark brown of the café table behind the menu.
  tableBrown: (c) => { const { h, s, v } = hsv(c); return (h < 40 || h > 345) && s > 0.25 && v > 0.08 && v < 0.32; },
  // The red of the play and sound buttons.
  buttonRed: (c) => { const { h, s, v } = hsv(c); return (h < 17 || h > 345) && s > 0.7 && v > 0.45; },
  // The baked golden brown of a bagel.
  bagelGold: (c) => { const { h, s, v } = hsv(c); return h >= 18 && h <= 42 && s > 0.45 && v > 0.5; },
  // The blue square of the other-games button's grid.
  gridBlue: (c) => { const { h, s, v } = hsv(c); return h > 205 && h < 232 && s > 0.45 && v > 0.35; },
  // The light strip of the banner advert.
  bannerLight: (c) => { const { s, v } = hsv(c); return s < 0.08 && v > 0.85; },
};

// The share of a box's pixels that are of a kind.
function share(img, kind, box = { x: 0, y: 0, w: img.width, h: img.height }, step = 2) {
  let hits = 0, all = 0;
  for (let y = box.y; y < box.y + box.h; y += step) {
    for (let x = box.x; x < box.x + box.w; x += step) {
      all++;
      if (kind(at(img, x, y))) hits++;
    }
  }
  return all ? hits / all : 0;
}

// How many different colours (to 4 bits a channel) a picture has.
function colourCount(img, step = 3) {
  const seen = new Set();
  for (let y = 0; y < img.height; y += step) {
    for (let x = 0; x < img.width; x += step) {
      const [r, g, b] = at(img, x, y);
      seen.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
  }
  return seen.size;
}

// The connected regions of a kind on a grid of `step` pixels, largest first:
// {x, y, w, h} bounding box, cx, cy centre, cells, fill (cells over the box's cells).
function regions(img, kind, step = 4) {
  const gw = Math.floor(img.width / step), gh = Math.floor(img.height / step);
  const mark = new Uint8Array(gw * gh);
  for (let gy = 0; gy < gh; gy++) {
    for (let gx = 0; gx < gw; gx++) if (kind(at(img, gx * step, gy * step))) mark[gy * gw + gx] = 1;
  }
  const found = [];
  const stack = [];
  for (let start = 0; start < mark.length; start++) {
    if (mark[start] !== 1) continue;
    let minX = gw, minY = gh, maxX = 0, maxY = 0, cells = 0, sx = 0, sy = 0;
    mark[start] = 2;
    stack.push(start);
    while (stack.length) {
      const i = stack.pop();
      const gx = i % gw, gy = (i - gx) / gw;
      cells++; sx += gx; sy += gy;
      minX = Math.min(minX, gx); maxX = Math.max(maxX, gx); minY = Math.min(minY, gy); maxY = Math.max(maxY, gy);
      for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const nx = gx + dx, ny = gy + dy;
        if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
        const j = ny * gw + nx;
        if (mark[j] === 1) { mark[j] = 2; stack.push(j); }
      }
    }
    const w = maxX - minX + 1, h = maxY - minY + 1;
    found.push({ x: minX * step, y: minY * step, w: w * step, h: h * step,
      cx: (sx / cells + 0.5) * step, cy: (sy / cells + 0.5) * step, cells, fill: cells / (w * h) });
  }
  return found.sort((a, b) => b.cells - a.cells);
}

// Mean difference (0..255) of two same-sized pictures over a box.
function difference(a, b, box = { x: 0, y: 0, w: a.width, h: a.height }, step = 2) {
  let sum = 0, n = 0;
  for (let y = box.y; y < box.y + box.h; y += step) {
    for (let x = box.x; x < box.x + box.w; x += step) {
      const p = at(a, x, y), q = at(b, x, y);
      sum += (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2])) / 3;
      n++;
    }
  }
  return n ? sum / n : 0;
}

// The share of a box's pixels that differ clearly (a glyph changed, an icon swapped).
function changed(a, b, box = { x: 0, y: 0, w: a.width, h: a.height }, step = 1) {
  let hits = 0, n = 0;
  for (let y = box.y; y < box.y + box.h; y += step) {
    for (let x = box.x; x < box.x + box.w; x += step) {
      const p = at(a, x, y), q = at(b, x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 150) hits++;
      n++;
    }
  }
  return n ? hits / n : 0;
}

// A round region: about as wide as high, filling much of its box but not all
// (a button's disc, its symbol cut out of it).
function isRound(r) {
  const aspect = r.w / r.h;
  return aspect > 0.75 && aspect < 1.33 && r.fill > 0.4 && r.fill < 0.9;
}

// The 3D play button: the largest red disc, more than an eighth of the screen's short side.
function findPlayButton(img) {
  const side = Math.min(img.width, img.height);
  return regions(img, KINDS.buttonRed).find((r) => isRound(r) && r.w > side / 8) || null;
}

// The sound switch as drawn: the red round button, between a sixteenth and an eighth
// of the short side (the coin in the total's badge is smaller), under the middle of
// `where`, the box the game reports for it in the picture's pixels (the menu has
// other round buttons of the same red).
function findSoundButton(img, where) {
  const side = Math.min(img.width, img.height);
  const cx = where.x + where.w / 2, cy = where.y + where.h / 2;
  return regions(img, KINDS.buttonRed).find((r) => isRound(r) && r.w <= side / 8 && r.w > side / 16 &&
    r.x <= cx && cx <= r.x + r.w && r.y <= cy && cy <= r.y + r.h) || null;
}

function inside(r, img, margin = 2) {
  return r.x >= margin && r.y >= margin && r.x + r.w <= img.width - margin && r.y + r.h <= img.height - margin;
}

module.exports = { at, hsv, KINDS, share, colourCount, regions, difference, changed, isRound, inside, findPlayButton, findSoundButton };
