// The situation board as a person sees it, in Debian's chromium driven by playwright-core: a real
// zqboard on a temporary state directory fed by real runs (zqstart --keys), checked for the five
// actions, the map, the plot, the paper, the timeline, what changed, the exercise marks, a line
// arriving live, NOT LIVE while the server is away, a hostile chemical name shown as text, and
// nothing cut off at 1920 x 1080 and 1280 x 720.
// Usage: node board.mjs BUILD_DIR NODE_MODULES   (BOARD_SCREENSHOT=FILE keeps the README's picture)
import assert from 'node:assert/strict';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const [build, modules] = process.argv.slice(2).map((p) => path.resolve(p));
const { chromium } = createRequire(path.join(modules, 'loader.js'))('playwright-core');
const bin = path.join(build, 'bin');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zqboard-browser-'));
const log = path.join(work, 'state', 'assessments.jsonl');
fs.mkdirSync(path.join(work, 'paper'), { recursive: true });
const env = {
  ...process.env,
  ZEPHRAX_STATE_DIR: path.join(work, 'state'),
  ZEPHRAX_PRINTER: path.join(work, 'paper'),
  ZEPHRAX_TIME_SCALE: '0',
  ZEPHRAX_SITE_LATITUDE: '39.74',
  ZEPHRAX_SITE_LONGITUDE: '-75.53',
  ZEPHRAX_SITE_NAME: 'Riverside Works',
  ZEPHRAX_BOARD_SENDER: 'zephrax@plant.example',
  XDG_CONFIG_HOME: path.join(work, 'config'),
};
const HOSTILE = '<img src=x onerror=alert(1)>';
const started = Date.now();
const step = (what) => console.log(`${((Date.now() - started) / 1000).toFixed(1)} s: ${what}`);

// The first assessment of an AHF transfer break on the default meteorology, printed.
const keys = path.join(work, 'drill.keys');
fs.writeFileSync(keys, 'SPACE y SPACE 2 y SPACE SPACE\nSPACE y\nSPACE 1 1 SPACE SPACE n n s\n');
function realRun(exercise) {
  const run = spawnSync(path.join(bin, 'zqstart'), ['--keys', keys, ...(exercise ? ['--exercise'] : [])],
    { cwd: work, env, encoding: 'utf8' });
  assert.equal(run.status, 0, `zqstart: ${run.stderr}`);
}
function lastLine() {
  const lines = fs.readFileSync(log, 'utf8').trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}
// A later assessment of the same run, as a recalculation would log it.
function appendLater(change) {
  const line = lastLine();
  change(line);
  fs.appendFileSync(log, JSON.stringify(line) + '\n');
}

async function startBoard(port = 0) {
  const board = spawn(path.join(bin, 'zqboard'), ['--listen', `127.0.0.1:${port}`], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    readline.createInterface({ input: board.stdout }).once('line', resolve);
    board.once('exit', (code) => reject(new Error(`zqboard ended with ${code}`)));
  });
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  board.url = url;
  return board;
}
async function stopBoard(board) {
  const ended = new Promise((resolve) => board.once('exit', (code, signal) => resolve({ code, signal })));
  board.kill('SIGTERM');
  assert.deepEqual(await ended, { code: 0, signal: null }, 'SIGTERM ends zqboard with status 0');
}

const seen = (page, selector) => page.locator(selector).isVisible();
const actions = (page) => page.$$eval('#results .action', (badges) => badges.map((b) => b.textContent));

// Nothing outside the screen, no scrolling, and nothing cut off by the panel that holds it (the
// lists that scroll and the map's own panes are their own affair).
async function checkWhole(page, label) {
  for (const [width, height] of [[1920, 1080], [1280, 720]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(150);
    const faults = await page.evaluate(() => {
      const faults = [];
      const root = document.documentElement;
      if (root.scrollWidth > innerWidth) faults.push(`scrolls sideways: ${root.scrollWidth}`);
      if (root.scrollHeight > innerHeight) faults.push(`scrolls down: ${root.scrollHeight}`);
      const inside = (box, frame) => box.left >= frame.left - 1 && box.top >= frame.top - 1 &&
        box.right <= frame.right + 1 && box.bottom <= frame.bottom + 1;
      const screen = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
      for (const element of document.body.querySelectorAll('*')) {
        if (element.parentElement.closest('.scrolls, .leaflet-container')) continue;
        const box = element.getBoundingClientRect();
        if (box.width === 0 && box.height === 0) continue;
        const panel = element.parentElement.closest('main > section');
        const name = element.tagName + (element.id ? '#' + element.id : '') + ' ' + (element.textContent || '').slice(0, 30);
        if (!inside(box, screen)) faults.push(`off the screen: ${name}`);
        else if (panel && !inside(box, panel.getBoundingClientRect())) faults.push(`cut off: ${name}`);
      }
      return faults;
    });
    assert.deepEqual(faults, [], `${label} at ${width} x ${height}`);
    await page.screenshot({ path: path.join(work, `board-${label}-${width}x${height}.png`) });
  }
}

const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim() });
let board;
try {
  // Run A: a real first assessment, then a recalculation that changes two actions.
  realRun(false);
  const first = lastLine();
  appendLater((line) => {
    line.machine_time = new Date().toISOString().replace(/\.\d+Z$/, '+00:00');
    line.results[0].action = line.results[1].action = 'Evacuate';
    line.results[4].action = 'None';
    line.results.forEach((r) => { r.concentration_ppm *= 2; });
  });
  board = await startBoard();
  step(`zqboard at ${board.url}`);
  const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
  const dialogs = [];
  page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(board.url);

  // The latest assessment: its five actions by word and by colour, what changed, the facts.
  await page.waitForFunction(() => document.querySelectorAll('#results .action').length === 5);
  assert.deepEqual(await actions(page), ['Evacuate', 'Evacuate', 'Shelter', 'Shelter', 'None']);
  const colours = await page.$$eval('#results .action', (badges) => badges.map((b) => getComputedStyle(b).backgroundColor));
  assert.deepEqual(colours, ['rgb(219, 20, 20)', 'rgb(219, 20, 20)', 'rgb(255, 140, 0)', 'rgb(255, 140, 0)', 'rgb(26, 158, 51)']);
  assert.equal(await page.textContent('#title'), first.title);
  assert.equal(await page.textContent('#chemical'), 'Anhydrous Hydrogen Flouride (AHF)');
  assert.match(await page.textContent('#change-list'), /3 distances changed action/);
  assert.match(await page.textContent('#change-list'), /concentration × 2/);
  assert.match(await page.textContent('#age'), /s ago/);
  assert.equal(await seen(page, '#exercise'), false);
  assert.equal(await seen(page, '#not-live'), false);

  // The map: the five bands in their action's colour, the release point, the rings, scale and north.
  await page.waitForFunction(() => document.querySelectorAll('path.band').length === 5);
  const fills = await page.$$eval('path.band', (bands) => bands.map((b) => b.getAttribute('fill')));
  assert.deepEqual(fills, ['#db1414', '#db1414', '#ff8c00', '#ff8c00', '#1a9e33']);
  assert.equal(await page.locator('path.release-point').count(), 1);
  assert.equal(await page.locator('path.range-ring').count(), 5);
  assert.equal(await seen(page, '.leaflet-control-scale'), true);
  assert.equal(await page.textContent('.north'), 'N ↑');
  // The plot, and the paper: the run's printed report as a PDF.
  await page.waitForFunction(() => document.querySelector('#plot').naturalWidth > 0);
  const fetched = async (selector) => page.request.get(new URL(await page.getAttribute(selector, 'href'), board.url).href);
  const pdf = await fetched('#reports a[href^="/api/report.pdf"]');
  assert.equal(pdf.status(), 200);
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  assert.equal((await pdf.body()).subarray(0, 5).toString(), '%PDF-');
  // The CAP alert of the later assessment updates the first one's.
  const cap = await (await fetched('#reports a[href^="/api/cap.xml"]')).text();
  assert.match(cap, /<status>Actual<\/status>/);
  assert.match(cap, /<msgType>Update<\/msgType>/);
  assert.match(cap, new RegExp(`<identifier>ZEPHRAX-${first.run_id}-2</identifier>`));
  assert.match(cap, new RegExp(`<references>zephrax@plant.example,ZEPHRAX-${first.run_id}-1,`));
  step('latest assessment, map, plot, paper and CAP alert shown');
  await checkWhole(page, 'latest');
  if (process.env.BOARD_SCREENSHOT) fs.copyFileSync(path.join(work, 'board-latest-1920x1080.png'), process.env.BOARD_SCREENSHOT);

  // The timeline: the first assessment in place of the latest, marked, and the way back.
  assert.equal(await page.locator('#timeline button').count(), 2);
  await page.click('#timeline button[data-index="1"]');
  assert.equal(await seen(page, '#earlier'), true);
  assert.match(await page.textContent('#earlier'), /NOT THE LATEST/);
  assert.deepEqual(await actions(page), Array(5).fill('Shelter'));
  assert.match(await page.textContent('#change-list'), /first assessment of this run/);
  await checkWhole(page, 'earlier');
  await page.click('#back');
  assert.equal(await seen(page, '#earlier'), false);
  assert.deepEqual(await actions(page), ['Evacuate', 'Evacuate', 'Shelter', 'Shelter', 'None']);
  step('timeline chosen and back');

  // Live: a real exercise run's line is on the page within a second of its writing, marked.
  realRun(true);
  const written = Date.now();
  await page.waitForFunction(() => !document.querySelector('#exercise').hidden &&
    document.querySelectorAll('#timeline button').length === 1, null, { timeout: 1000 });
  step(`the exercise run's line shown ${Date.now() - written} ms after zqstart ended`);
  assert.equal(await page.innerText('#exercise'), 'EXERCISE EXERCISE EXERCISE');
  assert.equal(await page.$eval('#exercise-border', (b) => getComputedStyle(b).borderTopColor), 'rgb(192, 0, 192)');
  assert.deepEqual(await actions(page), Array(5).fill('Shelter'));
  const drill = await (await fetched('#reports a[href^="/api/cap.xml"]')).text();
  assert.match(drill, /<status>Exercise<\/status>/);
  assert.match(drill, /<msgType>Alert<\/msgType>/);

  // The server stopped: NOT LIVE at the top within seconds, the marks still on.
  await stopBoard(board);
  const stopped = Date.now();
  await page.waitForSelector('#not-live', { state: 'visible', timeout: 5000 });
  step(`NOT LIVE ${Date.now() - stopped} ms after the server stopped`);
  assert.match(await page.innerText('#not-live'), /^NOT LIVE since \d\d:\d\d:\d\d/);
  await checkWhole(page, 'not-live');

  // Meanwhile a new run, whose later line names a hostile chemical; the server back: the page
  // catches up by itself and shows the name as the characters it is.
  realRun(false);
  appendLater((line) => { line.source.chemical.full_name = HOSTILE; });
  board = await startBoard(new URL(board.url).port);
  await page.waitForSelector('#not-live', { state: 'hidden', timeout: 8000 });
  await page.waitForFunction(() => document.querySelectorAll('#timeline button').length === 2);
  step('live again after the restart, caught up');
  assert.equal(await page.textContent('#chemical'), `${HOSTILE} (AHF)`);
  assert.equal(await seen(page, '#exercise'), false);
  await page.waitForTimeout(300);
  assert.equal(await page.locator('img[src="x"]').count(), 0);
  assert.deepEqual(dialogs, [], 'no script of the log ran');
  assert.deepEqual(errors, [], 'the page ran without errors');
} catch (error) {
  console.error(`the page's screenshots are kept in ${work}`);
  throw error;
} finally {
  await browser.close();
  if (board && board.exitCode === null) board.kill('SIGTERM');
}
fs.rmSync(work, { recursive: true, force: true });
step('passed');
