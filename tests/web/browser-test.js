// The game's page in Debian's Chromium, headless, as a player meets it: served on 127.0.0.1, the
// consent question answered and the splash tapped by the mouse, career level 1:1 played by the
// page's autoplay to its level complete panel, then a free-roam map driven by the keyboard for a few
// seconds (the picture must change as the car moves off), and a run on a touch screen (the taps are
// the game's fingers, the sound starts with the first) recorded in the page, stopped by its button
// and downloaded, played back by the native game to the same state hash. No GL error may reach the
// console.
//   node tests/web/browser-test.js PAGE_FOLDER NATIVE_CURBSIDE [SHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));

const kChromium = process.env.CURBSIDE_CHROMIUM || '/usr/bin/chromium';
const kLevelSeconds = 240;  // the autoplay's level, at the display's pace, with room to spare
const folder = process.argv[2];
const native = process.argv[3];
const shot = process.argv[4];

function fail(why) {
  console.error('browser test: ' + why);
  process.exitCode = 1;
}

async function waitForLine(lines, pattern, seconds, whileWaiting) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const hit = lines.find((l) => pattern.test(l));
    if (hit) return hit;
    if (whileWaiting) await whileWaiting();
    await new Promise((r) => setTimeout(r, 250));
  }
  return null;
}

async function run(url) {
  const browser = await chromium.launch({
    executablePath: kChromium,
    headless: true,
    // Software GL (SwiftShader) stands in for a graphics card.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  const lines = [], glErrors = [];
  const watch = (page) => {
    page.on('console', (m) => {
      const text = m.text();
      lines.push(text);
      if (/GL_INVALID|WebGL:|GL ERROR|shader/i.test(text) && m.type() !== 'log') glErrors.push(text);
    });
    page.on('pageerror', (e) => glErrors.push('page error: ' + e.message));
  };
  try {
    // 1. Consent, splash and career level 1:1 by the autoplay.
    let page = await context.newPage();
    watch(page);
    const opened = Date.now();
    await page.goto(url + '?autoplay=career:1:1&seed=1');
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null,
                               { timeout: 60000 });
    console.log(`browser test: the game drew its first frame ${((Date.now() - opened) / 1000).toFixed(2)} s after the page opened`);
    // The consent question's "No" (the reference screen is the page's size here), then the splash.
    await page.waitForTimeout(1500);
    await page.mouse.click(800, 440);
    const started = await waitForLine(lines, /^Curbside autoplay: career level 1 of mission mode 1/, 60,
                                      () => page.mouse.click(640, 360));
    if (!started) throw new Error('the autoplay never started: the main menu was not reached');
    const done = await waitForLine(lines, /level complete|curbside: /, kLevelSeconds);
    if (!done || !/level complete: \+\d+/.test(done)) throw new Error('career level 1:1 did not complete: ' + done);
    console.log('browser test: ' + done.trim());
    if (shot) await page.screenshot({ path: shot });
    await page.close();

    // 2. A free-roam map, driven forward by the keyboard (the save's lock passed on with the tab).
    page = await context.newPage();
    watch(page);
    await page.goto(url + '?scene=' + encodeURIComponent('Village GamePlay'));
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null,
                               { timeout: 60000 });
    await page.waitForTimeout(4000);
    const before = await page.screenshot();
    await page.keyboard.down('ArrowUp');
    await page.waitForTimeout(3000);
    await page.keyboard.up('ArrowUp');
    const after = await page.screenshot();
    if (before.equals(after)) throw new Error('the picture did not change while the car was driven');
    console.log(`browser test: driven for 3 s by the keyboard, the picture changed`);
    await page.close();

    // 3. A recording on a touch screen: the run from a fresh save, consent and splash tapped by a
    // finger, stopped by the page's button, downloaded.
    const fresh = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true,
                                             hasTouch: true });
    page = await fresh.newPage();
    watch(page);
    await page.goto(url + '?record&seed=3');
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null,
                               { timeout: 60000 });
    await page.waitForTimeout(1500);
    await page.touchscreen.tap(800, 440);
    await page.waitForTimeout(1500);
    await page.touchscreen.tap(640, 360);
    await page.waitForTimeout(2000);
    // The game's sound started with the first tap.
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    if (audio !== 'running') throw new Error('Web Audio is ' + audio + ' after the taps, not running');
    const download = page.waitForEvent('download', { timeout: 30000 });
    await page.click('#stop');
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-')), 'browser.rec');
    await (await download).saveAs(file);
    await fresh.close();
    if (!/^\d+ finger-down [0-9]+ /m.test(fs.readFileSync(file, 'utf8')))
      throw new Error('the taps did not reach the game as fingers');
    const env = Object.assign({}, process.env);
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const replay = spawnSync(native, ['--replay', file], { env, encoding: 'utf8' });
    const ended = /ended as recorded, \d+ frames in, on state hash [0-9a-f]+/.exec(replay.stderr || '');
    if (replay.status !== 0 || !ended)
      throw new Error(`the page's recording does not replay natively (exit ${replay.status}):\n${replay.stderr}`);
    console.log('browser test: the page\'s recording, replayed natively, ' + ended[0]);
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  } finally {
    await browser.close();
  }
  if (glErrors.length) throw new Error('GL errors in the console:\n  ' + glErrors.join('\n  '));
}

if (!folder || !native) {
  console.error('usage: node tests/web/browser-test.js PAGE_FOLDER NATIVE_CURBSIDE [SHOT.png]');
  process.exit(2);
}
serve(folder, 0, (server, url) => {
  run(url)
    .then(() => console.log('browser test: passed'))
    .catch((e) => fail(e.message))
    .finally(() => server.close());
});
