import { isPlainObject } from '../../lib/plain-object';
import { isCssColor } from '../../renderer/colors';

type Fields = Record<string, unknown>;

/** The card fields that the node gives first and its `data` fills in. */
type OwnField = 'layout' | 'title' | 'name' | 'subtitle' | 'image' | 'bgColor' | 'textColor';

const TITLE_STOP_WORDS = new Set(['is', 'was', 'a', 'an', 'the']);

const DEFAULT_BACKGROUND = '#FFFFFF';
const DEFAULT_HEADING = '#000000';

/** An agenda entry of the "calendar" layout. */
export interface AgendaEntry {
  time: string;
  text: string;
  color: string;
}

/** One figure of a résumé's stat boxes. */
export interface ResumeStat {
  label: string;
  value: string;
}

export interface ResumeJob {
  title: string;
  duration: string;
  company: string;
  description: string;
}

export interface ResumeLink {
  url: string;
  label: string;
}

/** What a card draws, read once from its node. */
export interface CardFields {
  layout: string;
  title: string;
  subtitle: string;
  image: string;
  background: string;
  heading: string;
  agenda: AgendaEntry[];
  role: string;
  location: string;
  bio: string;
  stats: ResumeStat[];
  tags: string[];
  experience: ResumeJob[];
  links: ResumeLink[];
}

/** Absent, null, empty text, false and 0 leave a field to the node's `data`. */
const lacks = (value: unknown) =>
  value === undefined || value === null || value === '' || value === false || value === 0;

/** A text field; a number is written out, anything else is empty. */
function text(value: unknown): string {
  if (typeof value === 'string') {
    return value;
  }
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

const objects = (value: unknown): Fields[] =>
  Array.isArray(value) ? value.filter(isPlainObject) : [];

/** The node's `data`, or the node itself when it has none. */
export function cardData(node: Fields): unknown {
  return node.data ?? node;
}

/** A field of `data` read as an object's field; a list or a plain value has none. */
function dataField(data: unknown, key: string): unknown {
  return isPlainObject(data) ? data[key] : undefined;
}

function ownField(node: Fields, data: unknown, key: OwnField): unknown {
  const value = node[key];
  return lacks(value) ? dataField(data, key) : value;
}

/**
 * The card colour rule: "0x" followed by AARRGGBB drops the alpha byte
 * (0xFFFFF2AC is #FFF2AC); any other text is kept when it is a CSS colour
 * and nothing more (`isCssColor`); anything else (empty text, a value that
 * is not text, a text with url() or other CSS) gives `fallback`.
 */
export function cardColor(value: unknown, fallback: string): string {
  if (typeof value !== 'string' || value === '') {
    return fallback;
  }
  const color = value.startsWith('0x') ? `#${value.slice(-6)}` : value;
  return isCssColor(color) ? color : fallback;
}

/**
 * The heading made from a bio: the words before the first "is", "was", "a",
 * "an" or "the" (any case); "Profile" when that is no word; empty for a bio
 * of fewer than two words.
 */
export function titleFromBio(bio: string): string {
  const words = bio.split(' ');
  if (words.length < 2) {
    return '';
  }
  const stop = words.findIndex((word) => TITLE_STOP_WORDS.has(word.toLowerCase()));
  const taken = stop === -1 ? words : words.slice(0, stop);
  return taken.length === 0 ? 'Profile' : taken.join(' ');
}

/**
 * The layout: the node's or its data's `layout`; else "resume" for résumé
 * details, "profile_top" when the node itself has a picture and a subtitle,
 * and "image_right" otherwise.
 */
function chooseLayout(node: Fields, data: unknown): string {
  const given = ownField(node, data, 'layout');
  if (typeof given === 'string' && given !== '') {
    return given;
  }
  if (['bio', 'experience', 'stats'].some((key) => !lacks(dataField(data, key)))) {
    return 'resume';
  }
  return !lacks(node.image) && !lacks(node.subtitle) ? 'profile_top' : 'image_right';
}

function agendaOf(data: unknown): AgendaEntry[] {
  const content = dataField(data, 'content');
  const list: unknown = Array.isArray(content) ? content : data;
  return objects(list).map((entry) => ({
    time: text(entry.time),
    text: text(entry.text),
    color: cardColor(entry.color, '#CCC'),
  }));
}

/** Reads everything a card draws from its node; never throws on odd field types. */
export function readCard(node: Fields): CardFields {
  const data = cardData(node);
  const bio = text(dataField(data, 'bio'));
  let title = text(ownField(node, data, 'title')) || text(ownField(node, data, 'name'));
  if (title === '' && bio !== '') {
    title = titleFromBio(bio);
  }
  const tags = dataField(data, 'tags');
  return {
    layout: chooseLayout(node, data),
    title,
    subtitle: text(ownField(node, data, 'subtitle')),
    image: text(ownField(node, data, 'image')),
    background: cardColor(ownField(node, data, 'bgColor'), DEFAULT_BACKGROUND),
    heading: cardColor(ownField(node, data, 'textColor'), DEFAULT_HEADING),
    agenda: agendaOf(data),
    role: text(dataField(data, 'role')),
    location: text(dataField(data, 'location')),
    bio,
    stats: objects(dataField(data, 'stats')).map((s) => ({
      label: text(s.label),
      value: text(s.value),
    })),
    tags: Array.isArray(tags) ? tags.map(text).filter((tag) => tag !== '') : [],
    experience: objects(dataField(data, 'experience')).map((job) => ({
      title: text(job.title),
      duration: text(job.duration),
      company: text(job.company),
      description: text(job.description),
    })),
    links: objects(dataField(data, 'links'))
      .map((link) => ({ url: text(link.url), label: text(link.label) }))
      .filter((link) => link.url !== ''),
  };
}

/** The last line of a text that is not blank ("Gate B12\nBoarding 14:05" gives the second). */
export function lastLine(value: string): string {
  const lines = value.split(/\r?\n/).filter((line) => line.trim() !== '');
  return lines.at(-1) ?? '';
}
