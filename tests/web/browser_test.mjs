// The web game end to end in headless Chromium (Debian's, through playwright-core; never a
// downloaded browser), on a phone: the page served from loopback, the first frame timed, the
// title tapped, the hands washed at the tap, the dial wound by a real touch drag, the first
// step reached and played a little, the frame rate there measured, and a reload (then one
// offline, from the service worker's copy) that keeps the saved flags. Screenshots go to the
// output folder.
//
//   node browser_test.mjs SITE_FOLDER OUT_FOLDER
// NODE_PATH must lead to playwright-core; KC_CHROMIUM may name the browser. Prints one JSON
// line of figures and exits non-zero on the first failed check.
import {spawn} from 'node:child_process';
import {mkdirSync, writeFileSync, existsSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const {chromium, devices} = require('playwright-core');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node browser_test.mjs SITE_FOLDER OUT_FOLDER');
  process.exit(2);
}
mkdirSync(out, {recursive: true});
const figures = {};
const fail = (what) => {
  throw new Error(what);
};

// python3's static server on a free loopback port; its first line names the port.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                    {cwd: folder, stdio: ['ignore', 'pipe', 'pipe']});
    p.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({process: p, url: `http://127.0.0.1:${m[1]}/`});
    });
    p.on('exit', (code) => reject(new Error(`http.server exited (${code})`)));
  });
}

function findChromium() {
  for (const c of [process.env.KC_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'])
    if (c && existsSync(c)) return c;
  fail('no chromium: install the Debian package chromium (scripts/setup)');
}

const query = (page, what, arg = '') =>
  page.evaluate(([w, a]) => JSON.parse(Module.ccall('eng_web_query', 'string',
                                                    ['string', 'string'], [w, a])),
                [what, arg]);

async function waitFor(what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) fail(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function firstFrame(page, url, label) {
  await page.goto(url);
  const ms = await waitFor(`the first frame (${label})`,
                           () => page.evaluate(() => window.kcTimes && window.kcTimes.firstFrame),
                           30);
  figures[`firstFrameMs_${label}`] = Math.round(ms);
  return ms;
}

// A finger drag through the page points `pts` (CSS pixels) over `seconds`, as the browser's
// own touch events.
async function touchDrag(cdp, pts, seconds) {
  const step = (seconds * 1000) / Math.max(1, pts.length - 1);
  const at = (p) => [{x: p[0], y: p[1], id: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(pts[0])});
  for (const p of pts.slice(1)) {
    await new Promise((r) => setTimeout(r, step));
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(p)});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function framesPerSecond(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => {
      ++n;
      if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick);
      else resolve(n / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(tick);
  }), seconds);
}

// Which voice packs a page fetches, by the browser's language and then by the saved one.
async function languagePacks(browser, url) {
  const seen = {};
  const context = await browser.newContext({...devices['Pixel 5 landscape'], locale: 'fr-FR'});
  try {
    const page = await context.newPage();
    const warned = [];
    page.on('console', (m) => {
      if (/^\[(warning|error)\]/.test(m.text()) || m.type() === 'error') warned.push(m.text());
    });
    const fetched = [];
    page.on('request', (r) => {
      const m = /(voice-[a-z]+)\.pack\.gz$/.exec(r.url());
      if (m) fetched.push(m[1]);
    });
    await firstFrame(page, url, 'french');
    seen.french = fetched.splice(0);
    if (seen.french.join() !== 'voice-fr') fail(`a French browser fetched ${seen.french}`);
    await page.screenshot({path: path.join(out, '8-french-title.png')});
    if ((await page.evaluate(() => Module.kcContentPart('voice/fr'))) !== 1)
      fail('the loaded French pack was asked for again');
    // The saves ask for English; asking for its pack reloads the page, which fetches it.
    await page.evaluate(() => FS.writeFile('/save/preferences.json', '{"language": "en"}'));
    const reloaded = page.waitForEvent('framenavigated');
    if ((await page.evaluate(() => Module.kcContentPart('voice/en'))) !== 0)
      fail('a pack not loaded yet was said to be there');
    await reloaded;
    await waitFor('the first frame (english)',
                  () => page.evaluate(() => window.kcTimes && window.kcTimes.firstFrame), 30);
    seen.afterSwitch = fetched.splice(0);
    if (seen.afterSwitch.join() !== 'voice-en')
      fail(`after the switch to English the page fetched ${seen.afterSwitch}`);
    if (warned.length) fail('the page logged warnings or errors:\n  ' + warned.join('\n  '));
  } finally {
    await context.close();
  }
  return seen;
}

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-quic',
         '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
});
const complaints = [];
let code = 0;
try {
  const context = await browser.newContext({...devices['Pixel 5 landscape']});
  const page = await context.newPage();
  page.on('console', (m) => {
    const t = m.text();
    if (/^\[(warning|error)\]/.test(t) || m.type() === 'error') complaints.push(t);
  });
  page.on('pageerror', (e) => complaints.push(String(e)));
  const url = server.url + 'index.html?trace';

  await firstFrame(page, url, 'first');
  await page.screenshot({path: path.join(out, '1-first-scene.png')});
  if ((await query(page, 'scene')) !== 'title')
    fail(`the first scene is ${await query(page, 'scene')}`);

  // The title's touch also unlocks the sound.
  const vp = page.viewportSize();
  const scene = (name, seconds = 5) =>
    waitFor(name, async () => (await query(page, 'scene')) === name, seconds);
  const tapOn = async (name) => {
    const r = await waitFor(name, () => query(page, 'rect', name), 5);
    await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  };
  await page.touchscreen.tap(vp.width * 0.5, vp.height * 0.5);
  figures.audio = await page.evaluate(() => Module.kcAudio && Module.kcAudio.context.state);
  // The kitchen, then the sink: the round button, the tap's lever, the water.
  await scene('start_cuisine');
  await page.waitForTimeout(600);
  await tapOn('Go Wash');
  await scene('start_wash_hands');
  await page.waitForTimeout(800);
  await tapOn('Lever');
  await page.waitForTimeout(1200);
  await tapOn('Stream');
  await page.waitForTimeout(600);
  await tapOn('Stream');
  await scene('start_rewind_chrono', 8);
  await page.waitForTimeout(500);

  // Round the dial's face once and a bit, from its top, as the headless slice does.
  const face = await waitFor('the dial', () => query(page, 'rect', 'Face'), 5);
  const cx = face.x + face.w / 2, cy = face.y + face.h / 2, r = face.h / 3;
  const pts = [];
  for (let i = 0; i <= 40; ++i) {
    const a = -Math.PI / 2 + (i / 36) * 2 * Math.PI;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  const cdp = await context.newCDPSession(page);
  await touchDrag(cdp, pts, 2);
  await page.screenshot({path: path.join(out, '2-dial-wound.png')});
  // Whichever step the recipe starts with.
  figures.firstStep = await waitFor('the first step', async () => {
    const s = await query(page, 'scene');
    return typeof s === 'string' && s.startsWith('step_') ? s : null;
  }, 10);

  // Play a little: a finger across the worktop, as a child tries things.
  await page.waitForTimeout(1000);
  await touchDrag(cdp, [[vp.width * 0.3, vp.height * 0.7], [vp.width * 0.5, vp.height * 0.65],
                        [vp.width * 0.7, vp.height * 0.7]], 1);
  await page.touchscreen.tap(vp.width * 0.5, vp.height * 0.6);
  await page.screenshot({path: path.join(out, '3-first-step.png')});
  figures.stepFps = Math.round(await framesPerSecond(page, 3) * 10) / 10;
  // Phone browsers refuse more than 64 MB of wasm heap.
  figures.heapMB = await page.evaluate(() => Module.HEAP8.length / (1024 * 1024));
  if (figures.heapMB > 64) fail(`the heap grew to ${figures.heapMB} MB`);

  const prefs = await waitFor('GAME_STARTED saved', async () => {
    const p = await query(page, 'prefs');
    return p && p.GAME_STARTED === 1 ? p : null;
  }, 5);
  figures.savedBeforeReload = prefs;
  const trace = await page.evaluate(() => Module.kcTrace.map((t) => JSON.parse(t)));
  if (!trace.some((t) => t.event === 'scene.requested'))
    fail('the trace has no scene.requested event');
  // IndexedDB is written asynchronously after the flag; give it a moment.
  await page.waitForTimeout(500);

  await firstFrame(page, url, 'reload');
  const after = await query(page, 'prefs');
  if (!after || after.GAME_STARTED !== 1)
    fail(`the reload lost the saved flags: ${JSON.stringify(after)}`);
  figures.savedAfterReload = after;
  await page.screenshot({path: path.join(out, '4-after-reload.png')});

  // Offline: the service worker's copy.
  await waitFor('the service worker', () => page.evaluate(() =>
    navigator.serviceWorker.ready.then((r) => !!r.active)), 10);
  await context.setOffline(true);
  await firstFrame(page, url, 'offline');
  await context.setOffline(false);
  await page.screenshot({path: path.join(out, '5-offline.png')});

  // Held upright, the phone asks to be turned.
  await page.setViewportSize({width: vp.height, height: vp.width});
  await page.waitForTimeout(300);
  if (!(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'flex')))
    fail('no landscape hint on a portrait phone');
  await page.screenshot({path: path.join(out, '6-portrait-hint.png')});
  await page.setViewportSize(vp);

  if (complaints.length) fail('the page logged warnings or errors:\n  ' + complaints.join('\n  '));

  // One language's voice pack per visit: the browser's language picks it; a switch that
  // needs the other one saves and reloads, and the reload fetches what the saves ask for.
  const voicePacks = await page.evaluate(() => Module.contentParts.filter((p) => /^voice\//.test(p)));
  if (voicePacks.includes('voice/en') && voicePacks.includes('voice/fr'))
    figures.languages = await languagePacks(browser, url);

  // A browser without WebGL gets a clear message instead of a blank page.
  const plain = await chromium.launch({executablePath: findChromium(),
                                       args: ['--disable-webgl', '--disable-gpu', '--no-first-run']});
  try {
    const p2 = await (await plain.newContext({...devices['Pixel 5 landscape']})).newPage();
    await p2.goto(url);
    const text = await waitFor('the message about WebGL', () => p2.evaluate(() => {
      const e = document.getElementById('problem');
      return getComputedStyle(e).display !== 'none' && e.textContent.trim();
    }), 10);
    if (!/WebGL/.test(text)) fail(`the page without WebGL said: ${text}`);
    await p2.screenshot({path: path.join(out, '7-no-webgl.png')});
  } finally {
    await plain.close();
  }
  figures.ok = true;
} catch (e) {
  console.error('browser test: ' + e.message);
  if (complaints.length && !e.message.includes('logged')) console.error(complaints.join('\n'));
  figures.ok = false;
  code = 1;
} finally {
  await browser.close();
  server.process.kill();
}
writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1));
console.log(JSON.stringify(figures));
process.exit(code);
