import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { loadPreview, OUTSIDE_APP, type PreviewIo } from './load-preview';

const MB = 1024 * 1024;

/** A file system of one file: its bytes, or only a size for files never to be read. */
function io(file: { bytes?: Uint8Array; size?: number }, tool?: (args: unknown) => unknown) {
  const reads: string[] = [];
  const fake: PreviewIo = {
    inApp: () => true,
    fileSize: () => Promise.resolve(file.size ?? file.bytes?.length ?? 0),
    readBinaryFile: (path) => {
      reads.push(path);
      return file.bytes ? Promise.resolve(file.bytes) : Promise.reject(new Error('no such file'));
    },
    readTextFile: (path) => {
      reads.push(path);
      return Promise.resolve(new TextDecoder().decode(file.bytes));
    },
    assetUrl: (path) => Promise.resolve(`asset://localhost/${encodeURIComponent(path)}`),
    executeTool: (name, args) =>
      Promise.resolve(name === 'READ_SPREADSHEET' && tool ? tool(args) : null),
  };
  return { fake, reads };
}

const text = (value: string) => new TextEncoder().encode(value);

describe('loading a file', () => {
  it('refuses a text file above 2 MB without reading it', async () => {
    const { fake, reads } = io({ size: 3 * MB });
    const { preview } = await loadPreview('/var/log/big.log', fake);
    expect(preview).toEqual({ show: 'error', error: 'File too large to preview (limit: 2 MB)' });
    expect(reads).toEqual([]);
  });

  it('shows the first 512 bytes of a file with a NUL at byte 100', async () => {
    const bytes = new Uint8Array(MB).fill(0x61);
    bytes[100] = 0;
    const { preview } = await loadPreview('/a/data.txt', io({ bytes }).fake);
    expect(preview.show).toBe('binary');
    expect(preview.show === 'binary' && preview.bytes.length).toBe(512);
  });

  it('indents JSON that parses, counting the indented lines, and keeps what does not', async () => {
    const good = await loadPreview('/a/x.json', io({ bytes: text('{"a":[1,2]}') }).fake);
    expect(good.preview).toEqual({
      show: 'text',
      text: '{\n  "a": [\n    1,\n    2\n  ]\n}',
      lines: 6,
      highlight: true,
    });
    const bad = await loadPreview('/a/x.json', io({ bytes: text('{"a":') }).fake);
    expect(bad.preview).toMatchObject({ text: '{"a":', lines: 1 });
  });

  it('decodes invalid UTF-8 with replacement characters', async () => {
    const { preview } = await loadPreview(
      '/a/x.txt',
      io({ bytes: Uint8Array.of(0x61, 0xff, 0x62) }).fake,
    );
    expect(preview).toMatchObject({ text: 'a\uFFFDb' });
  });

  it('shows 500 of 1000 CSV rows with the header as columns', async () => {
    const lines = ['id,name,price', ...Array.from({ length: 1000 }, (_, i) => `${i},n${i},${i}.5`)];
    const { preview } = await loadPreview('/a/t.csv', io({ bytes: text(lines.join('\n')) }).fake);
    expect(preview).toMatchObject({ show: 'table', headers: ['id', 'name', 'price'], total: 1000 });
    expect(preview.show === 'table' && preview.rows.length).toBe(500);
    expect(preview.show === 'table' && preview.rows[499]).toEqual(['499', 'n499', '499.5']);
  });

  it.each([
    ['an empty CSV', '/a/e.csv', undefined],
    ['success false', '/a/w.xlsx', { success: false }],
    ['no reply', '/a/w.xlsx', null],
    ['headers that are no list', '/a/w.xlsx', { success: true, headers: 'a,b', rows: [] }],
    ['rows that are no list', '/a/w.xlsx', { success: true, headers: ['a'], rows: { 0: 1 } }],
    ['a row that is no list', '/a/w.xlsx', { success: true, headers: ['a'], rows: ['x'] }],
  ])('gives "Could not load spreadsheet natively" for %s', async (_, path, reply) => {
    const { preview } = await loadPreview(path, io({ bytes: text('') }, () => reply).fake);
    expect(preview).toEqual({ show: 'error', error: 'Could not load spreadsheet natively' });
  });

  it('asks the spreadsheet tool for 500 rows and shows its table', async () => {
    const asked: unknown[] = [];
    const reply = { success: true, headers: ['a', 7], rows: [[1, null], ['x'], [true, 2, 3]] };
    const { preview } = await loadPreview(
      '/a/w.xlsx',
      io({ size: 10 }, (args) => {
        asked.push(args);
        return reply;
      }).fake,
    );
    expect(asked).toEqual([{ path: '/a/w.xlsx', preview_rows: 500 }]);
    expect(preview).toEqual({
      show: 'table',
      headers: ['a', '7'],
      rows: [['1', ''], ['x'], ['true', '2', '3']],
      total: 3,
    });
  });

  it.each([
    ['/a/big.zip', 'Could not read archive: the file is larger than 100 MB'],
    ['/a/big.docx', 'Could not read document natively: the file is larger than 100 MB'],
  ])('refuses %s above 100 MB without reading it', async (path, error) => {
    const { fake, reads } = io({ size: 101 * MB });
    expect((await loadPreview(path, fake)).preview).toEqual({ show: 'error', error });
    expect(reads).toEqual([]);
  });

  it('tells a tar, a doc, an odt and a camera image apart', async () => {
    const notZip = io({ bytes: text('plain bytes, no container') }).fake;
    const zip = new JSZip();
    zip.file('content.xml', '<office:document/>');
    const odt = io({ bytes: await zip.generateAsync({ type: 'uint8array' }) }).fake;
    const tar = (await loadPreview('/a/b.tar', notZip)).preview;
    const doc = (await loadPreview('/a/b.doc', notZip)).preview;
    expect(tar.show === 'error' && tar.error).toMatch(/^Could not read archive: .+/);
    expect(doc.show === 'error' && doc.error).toMatch(/^Could not read document natively: .+/);
    expect((await loadPreview('/a/b.odt', odt)).preview).toEqual({
      show: 'notice',
      text: 'Native preview for odt is not fully supported yet.',
    });
    expect((await loadPreview('/a/IMG.HEIC', notZip)).preview).toEqual({
      show: 'notice',
      text: 'Native preview for heic is not fully supported yet.',
    });
  });

  it('refuses media above 512 MB and points images and PDFs at the asset URL', async () => {
    expect((await loadPreview('/v/big.webm', io({ size: 513 * MB }).fake)).preview).toEqual({
      show: 'error',
      error: 'File too large to preview (limit: 512 MB)',
    });
    expect((await loadPreview('/v/a b.pdf', io({ size: 5 }).fake)).preview).toEqual({
      show: 'asset',
      kind: 'pdf',
      url: 'asset://localhost/%2Fv%2Fa%20b.pdf',
    });
  });

  it('says a read failure and that files show only inside the application', async () => {
    expect((await loadPreview('/a/gone.txt', io({ size: 4 }).fake)).preview).toEqual({
      show: 'error',
      error: 'Could not read file: no such file',
    });
    const outside = { ...io({}).fake, inApp: () => false };
    expect((await loadPreview('/a/x.txt', outside)).preview).toEqual({
      show: 'error',
      error: OUTSIDE_APP,
    });
  });
});
