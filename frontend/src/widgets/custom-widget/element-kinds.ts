import { isPlainObject } from '../../lib/plain-object';
import { isCssColor } from '../../renderer/colors';

/** The builder's element kinds, in the order of its add buttons. */
export const ELEMENT_KINDS = ['text', 'box', 'spacer', 'divider', 'icon', 'button'] as const;
export type ElementKind = (typeof ELEMENT_KINDS)[number];

/** The colour swatches, in order. */
export const SWATCHES = [
  '#FFFFFF',
  '#000000',
  '#EF4444',
  '#F59E0B',
  '#EAB308',
  '#22C55E',
  '#3B82F6',
  '#6366F1',
] as const;

/** A property's control: a text input, a slider of whole numbers, or the swatch row. */
export type PropertyControl =
  | { name: string; control: 'text'; fallback: string }
  | { name: string; control: 'slider'; min: number; max: number; fallback: number }
  | { name: string; control: 'swatches'; fallback: string };

/** Each kind's properties with the default the editor shows while one is unset. */
export const KIND_PROPERTIES: Readonly<Record<ElementKind, readonly PropertyControl[]>> = {
  text: [
    { name: 'content', control: 'text', fallback: 'Hello World' },
    { name: 'fontSize', control: 'slider', min: 8, max: 48, fallback: 14 },
    { name: 'color', control: 'swatches', fallback: '#000000' },
  ],
  box: [
    { name: 'padding', control: 'slider', min: 0, max: 40, fallback: 12 },
    { name: 'borderRadius', control: 'slider', min: 0, max: 30, fallback: 8 },
    { name: 'color', control: 'swatches', fallback: '#F3F4F6' },
  ],
  spacer: [{ name: 'height', control: 'slider', min: 4, max: 60, fallback: 16 }],
  divider: [],
  icon: [
    { name: 'size', control: 'slider', min: 12, max: 64, fallback: 24 },
    { name: 'color', control: 'swatches', fallback: '#EAB308' },
  ],
  button: [{ name: 'label', control: 'text', fallback: 'Button' }],
};

/** One element: its kind (any text, from storage) and the properties that were set. */
export interface BuilderElement {
  type: string;
  props: Record<string, unknown>;
}

/**
 * Elements one builder keeps: far more than a small widget uses, few enough
 * that its stored text stays small and its preview quick.
 */
export const MAX_ELEMENTS = 100;

export function isKnownKind(type: string): type is ElementKind {
  return (ELEMENT_KINDS as readonly string[]).includes(type);
}

export const isBuilderElement = (value: unknown): value is BuilderElement =>
  isPlainObject(value) && typeof value.type === 'string' && isPlainObject(value.props);

/** The storage key of a builder: its `id` (text or number), or "default". */
export function storageKey(id: unknown): string {
  const given = typeof id === 'number' && Number.isFinite(id) ? String(id) : id;
  return `custom_widget_${typeof given === 'string' && given !== '' ? given : 'default'}`;
}

/** A stored number within [min, max]; anything else (unset, not finite) is `fallback`. */
export function numberProp(value: unknown, min: number, max: number, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, value));
}

/** A stored colour that is a CSS colour and nothing more, else `fallback`. */
export function colorProp(value: unknown, fallback: string): string {
  return typeof value === 'string' && isCssColor(value) ? value : fallback;
}
