// The file preview in the real shell: fixtures made in the session's own home, opened by
// UI_COMMAND as the explorer and the agent open them, each body checked within 5 s; a WebM made
// by the real encoder plays from memory and seeks; a one-page PDF draws. Screenshots go under
// build/artifacts/.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { tinyPdf } from './fixtures/display/tiny-pdf.mjs';
import { waitFor } from './lib/harness.mjs';
import { startRealDesktop } from './lib/real-desktop.mjs';

/** Each preview must show within this. */
const SHOWN_MS = 5_000;

/** A ZIP container of one stored member, written by hand: enough for the OpenDocument check. */
function storedZip(name, text) {
  const data = Buffer.from(text);
  const file = Buffer.from(name);
  const crc = crc32(data);
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);
  local.writeUInt32LE(crc, 14);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(data.length, 22);
  local.writeUInt16LE(file.length, 26);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(20, 4);
  central.writeUInt16LE(20, 6);
  central.writeUInt32LE(crc, 16);
  central.writeUInt32LE(data.length, 20);
  central.writeUInt32LE(data.length, 24);
  central.writeUInt16LE(file.length, 28);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(46 + file.length, 12);
  end.writeUInt32LE(30 + file.length + data.length, 16);
  return Buffer.concat([local, file, data, central, file, end]);
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

describe('the file preview in the real shell', { timeout: 240_000 }, () => {
  let desktop;
  let files;
  const exec = (fn, ...args) => desktop.session.exec(fn, ...args);

  before(async () => {
    desktop = await startRealDesktop('preview-shell');
    await waitFor(async () => (await desktop.agent.state()).event_streams === 1, {
      what: "the shell's event stream",
    });
    files = desktop.home.home;
    const nul = Buffer.alloc(1024 * 1024, 0x61);
    nul[100] = 0;
    const csv = ['id,name,price', ...Array.from({ length: 1000 }, (_, i) => `${i},n${i},${i}`)];
    const fixtures = {
      'big.log': Buffer.alloc(3 * 1024 * 1024, 0x61),
      'nul.txt': nul,
      'data.json': '{"a":[1,2],"b":{"c":"d"}}',
      'table.csv': csv.join('\n'),
      'book.xlsx': 'not really a workbook',
      'bundle.tar': Buffer.alloc(1024, 0),
      'letter.odt': storedZip('mimetype', 'application/vnd.oasis.opendocument.text'),
      'page.pdf': tinyPdf(),
      // Just under the 2 MB limit: drawn in blocks, each highlighted as it comes into view.
      'big.ts': Array.from({ length: 60_000 }, (_, i) => `const v${i} = ${i}; // ${i}`)
        .join('\n')
        .slice(0, 2_000_000),
    };
    for (const [name, bytes] of Object.entries(fixtures)) writeFileSync(join(files, name), bytes);
    execFileSync('gst-launch-1.0', [
      '-q',
      'videotestsrc',
      'num-buffers=60',
      '!',
      'video/x-raw,width=320,height=240,framerate=15/1',
      '!',
      'vp8enc',
      '!',
      'webmmux',
      '!',
      'filesink',
      `location=${join(files, 'clip.webm')}`,
    ]);
  });

  after(async () => {
    await desktop?.stop();
  });

  const body = () =>
    exec(() => document.querySelector('[data-testid="preview-body"]')?.textContent ?? null);
  const header = () =>
    exec(
      () =>
        document.querySelector('[data-testid="file-preview"] .text-\\[12px\\]')?.textContent ?? '',
    );

  /** Opens one file as the only preview and waits until its body shows `want`. */
  async function preview(name, want) {
    await desktop.agent.emit('UI_COMMAND', { surface: 'filePreview', action: 'close' });
    await waitFor(async () => (await body()) === null, { what: 'the preview closed' });
    await desktop.agent.emit('UI_COMMAND', {
      surface: 'filePreview',
      action: 'open',
      params: { file: { path: join(files, name), name } },
    });
    return waitFor(
      async () => {
        const text = await body();
        return (
          text !== null &&
          (typeof want === 'string' ? text.includes(want) : want.test(text)) &&
          text
        );
      },
      { timeout: SHOWN_MS, what: `${name} showing ${want}` },
    );
  }

  it('refuses, dumps, indents and tabulates text files', async () => {
    await preview('big.log', 'File too large to preview (limit: 2 MB)');
    await preview('nul.txt', 'Binary file · showing first 512 bytes');
    await desktop.screenshot('preview-hex.png');
    const json = await preview('data.json', '"c": "d"');
    assert.equal(json, '{\n  "a": [\n    1,\n    2\n  ],\n  "b": {\n    "c": "d"\n  }\n}');
    assert.match(await header(), / · 9 lines$/);
    await preview('table.csv', 'Showing 500 of 1000 rows · 3 columns');
    assert.equal(await exec(() => document.querySelectorAll('tbody tr').length), 500);
    await desktop.screenshot('preview-table.png');
  });

  it('shows a 2 MB source at once and highlights the part scrolled to', async () => {
    await preview('big.ts', 'const v0 = 0;');
    const highlighted = (which) =>
      exec((w) => {
        const blocks = document.querySelectorAll('[data-testid="preview-code"] code > div');
        const block = w === 'first' ? blocks[0] : blocks[blocks.length - 1];
        return block?.querySelector('.hljs-keyword') != null;
      }, which);
    await waitFor(() => highlighted('first'), {
      timeout: SHOWN_MS,
      what: 'the first lines coloured',
    });
    assert.equal(await highlighted('last'), false, 'the end waits until it is seen');
    await exec(() => {
      const panel = document.querySelector('[data-testid="preview-code"]');
      panel.scrollTop = panel.scrollHeight;
    });
    await waitFor(() => highlighted('last'), {
      timeout: SHOWN_MS,
      what: 'the last lines coloured',
    });
    await desktop.screenshot('preview-big-source.png');
  });

  it('asks the agent for workbooks and names what it cannot read', async () => {
    await preview('book.xlsx', 'Could not load spreadsheet natively');
    await desktop.agent.route({
      method: 'POST',
      path: '/execute_tool',
      tool: 'READ_SPREADSHEET',
      json: {
        success: true,
        headers: ['k', 'v'],
        rows: [
          ['a', 1],
          ['b', 2],
          ['c', 3],
        ],
      },
    });
    await preview('book.xlsx', 'Showing 3 of 3 rows · 2 columns');
    await preview('bundle.tar', /^Could not read archive: .+/);
    await preview('letter.odt', 'Native preview for odt is not fully supported yet.');
  });

  it('plays a WebM from memory and seeks it to half way', async () => {
    await preview('clip.webm', '0:00');
    const video = () =>
      exec(() => {
        const v = document.querySelector('[data-testid="preview-video"]');
        return v && { src: v.src, duration: v.duration, time: v.currentTime, ready: v.readyState };
      });
    const playing = await waitFor(
      async () => {
        const v = await video();
        return v && v.ready >= 2 && Number.isFinite(v.duration) && v.duration > 0 && v;
      },
      { timeout: SHOWN_MS, what: 'the clip playable' },
    );
    assert.match(playing.src, /^blob:/);
    await exec(() => {
      const seek = document.querySelector('[aria-label="Seek"]');
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      set.call(seek, '500');
      seek.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await waitFor(
      async () => {
        const v = await video();
        return Math.abs(v.time - v.duration / 2) < 0.5;
      },
      { timeout: SHOWN_MS, what: 'the clip at half way' },
    );
    await desktop.screenshot('preview-video.png');
  });

  it('draws a one-page PDF in its frame', async () => {
    await preview('page.pdf', '');
    // The frame shows only bytes checked to be a PDF: "shown" means they passed.
    await waitFor(
      () =>
        exec(() => {
          const box = document.querySelector('[data-testid="preview-body"] [data-pdf]');
          return box?.dataset.pdf === 'shown' && box.querySelector('iframe') !== null;
        }),
      { timeout: SHOWN_MS, what: 'the PDF frame' },
    );
    await new Promise((r) => setTimeout(r, 1_500));
    await desktop.screenshot('preview-pdf.png');
  });
});
