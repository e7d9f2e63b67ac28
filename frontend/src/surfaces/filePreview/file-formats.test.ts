import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { archiveListing, docxText, pptxText } from './containers';
import { extensionOf, languageByExtension, previewKind } from './file-kinds';
import { formatSize, hexLines, parseDelimited } from './text-formats';

describe('file names', () => {
  it.each([
    ['/home/u/.bashrc', 'bashrc', 'bash', 'text'],
    ['/src/Makefile', 'makefile', 'makefile', 'text'],
    ['/src/Dockerfile', 'dockerfile', 'dockerfile', 'text'],
    ['/home/u/notes', 'notes', 'plaintext', 'text'],
    ['/a/b.TAR.GZ', 'gz', 'plaintext', 'archive'],
    ['/a/.config.json', 'json', 'json', 'text'],
    ['/a/deck.pptx', 'pptx', 'plaintext', 'document'],
    ['/a/IMG.HEIC', 'heic', 'plaintext', 'cameraImage'],
    ['/a/page.htm', 'htm', 'html', 'text'],
  ])('%s has the extension %s, language %s, kind %s', (path, extension, language, kind) => {
    expect(extensionOf(path)).toBe(extension);
    expect(languageByExtension(extension)).toBe(language);
    expect(previewKind(extension)).toBe(kind);
  });
});

describe('parseDelimited', () => {
  it.each([
    [
      'a quoted comma and line feed stay one cell',
      'h1,h2\n"x, y\nz",2',
      [
        ['h1', 'h2'],
        ['x, y\nz', '2'],
      ],
    ],
    ['two quotes inside quotes are one quote', '"say ""hi""",b', [['say "hi"', 'b']]],
    [
      'carriage returns are dropped',
      'a,b\r\nc,d\r\n',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    ['blank rows are dropped', 'a\n\n   \nb\n', [['a'], ['b']]],
    ['an empty last field is kept', 'a,', [['a', '']]],
    ['tabs split TSV', 'a\tb', [['a', 'b']]],
  ])('%s', (_, text, rows) => {
    expect(parseDelimited(text, text.includes('\t') ? '\t' : ',')).toEqual(rows);
  });
});

describe('display formats', () => {
  it.each([
    [512, '512 B'],
    [1536, '1.5 KB'],
    [3 * 1024 * 1024, '3.0 MB'],
  ])('formatSize(%d) is %s', (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });

  it('dumps 41 00 0A as one padded line', () => {
    expect(hexLines(Uint8Array.of(0x41, 0x00, 0x0a))).toEqual([
      `00000000  41 00 0A ${'   '.repeat(5)} ${'   '.repeat(8)} │A··│`,
    ]);
  });

  it('puts 17 bytes on two lines, the second at offset 00000010', () => {
    const lines = hexLines(new Uint8Array(17).fill(0x7e));
    expect(lines).toHaveLength(2);
    expect(lines[0]).toBe(`00000000  ${'7E '.repeat(8)} ${'7E '.repeat(8)} │${'~'.repeat(16)}│`);
    expect(lines[1]?.startsWith('00000010  7E ')).toBe(true);
  });
});

async function zipOf(members: Record<string, string>): Promise<Uint8Array> {
  const zip = new JSZip();
  for (const [name, text] of Object.entries(members)) zip.file(name, text);
  return zip.generateAsync({ type: 'uint8array' });
}

describe('Office files and archives', () => {
  it('lists twelve slides in the order of their member names, numbered 1 to 12', async () => {
    const slides: Record<string, string> = {};
    for (let n = 1; n <= 12; n++) {
      slides[`ppt/slides/slide${n}.xml`] =
        `<p:sld><a:p><a:r><a:t>Title ${n}</a:t></a:r></a:p></p:sld>`;
    }
    slides['ppt/slides/_rels/slide1.xml.rels'] = '<Relationships/>';
    const text = await pptxText(await zipOf(slides));
    const order = [...text.matchAll(/--- Slide (\d+) ---\nTitle (\d+)/g)].map((m) => [m[1], m[2]]);
    expect(order).toEqual(
      [1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9].map((slide, i) => [String(i + 1), String(slide)]),
    );
  });

  it('gives a Word file one line per paragraph and break, with entities as they stand', async () => {
    const xml =
      '<w:document><w:body><w:p w:rsidR="1"><w:r><w:t>One</w:t><w:br/><w:t>two &amp; more</w:t></w:r></w:p>' +
      '<w:p><w:r><w:t>Three</w:t></w:r></w:p><w:pPr/></w:body></w:document>';
    expect(await docxText(await zipOf({ 'word/document.xml': xml }))).toBe(
      '\nOne\ntwo &amp; more\nThree',
    );
    expect(await docxText(await zipOf({ 'other.xml': '' }))).toBe(
      'Could not find word/document.xml in docx.',
    );
  });

  it('lists an archive with folders and sizes, and refuses what is no ZIP', async () => {
    const zip = new JSZip();
    zip.folder('docs');
    zip.file('docs/a.txt', 'x'.repeat(2048));
    const listing = await archiveListing(await zip.generateAsync({ type: 'uint8array' }));
    expect(listing).toEqual({
      text: 'Archive Contents:\n - docs/ (0 B)\n - docs/a.txt (2.0 KB)',
      lines: 3,
    });
    await expect(archiveListing(new TextEncoder().encode('ustar'))).rejects.toThrow();
  });
});
