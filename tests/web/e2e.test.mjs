// The browser build end to end, in Debian's headless Chromium: programs on
// the page, typed on the page's keyboard, must show what the same program
// shows headless after the same keys, pixel for pixel.
//
//   scripts/web --build-only && (cd tests/web && npm ci && npm test)
//
// HGL_WEB_BUILD is the browser build (default build-web), with the host
// build in its host/ folder; CHROMIUM the browser (default: chromium on PATH).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { launchChromium } from './chromium.mjs';
import { serve } from '../../web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = resolve(process.env.HGL_WEB_BUILD || join(ROOT, 'build-web'));
const HOST = join(WEB, 'host');
const HOST_PROGRAMS = {
  hgshow: join(HOST, 'bin/hgshow'),
  hgshow2: join(HOST, 'bin/hgshow2'),
  hello: join(HOST, 'bin/hello'),
  keyecho: join(HOST, 'tests/web/keyecho'),
};
const WORK = mkdtempSync(join(tmpdir(), 'hgl-web-'));
// Long enough for a loaded machine to start a program; a settled page
// matches at once.
const SETTLE_MS = 20000;


let server, browser;

before(async () => {
  for (const f of [join(WEB, 'site/index.html'), ...Object.values(HOST_PROGRAMS)])
    assert.ok(existsSync(f), `${f} is missing: run scripts/web --build-only first`);
  server = await serve(join(WEB, 'site'));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// An 8-bit RGB PNG as the headless front-end writes it, any row filters.
function readPng(file) {
  const png = readFileSync(file);
  let width = 0, height = 0;
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.deepEqual([data[8], data[9], data[12]], [8, 2, 0], 'an 8-bit RGB picture, not interlaced');
    }
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rgb = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = rows[y * (stride + 1)], src = y * (stride + 1) + 1, dst = y * stride;
    for (let i = 0; i < stride; ++i) {
      const a = i >= 3 ? rgb[dst + i - 3] : 0, b = y > 0 ? rgb[dst - stride + i] : 0;
      const c = i >= 3 && y > 0 ? rgb[dst - stride + i - 3] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      assert.notEqual(predictor, undefined, `row filter ${filter}`);
      rgb[dst + i] = (rows[src + i] + predictor) & 0xFF;
    }
  }
  return { width, height, rgb };
}

// Runs a program headless through a script; the screenshots it took, by name.
function headless(program, name, script) {
  const dir = mkdtempSync(join(WORK, `${name}-`));
  writeFileSync(join(dir, 'script.txt'), script);
  execFileSync(HOST_PROGRAMS[program], ['--headless', 'script.txt', '--drive', join(HOST, 'drive')],
               { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
  const shots = {};
  for (const [, file] of script.matchAll(/^shot (\S+)$/gm)) shots[file] = readPng(join(dir, file));
  return shots;
}

async function openPage(program) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1100 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The headless runs' own start, so that the pictures can be compared.
  await page.goto(`http://127.0.0.1:${server.address().port}/?program=${program}&time=2026-01-01T09:00:00`);
  page.errors = errors;
  return page;
}

function canvasPicture(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bytes = '';
    for (let i = 0; i < rgba.length; i += 4)
      bytes += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(bytes) };
  }).then((p) => ({ ...p, rgb: Buffer.from(p.rgb, 'base64') }));
}

// Waits until the canvas shows the picture; on failure says how far off it
// is and leaves the canvas beside the expected shot.
async function expectCanvas(page, expected, name) {
  const deadline = Date.now() + SETTLE_MS;
  let seen;
  for (;;) {
    seen = await canvasPicture(page);
    if (seen.width === expected.width && seen.height === expected.height &&
        seen.rgb.equals(expected.rgb))
      return;
    if (Date.now() > deadline) break;
    await page.waitForTimeout(50);
  }
  let differing = 0;
  if (seen.rgb.length === expected.rgb.length)
    for (let i = 0; i < seen.rgb.length; i += 3)
      if (seen.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) ++differing;
  const file = join(WORK, `${name}-page.png`);
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL());
  writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  assert.fail(`${name}: the canvas (${seen.width}x${seen.height}) is not the headless shot ` +
              `(${expected.width}x${expected.height}); ${differing} pixels differ; ` +
              `page errors: ${page.errors.join('; ') || 'none'}; the canvas is in ${file}`);
}

// One key (with its modifiers) when the program looks for a key and has
// taken every one before, as the headless front-end gives them.
async function press(page, key, how = 'press') {
  await page.waitForFunction(() => window.Module?.waitingForKey?.(), null, { timeout: SETTLE_MS });
  await page.keyboard[how](key);
}

async function expectEnded(page, status) {
  await page.waitForFunction((s) => document.body.dataset.status === String(s), status,
                             { timeout: SETTLE_MS });
}

test('hello draws on the page what it draws headless, and Esc ends it', async () => {
  const shots = headless('hello', 'hello', 'shot hello.png\nkey esc\n');
  const page = await openPage('hello');
  await expectCanvas(page, shots['hello.png'], 'hello');
  await press(page, 'Escape');
  await expectEnded(page, 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Each row: what the page presses, and what the headless script says for
// the same keystrokes. Between them every key of the PC that a program can
// tell apart: both Shifts, Caps Lock, Ctrl, Alt, F-keys, the grey keys and
// the keypad.
const KEYS = [
  [['KeyA'], 'key a'],
  [['Shift+KeyA'], 'key lshift+a'],
  [['+ShiftRight', 'KeyB', '-ShiftRight'], 'key rshift+b'],
  [['CapsLock', 'KeyC', 'Shift+KeyC', 'CapsLock'], 'caps on\nkey c lshift+c\ncaps off'],
  [['Shift+Space', '+ShiftRight', 'Space', '-ShiftRight'], 'key lshift+space rshift+space'],
  [['F1', 'Shift+F1', 'Control+F5', 'Alt+F6', 'F11', 'F12'],
   'key f1 lshift+f1 ctrl+f5 alt+f6 f11 f12'],
  [['Control+KeyC', 'Alt+KeyX', 'Tab', 'Backspace', 'Enter'], 'key ctrl+c alt+x tab backspace enter'],
  [['ArrowUp', 'Delete', 'PageDown', 'Numpad7', 'NumpadEnter', 'NumpadSubtract'],
   'key up del pgdn kp7 kpenter kp-'],
  [['Shift+Numpad7', 'Shift+KeyQ'], 'key lshift+kp7 lshift+q'],
  [['Digit1', 'Shift+Digit1', 'Backquote', 'Semicolon', 'Shift+Quote', 'Slash'], "type 1!`;\"/"],
];

test('keys typed on the page reach the program as the same BIOS keystrokes', async () => {
  const script = KEYS.map(([, s]) => s).join('\n') + '\nshot keys.png\nkey esc\n';
  const shots = headless('keyecho', 'keys', script);

  const page = await openPage('keyecho');
  for (const [keys] of KEYS) {
    for (const key of keys) {
      if (key.startsWith('+')) await press(page, key.slice(1), 'down');
      else if (key.startsWith('-')) await press(page, key.slice(1), 'up');
      else await press(page, key);
    }
  }
  await expectCanvas(page, shots['keys.png'], 'keys');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
               'Tab and the F-keys left the focus on the screen');
  await press(page, 'Escape');
  await expectEnded(page, 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The demo from its title through the menu, A (strings) and E (the line
// editor, with two-set Hangul, a switch to English and back by left
// Shift+Space, and F9 for Hanja) and out by Esc: each step a key on the
// page and its script name. The page must show after every step what the
// headless run shows, so no key is lost to a screen that was not ready.
const letters = (text) => [...text].map((c) => [`Key${c.toUpperCase()}`, c]);
const times = (n, step) => Array.from({ length: n }, () => step);
const SPACE = ['Space', 'space'], ENTER = ['Enter', 'enter'], HANGUL = ['Shift+Space', 'lshift+space'];
const DEMO = [
  SPACE,                                 // the title, then the menu
  ['KeyA', 'a'], ...times(8, SPACE),     // A: opaque and transparent, 16 and 24
  ['KeyE', 'e'], SPACE,
  ...letters('dkssudgktpdy'),            // 안녕하세요
  HANGUL, ...letters('hi'), HANGUL, ...letters('rk'),
  ENTER, SPACE, SPACE,
  ...letters('gkswk'), ['F9', 'f9'], ['ArrowRight', 'right'], ENTER, ENTER,
  SPACE,                                 // back to the menu
];

for (const program of ['hgshow', 'hgshow2']) {
  test(`${program}: the menu, A and E on the page, step by step as headless`, async () => {
    // Each shot a millisecond after the key: the editor draws its cursor
    // only once it has looked for a key, and the page shows it drawn.
    const script = DEMO.map(([, key], i) => `key ${key}\nwait 1\nshot ${i}.png`).join('\n') +
                   '\nkey esc\n';
    const shots = headless(program, program, 'shot title.png\n' + script);
    const page = await openPage(program);
    await expectCanvas(page, shots['title.png'], `${program} title`);
    for (const [i, [key, name]] of DEMO.entries()) {
      await press(page, key);
      await expectCanvas(page, shots[`${i}.png`], `${program} step ${i} (${name})`);
    }
    await press(page, 'Escape');
    await expectEnded(page, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// The demo's own tour (demo/tour1.txt, demo/tour2.txt) on the page: every
// entry of the menu, reached and left by its keys. Screens in between move
// at the page's pace, so the tour's waits and shots are left out and each
// section of it (they are apart by blank lines) is checked where it ends,
// back at the menu, against the headless run of the same keys.
const NAMED_KEYS = {
  space: 'Space', enter: 'Enter', esc: 'Escape', tab: 'Tab', backspace: 'Backspace',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', ins: 'Insert', del: 'Delete',
};
const MODIFIERS = { lshift: 'Shift', shift: 'Shift', ctrl: 'Control', alt: 'Alt' };

function pageKey(name) {
  const parts = name.split('+');
  const key = parts.pop();
  const code = NAMED_KEYS[key] || (/^f\d+$/.test(key) && key.toUpperCase()) ||
               (/^[a-z]$/.test(key) && `Key${key.toUpperCase()}`) ||
               (/^[0-9]$/.test(key) && `Digit${key}`);
  assert.ok(code && parts.every((m) => MODIFIERS[m]), `no page key for '${name}'`);
  return [...parts.map((m) => MODIFIERS[m]), code].join('+');
}

function pageKeysOfText(text) {
  return [...text].map((c) =>
    c === ' ' ? 'Space' : /[A-Z]/.test(c) ? `Shift+Key${c}` : pageKey(c.toLowerCase()));
}

// Sections of [script key name, page key] pairs; the last one ends the demo.
function tourSections(file) {
  const sections = [[]];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const text = line.trim();
    if (!text) {
      if (sections.at(-1).length) sections.push([]);
      continue;
    }
    if (text.startsWith('key ')) {
      for (const name of text.slice(4).trim().split(/\s+/)) sections.at(-1).push([name, pageKey(name)]);
    } else if (text.startsWith('type ')) {
      const typed = line.slice(line.indexOf('type ') + 5);
      const keys = pageKeysOfText(typed);
      [...typed].forEach((c, i) => sections.at(-1).push([null, keys[i], c]));
    }
  }
  return sections.filter((s) => s.length);
}

for (const [program, tour] of [['hgshow', 'tour1.txt'], ['hgshow2', 'tour2.txt']]) {
  test(`${program}: every entry of the menu by its keys, as its tour reaches them`, async () => {
    const sections = tourSections(join(ROOT, 'demo', tour));
    const last = sections.pop();
    const line = ([name, , typed]) => (name ? `key ${name}` : `type ${typed}`);
    const script = sections.map((s, i) => s.map(line).join('\n') + `\nwait 1\nshot ${i}.png`)
                     .join('\n') + '\n' + last.map(line).join('\n') + '\n';
    const shots = headless(program, `${program}-tour`, script);
    const page = await openPage(program);
    for (const [i, section] of sections.entries()) {
      for (const [, key] of section) await press(page, key);
      await expectCanvas(page, shots[`${i}.png`], `${program} tour section ${i + 1}`);
    }
    for (const [, key] of last) await press(page, key);
    await expectEnded(page, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// Demo F's first section from one seed: the page's ?time= is the headless
// run's start, so both draw one sequence of random pixels, whatever order
// the two compilers evaluate arguments in. The page, stopped half a second
// in, shows a beginning of what the headless run draws in three seconds:
// each pixel it shows lit is lit alike there, but for the few that the
// longer run drew over.
test('hgshow: the pixels of F on the page begin the headless run\'s', async () => {
  const keys = 'key space\nkey f\nkey space\nwait 3000\nshot f.png\n' + 'key space\n'.repeat(13) + 'key x\n';
  const expected = headless('hgshow', 'f-pixels', keys)['f.png'];
  const page = await openPage('hgshow');
  for (const key of ['Space', 'KeyF', 'Space']) await press(page, key);
  await page.waitForTimeout(500);
  const seen = await canvasPicture(page);
  assert.deepEqual([seen.width, seen.height], [expected.width, expected.height]);
  let lit = 0, differing = 0;
  for (let i = 0; i < seen.rgb.length; i += 3) {
    if (seen.rgb[i] === 0 && seen.rgb[i + 1] === 0 && seen.rgb[i + 2] === 0) continue;
    ++lit;
    if (seen.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) ++differing;
  }
  assert.ok(lit >= 20, `only ${lit} pixels lit on the page`);
  assert.ok(differing * 50 <= lit, `${differing} of the ${lit} pixels lit on the page differ`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// What the page says when it cannot start what its address asks for: an
// unknown program is refused by the page, a bad option by the program,
// whose standard error and status the page shows under the picture.
const REFUSED = [
  ['program=nosuch', 'There is no program "nosuch" on this page', null],
  ['program=hello&vram=abc', '--vram takes KB', 2],
  ['program=hello&time=yesterday', '--time takes', 2],
];

test('the page shows why it cannot start a program', async () => {
  for (const [query, said, status] of REFUSED) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/?${query}`);
    await page.waitForFunction((s) => document.getElementById('errors').textContent.includes(s),
                               said, { timeout: SETTLE_MS });
    if (status !== null) await expectEnded(page, status);
    assert.ok(await page.evaluate(() => document.getElementById('errors').getBoundingClientRect().height > 0),
              `${query}: the message is shown`);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

test('the page fits 1280x1024 into a 1366x768 browser window', async () => {
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/?program=hgshow`);
  await press(page, 'Space');
  await press(page, 'Digit4');
  await page.waitForFunction(() => document.getElementById('screen').width === 1280, null,
                             { timeout: SETTLE_MS });
  const seen = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { screen: box('screen'), help: box('help'), scale: Number(document.body.dataset.scale) };
  });
  for (const [name, b] of [['canvas', seen.screen], ['help line', seen.help]])
    assert.ok(b.top >= 0 && b.left >= 0 && b.bottom <= 768 && b.right <= 1366,
              `the ${name} is inside the window: ${JSON.stringify(b)}`);
  assert.ok(seen.scale < 1, `reduced below 1: ${seen.scale}`);
  assert.ok(Math.abs(seen.screen.width / seen.screen.height - 1280 / 1024) < 0.01,
            'the picture keeps its shape');
  await page.close();
});
