// Runs inside scripts/with-sway as the test user, for explorer_shell.test.mjs: the stand-in agent
// on its socket and the real shell on the headless sway, the file explorer opened on a folder of
// the private home. Each file operation is made as a person makes it (buttons, keys, double
// clicks) and the disk is read after each. Prints one JSON report.
//   node explorer_sway_scenario.mjs WEBDRIVER SWAY_SHELL
import { spawn } from 'node:child_process';
import {
  existsSync,
  lstatSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const load = (index) => import(pathToFileURL(process.argv[index]).href);
const { Session } = await load(2);
const { startShellSession, until, sleep } = await load(3);

const report = { errors: [], steps: {} };
let shell = null;
let agent = null;
let agentLog = '';

// A change a person makes shows on the disk within this.
const ON_DISK_MS = 5_000;
// An image tile's thumbnail is drawn within this.
const THUMBNAIL_MS = 3_000;

const KEY = { control: '\uE009', enter: '\uE007', delete: '\uE017', f2: '\uE032' };
const ONE_PIXEL_PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

const home = process.env.HOME;
const work = join(home, 'work');
const target = join(home, 'target');
mkdirSync(work, { recursive: true });
mkdirSync(target, { recursive: true });
writeFileSync(join(work, 'a.txt'), 'alpha\n');
writeFileSync(join(work, 'b.txt'), 'beta here\n');
writeFileSync(join(work, 'pic.png'), ONE_PIXEL_PNG);
writeFileSync(join(work, '.secret'), 'hidden\n');
writeFileSync(join(target, 'keep.txt'), 'kept\n');
symlinkSync(target, join(work, 'link'));

const socketPath = join(process.env.XDG_RUNTIME_DIR, 'tarni', 'tarni.sock');
function control(path, body) {
  return new Promise((resolve, reject) => {
    const req = request(
      { socketPath, method: 'POST', path: `/_test/${path}`, headers: { Host: 'localhost' } },
      (res) => {
        res.resume();
        res.on('end', () => resolve(res.statusCode));
      },
    );
    req.on('error', reject);
    req.end(JSON.stringify(body));
  });
}
const exists = (path) => {
  try {
    lstatSync(path);
    return true;
  } catch {
    return false;
  }
};
const onDisk = (check, what) => until(async () => check(), what, ON_DISK_MS);

try {
  agent = spawn(process.env.AGENT_BIN, ['--test'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: process.env,
  });
  agent.stdout.on('data', (d) => (agentLog += d));
  agent.stderr.on('data', (d) => (agentLog += d));
  await until(async () => existsSync(socketPath), "the agent's socket", 10_000);

  shell = await startShellSession(Session);
  const { session } = shell;
  const exec = (fn, ...args) => session.exec(fn, ...args);
  const tileCss = (name) => `[data-testid="explorer-body"] [aria-label="${name}"]`;
  const hasTile = (name) => exec((css) => document.querySelector(css) !== null, tileCss(name));
  const click = async (css) => session.click(await session.find(css));
  const press = (...chord) =>
    session.perform([
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          ...chord.map((value) => ({ type: 'keyDown', value })),
          ...chord.toReversed().map((value) => ({ type: 'keyUp', value })),
        ],
      },
    ]);
  const type = async (text) => {
    for (const letter of text) await press(letter);
  };
  const doubleClick = async (css) =>
    session.perform([
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          {
            type: 'pointerMove',
            origin: { 'element-6066-11e4-a52e-4f735466cecf': await session.find(css) },
            x: 0,
            y: 0,
          },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      },
    ]);
  const status = () =>
    exec(() => document.querySelector('[data-testid="explorer-status"]')?.textContent ?? '');
  const toastShows = (text) =>
    until(
      () => exec((t) => document.body.textContent.includes(t), text),
      `the toast "${text}"`,
      ON_DISK_MS,
    );
  const inFolder = (path, what) =>
    until(
      () =>
        exec(
          (p) =>
            [...document.querySelectorAll('[data-testid="explorer-body"] [data-path]')].every(
              (tile) => tile.dataset.path.startsWith(`${p}/`),
            ) && document.querySelector('[data-testid="explorer-status"]') !== null,
          path,
        ),
      what,
      ON_DISK_MS,
    );

  await until(
    () =>
      exec(
        () =>
          document.querySelector('[data-testid="intro-layer"]') === null &&
          document.querySelector('[data-testid="desktop"]') !== null,
      ),
    'the desktop after its intro',
    30_000,
  );
  await control('emit', {
    type: 'UI_COMMAND',
    payload: { surface: 'fileExplorer', action: 'open', params: { path: work } },
  });
  await until(() => hasTile('a.txt'), 'the work folder listed', 20_000);

  report.steps.thumbnail = await until(
    () =>
      exec((css) => {
        const img = document.querySelector(`${css} img`);
        return img !== null && img.complete && img.naturalWidth > 0;
      }, tileCss('pic.png')),
    'the picture thumbnail',
    THUMBNAIL_MS,
  ).catch(() => false);
  report.steps.dotFileBefore = await hasTile('.secret');
  await session.screenshot('explorer-files.png');

  // New Folder "x", then renamed "y".
  await click('[aria-label="File Explorer"] button[aria-label="New folder"]');
  await until(
    () => exec(() => document.activeElement?.getAttribute('aria-label') === 'Folder name'),
    'the folder name field',
    5_000,
  );
  await press(KEY.control, 'a');
  await type('x');
  await press(KEY.enter);
  report.steps.created = await onDisk(
    () => lstatSync(join(work, 'x')).isDirectory(),
    'x on disk',
  ).catch(() => false);
  await until(() => hasTile('x'), 'the x tile', ON_DISK_MS);
  await click(tileCss('x'));
  await press(KEY.f2);
  await until(
    () => exec(() => document.activeElement?.getAttribute('aria-label') === 'New name'),
    'the rename field',
    5_000,
  );
  await press(KEY.control, 'a');
  await type('y');
  await press(KEY.enter);
  report.steps.renamed = await onDisk(
    () => exists(join(work, 'y')) && !exists(join(work, 'x')),
    'x renamed y on disk',
  ).catch(() => false);

  // a.txt copied into y; a second paste is refused and leaves the copy as it was.
  await until(() => hasTile('y'), 'the y tile', ON_DISK_MS);
  await click(tileCss('a.txt'));
  await press(KEY.control, 'c');
  await doubleClick(tileCss('y'));
  await inFolder(join(work, 'y'), 'the y folder');
  await until(async () => (await status()).startsWith('0 items'), 'y listed empty', ON_DISK_MS);
  await press(KEY.control, 'v');
  report.steps.copied = await onDisk(
    () => readFileSync(join(work, 'y', 'a.txt'), 'utf8') === 'alpha\n',
    'the copy in y',
  ).catch(() => false);
  await until(() => hasTile('a.txt'), 'the copy listed in y', ON_DISK_MS);
  await press(KEY.control, 'v');
  report.steps.secondPasteRefused = await toastShows('already exists').catch(() => false);
  await sleep(500);
  report.steps.yAfterSecondPaste = readdirSync(join(work, 'y'));
  report.steps.copyAfterSecondPaste = readFileSync(join(work, 'y', 'a.txt'), 'utf8');

  // b.txt moved onto a b.txt already in y: refused, both kept.
  writeFileSync(join(work, 'y', 'b.txt'), 'the other beta\n');
  await click('[aria-label="File Explorer"] button[aria-label="Parent folder"]');
  await until(() => hasTile('b.txt'), 'the work folder again', ON_DISK_MS);
  await click(tileCss('b.txt'));
  await press(KEY.control, 'x');
  await doubleClick(tileCss('y'));
  await until(() => hasTile('b.txt'), 'y with its own b.txt', ON_DISK_MS);
  await press(KEY.control, 'v');
  report.steps.moveRefused = await toastShows('already exists').catch(() => false);
  await sleep(500);
  report.steps.bothKept = [
    readFileSync(join(work, 'b.txt'), 'utf8'),
    readFileSync(join(work, 'y', 'b.txt'), 'utf8'),
  ];

  // y deleted after its question; the link deleted leaves the folder it points at.
  await click('[aria-label="File Explorer"] button[aria-label="Parent folder"]');
  await until(() => hasTile('y'), 'the work folder once more', ON_DISK_MS);
  const deleteAfterQuestion = async (name) => {
    // The listing is drawn anew after each change on disk: the tile may be between two drawings.
    await until(() => hasTile(name), `the ${name} tile`, ON_DISK_MS);
    await click(tileCss(name));
    await press(KEY.delete);
    const question = await until(
      () => exec(() => document.querySelector('dialog[aria-label="Delete?"]')?.textContent ?? null),
      `the question for ${name}`,
      5_000,
    );
    // The dialog fades in: its button takes a click once it is drawn.
    await until(
      () => click('dialog[aria-label="Delete?"] button[type="submit"]').then(() => true),
      `the Delete button for ${name}`,
      5_000,
    );
    return question;
  };
  report.steps.deleteQuestion = await deleteAfterQuestion('y');
  report.steps.deleted = await onDisk(() => !exists(join(work, 'y')), 'y gone from disk').catch(
    () => false,
  );
  await until(async () => !(await hasTile('y')), 'the y tile gone', ON_DISK_MS);
  report.steps.linkQuestion = await deleteAfterQuestion('link');
  report.steps.linkDeleted = await onDisk(() => !exists(join(work, 'link')), 'the link gone').catch(
    () => false,
  );
  report.steps.targetKept = readdirSync(target);

  // Dot-files come and go with the hidden-files toggle.
  await click('[aria-label="File Explorer"] button[aria-label="Show hidden files"]');
  report.steps.dotFileShown = await until(
    () => hasTile('.secret'),
    'the dot-file shown',
    ON_DISK_MS,
  ).catch(() => false);
  await click('[aria-label="File Explorer"] button[aria-label="Hide hidden files"]');
  report.steps.dotFileHidden = await until(
    async () => !(await hasTile('.secret')),
    'the dot-file hidden',
    ON_DISK_MS,
  ).catch(() => false);
  await session.screenshot('explorer-after-operations.png');
} catch (e) {
  report.errors.push(String(e?.stack ?? e));
} finally {
  await shell?.stop();
  agent?.kill('SIGTERM');
  report.log = `${(shell?.log() ?? '').slice(-3000)}\n--- agent ---\n${agentLog.slice(-1000)}`;
  process.stdout.write(`${JSON.stringify(report)}\n`);
  process.exit(0);
}
