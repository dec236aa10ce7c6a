// The page in a real browser: end-to-end sessions of tests/e2e/ typed into
// designer's page in headless chromium, key by key as a person's key
// presses, and what the page shows held against what the headless
// frontend shows for the same keys.
//
//   node web_sessions.js PAGE_DIR DESIGNER SOURCE_DIR [--screenshot FILE]
//
// PAGE_DIR is the built page (scripts/web.sh), DESIGNER the native program
// (for the chart's pictures of its headless runs), SOURCE_DIR the source
// tree. For each session:
//   - the case's files go onto a new, empty disk of the page through the
//     page's own ways in: its file picker, or a drop onto the page;
//   - each line of the key script is pressed once the program waits for a
//     key with none typed, and the screen is taken as text just before, as
//     the headless frontend's --screens takes it; the screens, and what the
//     printer printed, equal the case's expected files;
//   - where the headless frontend wrote the chart as a picture (--png-dir),
//     the canvas shows the same pixels at that screen;
// and further: a file the program saved is downloaded with its bytes, and
// is still on the disk after a reload; a new disk holds the sample data
// sets. The time to the first screen and each key's time to its screen are
// reported, the slowest keys with the line of the key script that pressed
// them. With DESIGNER_WEB_PROFILE=DIR each session's keys are profiled by
// the browser into DIR/SESSION.cpuprofile (for DevTools; a page linked with
// --profiling-funcs names the program's functions in it).
'use strict';

const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp.js');
const { serve } = require('./static_server.js');

const [pageDir, designer, sourceDir] = process.argv.slice(2, 5).map((p) => p && path.resolve(p));
const screenshotAt = process.argv.indexOf('--screenshot');
const screenshotFile = screenshotAt > 0 ? path.resolve(process.argv[screenshotAt + 1]) : null;
if (!pageDir || !designer || !sourceDir) {
  console.error('usage: node web_sessions.js PAGE_DIR DESIGNER SOURCE_DIR [--screenshot FILE]');
  process.exit(2);
}
const e2e = path.join(sourceDir, 'tests', 'e2e');
const clock = '1992-02-03 14:05:09';  // as tests/e2e/run_case.sh fixes it
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'designer-web-'));

// The sessions: how the case's files reach the disk, and what more is
// checked.
const sessions = [
  { name: 'design_chart', pictures: true, screenshot: true, again: true },
  { name: 'touchstone_v2_read', upload: 'picker' },
  { name: 'lownoise_fet_response', upload: 'drop', pictures: true },
  { name: 'touchstone_write_read', upload: 'picker', download: 'AMP.s2p' },
];

// ------------------------------------------------------------------ keys

const CTRL = 2;
const SHIFT = 8;
// The browser's keys for the PC's key words (pc/keys.h): key, code,
// Windows key code, modifiers, text.
const namedKeys = new Map([
  [0x4800, ['ArrowUp', 'ArrowUp', 38]], [0x5000, ['ArrowDown', 'ArrowDown', 40]],
  [0x4b00, ['ArrowLeft', 'ArrowLeft', 37]], [0x4d00, ['ArrowRight', 'ArrowRight', 39]],
  [0x4700, ['Home', 'Home', 36]], [0x4f00, ['End', 'End', 35]],
  [0x4900, ['PageUp', 'PageUp', 33]], [0x5100, ['PageDown', 'PageDown', 34]],
  [0x7700, ['Home', 'Home', 36, CTRL]], [0x7500, ['End', 'End', 35, CTRL]],
  [0x8400, ['PageUp', 'PageUp', 33, CTRL]], [0x7600, ['PageDown', 'PageDown', 34, CTRL]],
  [0x1c0d, ['Enter', 'Enter', 13, 0, '\r']], [0x011b, ['Escape', 'Escape', 27]],
  [0x0f09, ['Tab', 'Tab', 9]], [0x0f00, ['Tab', 'Tab', 9, SHIFT]],
  [0x0e08, ['Backspace', 'Backspace', 8]], [0x3b00, ['F1', 'F1', 112]],
  [0x4600, ['ScrollLock', 'ScrollLock', 145]], [0x3920, [' ', 'Space', 32, 0, ' ']],
]);

function keyEvent(word) {
  const named = namedKeys.get(word);
  if (named) {
    const [key, code, vk, modifiers = 0, text] = named;
    return { key, code, windowsVirtualKeyCode: vk, modifiers, text };
  }
  const ch = String.fromCharCode(word & 0xff);
  if ((word & 0xff) < 0x20 || (word & 0xff) > 0x7e) throw new Error('no browser key for key word ' + word.toString(16));
  const upper = ch.toUpperCase();
  const letter = /[A-Za-z]/.test(ch);
  const digit = /[0-9]/.test(ch);
  return {
    key: ch, text: ch,
    code: letter ? 'Key' + upper : digit ? 'Digit' + ch : '',
    windowsVirtualKeyCode: letter || digit ? upper.charCodeAt(0) : 0,
    modifiers: letter && ch === upper ? SHIFT : 0,
  };
}

async function press(page, word) {
  const e = keyEvent(word);
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...e });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...e, text: undefined });
}

// ------------------------------------------------------------------ checks

let failures = 0;
function fail(what) {
  ++failures;
  console.error('FAIL: ' + what);
}

// The free space of a disk differs from machine to machine (as
// run_case.sh has it).
const freeBytes = (text) => text.replace(/^ [0-9.E+]+ Bytes free$/gm, ' <free> Bytes free');

function firstDifference(expected, actual) {
  const a = expected.split('\n');
  const b = actual.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) return 'line ' + (i + 1) + ':\n  expected: ' + JSON.stringify(a[i]) + '\n  page:     ' + JSON.stringify(b[i]);
  return '';
}

function caseArgs(name) {
  const file = path.join(e2e, name, 'args');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').trim().split(/\s+/).filter(Boolean) : [];
}

// The headless frontend's pictures of the same session, by screen number.
function headlessPictures(name) {
  const dir = fs.mkdtempSync(path.join(work, name + '-headless-'));
  const files = path.join(e2e, name, 'files');
  if (fs.existsSync(files)) fs.cpSync(files, dir, { recursive: true });
  const args = caseArgs(name).filter((a, i, all) => a !== '--png-dir' && all[i - 1] !== '--png-dir');
  spawnSync(designer, ['--headless', '--keys', path.join(e2e, name, 'keys'), '--png-dir', 'png', '--printer', 'printer.txt',
    '--clock', clock, ...args], { cwd: dir, stdio: 'ignore' });
  const png = path.join(dir, 'png');
  const pictures = new Map();
  for (const f of fs.existsSync(png) ? fs.readdirSync(png) : []) pictures.set(parseInt(f, 10), path.join(png, f));
  return pictures;
}

// Whether two pictures hold the same pixels (ImageMagick's count of the
// pixels that differ).
function samePixels(a, b) {
  const r = spawnSync('compare', ['-metric', 'AE', a, b, 'null:'], { encoding: 'utf8' });
  return { same: r.status === 0, differing: (r.stderr || '').trim() };
}

async function canvasPicture(page, file) {
  const box = await page.evaluate('(() => { const r = document.getElementById("screen").getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()');
  const shot = await page.send('Page.captureScreenshot', {
    format: 'png', clip: { x: box[0], y: box[1], width: box[2], height: box[3], scale: 1 },
  });
  fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
}

// ------------------------------------------------------------------ files

async function uploadByPicker(page, files) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#file-picker' });
  await page.send('DOM.setFileInputFiles', { nodeId, files });
}

async function uploadByDrop(page, files) {
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await page.send('Input.dispatchDragEvent', { type, x: 300, y: 300, data });
}

async function download(browser, page, name, folder) {
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const started = browser.waitFor('Browser.downloadWillBegin', null, (p) => p.suggestedFilename === name);
  await page.evaluate(`document.querySelector('#files tr[data-name="${name}"] a.download').click()`);
  const { guid } = await started;
  await browser.waitFor('Browser.downloadProgress', null, (p) => p.guid === guid && p.state === 'completed');
  return fs.readFileSync(path.join(folder, guid));
}

// ------------------------------------------------------------------ sessions

async function runSession(browser, base, session, keyTimes) {
  const { name } = session;
  const dir = path.join(e2e, name);
  const disk = 'test-' + name + '-' + process.pid;
  const query = new URLSearchParams({ disk, samples: 'none', clock, scale: '1' });
  let startFile = null;
  for (const a of caseArgs(name)) {
    if (a === '--no-runtime') query.set('runtime', 'off');
    else if (a === '--png-dir' || a === 'png') continue;
    else startFile = a;
  }
  const page = await browser.newPage(1400, 900);
  await page.navigate(base + '?' + query);
  await page.until('window.designer && designer.settled()', 30000, 'the first screen');

  const files = path.join(dir, 'files');
  const uploads = fs.existsSync(files) ? fs.readdirSync(files).map((f) => path.join(files, f)) : [];
  if (uploads.length) {
    await (session.upload === 'drop' ? uploadByDrop(page, uploads) : uploadByPicker(page, uploads));
    const names = JSON.stringify(uploads.map((f) => path.basename(f)));
    await page.until(`${names}.every((n) => designer.files().includes(n)) && designer.settled()`, 10000, 'the files on the disk');
  }
  if (startFile) {
    // The program starts again with the file the address names: the disk
    // it was put on is the browser's, kept across the new page.
    query.set('open', startFile);
    await page.navigate(base + '?' + query);
    await page.until('window.designer && designer.settled()', 30000, 'the first screen with ' + startFile);
  }
  const pictures = session.pictures ? headlessPictures(name) : new Map();

  const screens = [];
  let compared = 0;
  let screenAsked = false;
  const takeScreen = async () => {
    screenAsked = true;
    const n = screens.length + 1;
    screens.push(`=== screen ${n} mode ${await page.evaluate('designer.screenMode()')} ===\n` + (await page.evaluate('designer.screenText()')));
    const headless = pictures.get(n);
    if (!headless || (await page.evaluate('designer.blinks()'))) return;
    const shown = path.join(work, `${name}-${n}.png`);
    await canvasPicture(page, shown);
    const { same, differing } = samePixels(headless, shown);
    if (!same) fail(`${name}: screen ${n}: the canvas differs from the headless picture in ${differing} pixels (${shown})`);
    if (compared++ === 0 && session.screenshot) {
      // F9 saves the screen on the disk, as in the window.
      await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'F9', code: 'F9', windowsVirtualKeyCode: 120 });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F9', code: 'F9', windowsVirtualKeyCode: 120 });
      await page.until('designer.files().includes("SCREEN01.PNG") && designer.settled()', 10000, 'SCREEN01.PNG on the disk');
      const saved = path.join(work, `${name}-SCREEN01.PNG`);
      fs.writeFileSync(saved, Buffer.from(await page.evaluate('designer.fileBase64("SCREEN01.PNG")'), 'base64'));
      const f9 = samePixels(headless, saved);
      if (!f9.same) fail(`${name}: SCREEN01.PNG differs from the headless picture in ${f9.differing} pixels (${saved})`);
    }
  };

  const lines = fs.readFileSync(path.join(dir, 'keys'), 'utf8').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  const profiling = process.env.DESIGNER_WEB_PROFILE;
  if (profiling) {
    await page.send('Profiler.enable');
    await page.send('Profiler.setSamplingInterval', { interval: 100 });
    await page.send('Profiler.start');
  }
  // Each key's time, with the line of the key script that pressed it.
  let timed = 0;
  const timeKeys = async (where) => {
    const times = await page.evaluate(`designer.page.keyToScreenMs.slice(${timed})`);
    timed += times.length;
    for (const ms of times) keyTimes.push({ ms, where });
  };
  for (const [lineIndex, line] of lines.entries()) {
    const parsed = await page.evaluate(`designer.scriptKeys(${JSON.stringify(line)})`);
    if (parsed.startsWith('!')) throw new Error(name + ': bad key script line: ' + line);
    if (parsed === '-') continue;
    if (!screenAsked) await takeScreen();
    const words = parsed.trim() ? parsed.trim().split(' ').map(Number) : [];
    for (const w of words) await press(page, w);
    if (words.length) {
      await page.until('designer.settled()', 20000, name + ': the program waiting after ' + JSON.stringify(line));
      screenAsked = false;
      await timeKeys(`${name} line ${lineIndex + 1} ${JSON.stringify(line)}`);
    }
  }
  if (profiling) {
    const { profile } = await page.send('Profiler.stop');
    fs.writeFileSync(path.join(profiling, name + '.cpuprofile'), JSON.stringify(profile));
  }
  const signedOff = await page.evaluate('designer.page.signedOff');
  if (!signedOff && !screenAsked) await takeScreen();
  await timeKeys(`${name} at its end`);
  if (session.again) {
    // After sign-off the last screen stays; a key starts the program again.
    if (!signedOff) fail(`${name}: the page does not say that the program signed off`);
    await press(page, 0x1c0d);
    await page.until('!designer.page.signedOff && designer.settled()', 20000, 'the program started again');
    const first = screens[0].slice(screens[0].indexOf('\n') + 1);
    if ((await page.evaluate('designer.screenText()')) !== first) fail(`${name}: started again, the program shows another first screen`);
  }

  const expectedScreens = path.join(dir, 'expected.screens');
  const shownScreens = freeBytes(screens.join(''));
  if (fs.existsSync(expectedScreens)) {
    const expected = freeBytes(fs.readFileSync(expectedScreens, 'utf8'));
    if (expected !== shownScreens) {
      fs.writeFileSync(path.join(work, name + '.screens'), shownScreens);
      fail(`${name}: the screens differ from expected.screens at ${firstDifference(expected, shownScreens)}`);
    }
  }
  const expectedPrinter = path.join(dir, 'expected.printer');
  if (fs.existsSync(expectedPrinter)) {
    const printed = Buffer.from(await page.evaluate('designer.fileBase64("printer.txt")'), 'base64');
    if (!printed.equals(fs.readFileSync(expectedPrinter))) fail(`${name}: the printer's paper differs from expected.printer`);
  }
  if (session.pictures && compared === 0) fail(`${name}: no picture of the chart was compared`);

  if (session.download) {
    const want = fs.readFileSync(path.join(dir, 'expected.files', session.download));
    const folder = fs.mkdtempSync(path.join(work, 'downloads-'));
    const got = await download(browser, page, session.download, folder);
    if (!got.equals(want)) fail(`${name}: ${session.download} downloaded differs from expected.files`);
    await page.reload();
    await page.until('window.designer && designer.settled()', 30000, 'the page again after a reload');
    const kept = await page.evaluate(`designer.files().includes(${JSON.stringify(session.download)}) && designer.fileBase64(${JSON.stringify(session.download)})`);
    if (!kept || !Buffer.from(kept, 'base64').equals(want)) fail(`${name}: ${session.download} is not on the disk after a reload`);
  }
  if (page.errors.length) fail(`${name}: the page reported errors:\n` + page.errors.join('\n'));
  await browser.send('Target.closeTarget', { targetId: page.targetId });
  console.log(`${name}: ${screens.length} screens${compared ? ', ' + compared + ' pictures of the chart' : ''}` +
              `${session.download ? ', ' + session.download + ' downloaded and kept' : ''}`);
}

// A new disk holds the samples; the first screen's time; no CPU spent
// while the program waits at a menu; the page's picture.
async function firstVisit(browser, base) {
  const page = await browser.newPage(1400, 900);
  await page.navigate(base + '?disk=test-first-' + process.pid + '&open=FET.s2p');
  await page.until('window.designer && designer.settled()', 30000, 'the first screen');
  const files = await page.evaluate('designer.files()');
  for (const sample of fs.readdirSync(path.join(sourceDir, 'examples')).filter((f) => /\.(DAT|s2p|ts)$/.test(f)))
    if (!files.includes(sample)) fail(`a new disk lacks the sample ${sample}`);
  const firstScreen = await page.evaluate('designer.page.firstScreenMs');

  await page.send('Performance.enable');
  const busy = async () => (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await new Promise((r) => setTimeout(r, 2000));
  const idleMs = (await busy()) - before;
  // What the browser itself does in two seconds, and the test's own looks.
  if (idleMs * 1000 > 100) fail(`the page kept the CPU busy for ${(idleMs * 1000).toFixed(0)} ms of 2 s waiting at a menu`);

  if (screenshotFile) {
    // The low-noise design of the sample FET at 4 GHz: its report on the
    // printer, then back on the source plane's chart.
    for (const line of ['l{NOENTER}', 'y{NOENTER}', '4000', 'n{NOENTER}', '', '+{NOENTER}', '', 'a{NOENTER}', 'b{NOENTER}']) {
      const parsed = (await page.evaluate(`designer.scriptKeys(${JSON.stringify(line)})`)).trim();
      for (const w of parsed.split(' ').map(Number)) await press(page, w);
      await page.until('designer.settled()', 20000, 'the low-noise design');
    }
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(screenshotFile, Buffer.from(shot.data, 'base64'));
  }
  await browser.send('Target.closeTarget', { targetId: page.targetId });
  return { firstScreen, idleMs: idleMs * 1000 };
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}

(async () => {
  const started = Date.now();
  const server = await serve(pageDir);
  const browser = await Browser.launch();
  const keyTimes = [];
  try {
    const { firstScreen, idleMs } = await firstVisit(browser, server.url);
    console.log(`first screen ${firstScreen.toFixed(0)} ms after the page was asked for; ` +
                `${idleMs.toFixed(0)} ms of the CPU in 2 s waiting at a menu`);
    for (const session of sessions) {
      try {
        await runSession(browser, server.url, session, keyTimes);
      } catch (e) {
        fail(session.name + ': ' + e.message);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  keyTimes.sort((a, b) => a.ms - b.ms);
  const ms = keyTimes.map((k) => k.ms);
  console.log(`key to screen: ${ms.length} keys, median ${percentile(ms, 0.5).toFixed(1)} ms, ` +
              `95% within ${percentile(ms, 0.95).toFixed(1)} ms, longest ${ms[ms.length - 1].toFixed(1)} ms`);
  for (const k of keyTimes.slice(-8).reverse()) console.log(`  ${k.ms.toFixed(1).padStart(6)} ms  ${k.where}`);
  // A key's answer is on the screen within a frame of a 60 Hz display.
  if (!(percentile(ms, 0.5) < 1000 / 60)) fail('the median key takes longer than a frame to reach the screen');
  console.log(`web sessions: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  if (failures) {
    console.error(`${failures} failed; what the page showed is in ${work}`);
    process.exit(1);
  }
  fs.rmSync(work, { recursive: true, force: true });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
