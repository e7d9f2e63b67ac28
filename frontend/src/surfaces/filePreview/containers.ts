import type JSZip from 'jszip';
import { formatSize } from './text-formats';

// JSZip reads ZIP containers (Office files, archives); it loads as its own
// chunk the first time one is opened.
async function openZip(bytes: Uint8Array): Promise<JSZip> {
  const { default: Zip } = await import('jszip');
  return Zip.loadAsync(bytes);
}

const DOCX_BREAKS = /<w:p>|<w:p\s[^>]*>|<w:br\/>|<w:cr\/>/g;
const PPTX_BREAKS = /<a:p>|<a:p\s[^>]*>/g;
const TAG = /<[^>]*>/g;

/** The text of a Word file: one line per paragraph and break, every tag removed. */
export async function docxText(bytes: Uint8Array): Promise<string> {
  const zip = await openZip(bytes);
  const member = zip.file('word/document.xml');
  if (!member) return 'Could not find word/document.xml in docx.';
  const xml = await member.async('string');
  return xml.replace(DOCX_BREAKS, '\n').replace(TAG, '');
}

/** The text of a presentation, slide by slide in the order of the members' names. */
export async function pptxText(bytes: Uint8Array): Promise<string> {
  const zip = await openZip(bytes);
  const names = Object.keys(zip.files)
    .filter((name) => name.startsWith('ppt/slides/slide') && name.endsWith('.xml'))
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  let text = '';
  for (const [index, name] of names.entries()) {
    const xml = (await zip.file(name)?.async('string')) ?? '';
    const slide = xml.replace(PPTX_BREAKS, '\n').replace(TAG, '');
    text += `--- Slide ${index + 1} ---\n${slide.trim()}\n\n`;
  }
  return text;
}

/** Whether the bytes open as a ZIP container (an OpenDocument file does); rejects otherwise. */
export async function assertZip(bytes: Uint8Array): Promise<void> {
  await openZip(bytes);
}

// JSZip keeps a member's uncompressed size in its private data; absent, 0 is shown.
interface MemberData {
  _data?: { uncompressedSize?: unknown };
}

function memberSize(member: JSZip.JSZipObject): number {
  const size = (member as unknown as MemberData)._data?.uncompressedSize;
  return typeof size === 'number' && Number.isFinite(size) ? size : 0;
}

/** The listing of an archive: its members in their order, each with its size. */
export async function archiveListing(bytes: Uint8Array): Promise<{ text: string; lines: number }> {
  const zip = await openZip(bytes);
  const members = Object.values(zip.files);
  const lines = members.map((member) => ` - ${member.name} (${formatSize(memberSize(member))})`);
  return { text: ['Archive Contents:', ...lines].join('\n'), lines: members.length + 1 };
}
