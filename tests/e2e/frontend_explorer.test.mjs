// The file explorer in Chromium against the stand-in agent's file tools over a temporary root:
// listing, typed paths, search, errors, the hover popup, cut/copy/paste, a refused rename and
// keys that belong to fields or to a minimised window.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { runClock, settle, startChromiumSuite, until } from './lib/frontend-page.mjs';
import { waitFor } from './lib/harness.mjs';

// A folder past what the grid draws whole.
const MANY = 1_200;

describe('file explorer in Chromium', { timeout: 180_000 }, () => {
  let agent;
  let page;
  let suite;
  let root;

  before(async () => {
    root = mkdtempSync(join(tmpdir(), 'explorer-root-'));
    mkdirSync(join(root, 'docs', 'old'), { recursive: true });
    writeFileSync(join(root, 'docs', 'report.txt'), 'first line\nsecond line\n');
    writeFileSync(join(root, 'docs', 'Report-2.md'), '# two');
    writeFileSync(join(root, 'docs', 'old', 'report-old.txt'), 'old');
    for (let i = 0; i < 10; i += 1) writeFileSync(join(root, `note${i}.txt`), `note ${i}`);
    mkdirSync(join(root, 'many'));
    for (let i = 0; i < MANY; i += 1) {
      writeFileSync(join(root, 'many', `file-${String(i).padStart(4, '0')}.txt`), '');
    }
    suite = await startChromiumSuite('frontend-explorer', {
      prepare: (stand) => stand.control('files/root', { path: root }),
      desktop: true,
      eventStream: true,
    });
    ({ agent, page } = suite);
  });
  after(async () => {
    await suite?.cleanup();
    rmSync(root, { recursive: true, force: true });
  });

  const explorer = () => page.getByRole('dialog', { name: 'File Explorer' });
  const tile = (name) => explorer().getByRole('button', { name, exact: true });
  const toolCalls = async (tool) =>
    (await agent.requestsTo('/execute_tool'))
      .map((r) => JSON.parse(r.body))
      .filter((body) => body.tool_name === tool);
  const shows = (text, what = text) =>
    waitFor(async () => (await explorer().getByText(text).count()) > 0, { what, timeout: 10_000 });
  const openExplorer = async () => {
    await agent.emit('UI_COMMAND', { action: 'open', surface: 'fileExplorer' });
    await waitFor(async () => (await explorer().count()) === 1, { what: 'the explorer' });
    await runClock(page, 100);
  };
  const typeSearch = async (text) => {
    const box = explorer().getByRole('textbox', { name: 'Ask Agent or Search' });
    await box.click();
    await box.fill('');
    await box.pressSequentially(text);
    await box.press('Enter');
    await settle(300);
  };

  it('lists the root, a typed path without history, and searches the current folder', async () => {
    await agent.control('requests/clear');
    await openExplorer();
    await waitFor(async () => (await tile('docs').count()) === 1, { what: 'the root listing' });
    const [start] = await toolCalls('LIST_FILES');
    assert.deepEqual(start.args, { path: '/', show_hidden: false });

    await typeSearch('/docs');
    await waitFor(async () => (await tile('report.txt').count()) === 1, { what: '/docs' });
    assert.equal(await explorer().getByRole('button', { name: 'Back' }).isDisabled(), true);

    await typeSearch('report');
    await shows('Found 3 matches');
    const [search] = await toolCalls('SEARCH_FILES');
    assert.deepEqual(search.args, { query: 'report', path: '/docs' });
  });

  it('shows a failure status and an unreachable agent with Retry', async () => {
    await agent.route({
      method: 'POST',
      path: '/execute_tool',
      tool: 'LIST_FILES',
      status: 500,
      json: {},
    });
    await typeSearch('/');
    await shows('Server error: 500');
    await agent.stop();
    await explorer().getByRole('button', { name: 'Retry' }).click();
    await shows(/^Connection error: /, 'the connection error');
    assert.equal(await explorer().getByRole('button', { name: 'Retry' }).count(), 1);
    await agent.start();
    await agent.control('files/root', { path: root });
    await explorer().getByRole('button', { name: 'Retry' }).click();
    await waitFor(async () => (await tile('report.txt').count()) === 1, { what: '/docs again' });
  });

  it('asks for the first lines after 900 ms of hovering, none while sweeping', async () => {
    await typeSearch('/');
    await waitFor(async () => (await tile('note0.txt').count()) === 1, { what: 'the root' });
    await agent.control('requests/clear');
    // The page takes the pointer's moves in its own time; the clock moves only once it has.
    const hovered = (name) =>
      until(
        page,
        (path) => {
          const marked = [...document.querySelectorAll('[data-hovered]')];
          return path === null ? marked.length === 0 : marked.some((t) => t.dataset.path === path);
        },
        name,
        `the pointer on ${name ?? 'no tile'}`,
      );
    // Ten tiles swept within 700 ms of the page clock: no request.
    for (let i = 0; i < 10; i += 1) {
      await tile(`note${i}.txt`).hover();
      await hovered(`/note${i}.txt`);
      await page.clock.runFor(70);
    }
    await page.mouse.move(5, 5);
    await hovered(null);
    await runClock(page, 1000);
    assert.deepEqual(await toolCalls('READ_FILE_CONTEXT'), []);

    await tile('note3.txt').hover();
    await hovered('/note3.txt');
    await runClock(page, 900);
    await shows('Agent Lens');
    const asked = await toolCalls('READ_FILE_CONTEXT');
    assert.deepEqual(
      asked.map((c) => c.args),
      [{ path: '/note3.txt', lines: 10 }],
    );
    await shows('note 3');
    await page.mouse.move(5, 5);
  });

  it('moves with Cut and Paste, refuses a second copy and a name with "/"', async () => {
    await tile('note1.txt').click();
    await page.keyboard.press('Control+x');
    await tile('docs').dblclick();
    await waitFor(async () => (await tile('report.txt').count()) === 1, { what: '/docs' });
    await page.keyboard.press('Control+v');
    await waitFor(async () => (await tile('note1.txt').count()) === 1, { what: 'the moved note' });
    assert.equal(existsSync(join(root, 'docs', 'note1.txt')), true);
    assert.equal(existsSync(join(root, 'note1.txt')), false);

    await tile('report.txt').click();
    await page.keyboard.press('Control+c');
    await page.keyboard.press('Control+v');
    await shows('Error: “report.txt” already exists');
    assert.deepEqual(await toolCalls('COPY_FILE'), []);

    await agent.control('requests/clear');
    await tile('report.txt').click();
    await page.keyboard.press('F2');
    const field = page.getByRole('textbox', { name: 'New name' });
    await field.press('End');
    // Backspace edits the name and does not leave the folder.
    for (let i = 0; i < 'report.txt'.length; i += 1) await field.press('Backspace');
    await field.pressSequentially('a/b');
    await field.press('Enter');
    await shows('File name cannot contain / or \\');
    assert.deepEqual(await toolCalls('MOVE_FILE'), []);
    // The refused copy's own refresh of /docs may land after the clear; leaving the folder would
    // list another path.
    const elsewhere = (await toolCalls('LIST_FILES')).filter((call) => call.args.path !== '/docs');
    assert.deepEqual(elsewhere, []);
  });

  it('keeps the chat bar field its Backspace and takes no keys while minimised', async () => {
    await agent.control('requests/clear');
    // The window lies over the chat bar: its header drags it aside, and back after.
    const dragBy = async (dx) => {
      const box = await explorer().boundingBox();
      await page.mouse.move(box.x + 6, box.y + 30);
      await page.mouse.down();
      for (let step = 1; step <= 10; step += 1) {
        await page.mouse.move(box.x + 6 + (dx * step) / 10, box.y + 30);
      }
      await page.mouse.up();
      const moved = await explorer().boundingBox();
      assert.ok(Math.abs(moved.x - box.x - dx) < 2, `the window moved by ${moved.x - box.x}`);
    };
    await dragBy(600);
    const chat = page.getByPlaceholder('Ask Agent...', { exact: true });
    await chat.click({ position: { x: 12, y: 10 } });
    await chat.pressSequentially('ab');
    await chat.press('Backspace');
    await settle(200);
    assert.deepEqual(await toolCalls('LIST_FILES'), []);
    await chat.fill('');
    await dragBy(-600);

    // Copied in /docs, shown at the root: a paste here would write /report.txt.
    await tile('report.txt').click();
    await page.keyboard.press('Control+c');
    await typeSearch('/');
    await waitFor(async () => (await tile('note0.txt').count()) === 1, { what: 'the root' });
    await tile('note0.txt').click();
    await explorer().getByRole('button', { name: 'Minimize' }).click();
    await until(
      page,
      () => {
        const box = document.querySelector('[aria-label="File Explorer"]');
        return box === null || box.getClientRects().length === 0;
      },
      null,
      'the explorer hidden',
    );
    await page.mouse.click(640, 300);
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Delete');
    await settle(300);
    assert.deepEqual(await toolCalls('COPY_FILE'), []);
    const question = page.getByRole('dialog', { name: 'Delete?', includeHidden: true });
    assert.equal(await question.count(), 0);
    assert.equal(existsSync(join(root, 'report.txt')), false);
  });

  it('draws a large folder by the rows in view, down to its last file and a revealed one', async () => {
    const reopen = async (params) => {
      await agent.emit('UI_COMMAND', { action: 'close', surface: 'fileExplorer' });
      await waitFor(async () => (await explorer().count()) === 0, { what: 'the explorer closed' });
      await agent.emit('UI_COMMAND', { action: 'open', surface: 'fileExplorer', params });
      await shows(`${MANY} items`);
    };
    const inView = (name) =>
      page.evaluate((n) => {
        const body = document
          .querySelector('[data-testid="explorer-body"]')
          .getBoundingClientRect();
        const tileBox = document.querySelector(`[aria-label="${n}"]`)?.getBoundingClientRect();
        return tileBox !== undefined && tileBox.top >= body.top && tileBox.bottom <= body.bottom;
      }, name);

    await reopen({ path: '/many' });
    await waitFor(() => inView('file-0000.txt'), { what: 'the first file' });
    const drawn = await explorer().locator('[data-path]').count();
    assert.ok(drawn > 0 && drawn < MANY / 2, `${drawn} tiles drawn of ${MANY}`);

    // The wheel down to the end: the last row is drawn where the scroll lands.
    const body = await page.getByTestId('explorer-body').boundingBox();
    await page.mouse.move(body.x + body.width / 2, body.y + body.height / 2);
    await waitFor(
      async () => {
        await page.mouse.wheel(0, 4_000);
        return inView(`file-${MANY - 1}.txt`);
      },
      { timeout: 30_000, what: 'the last file after scrolling' },
    );

    await reopen({ path: '/many', revealFile: '/many/file-0900.txt' });
    await waitFor(() => inView('file-0900.txt'), { what: 'the revealed file in view' }).catch(
      async (e) => {
        const info = await page.evaluate(() => {
          const b = document.querySelector('[data-testid="explorer-body"]');
          const t = [...b.querySelectorAll('[data-path]')].map((x) => x.dataset.path);
          return { top: b.scrollTop, h: b.scrollHeight, n: t.length, first: t[0], last: t.at(-1) };
        });
        throw new Error(`${e.message} ${JSON.stringify(info)}`);
      },
    );
  });
});
