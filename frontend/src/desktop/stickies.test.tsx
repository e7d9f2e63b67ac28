import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { handleAgentEvent } from './agent-events';
import { desktopStore, resetDesktop, setLayerSize, switchWorkspace } from './desktop-store';
import { layerScale } from './grid-layout';
import { addSticky, removeSticky } from './stickies';
import { StickyNote } from './StickyNote';

const NOTE_SIZE = 200;

// A small seeded generator, so that a failing placement can be replayed.
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const stickiesOf = (index: number) => desktopStore.get().workspaces[index]?.stickies ?? [];

beforeEach(() => {
  resetDesktop();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('addSticky', () => {
  it('makes a yellow "Reminder!" note of an empty payload', () => {
    handleAgentEvent({ type: 'SPAWN_STICKY', payload: {} });
    const [note] = stickiesOf(0);
    expect(note).toMatchObject({ content: 'Reminder!', color: '0xFFFFF2AC' });
    if (!note) throw new Error('no note');
    const { getByTestId } = render(
      <StickyNote content={note.content} color={note.color} rotation={0} onClose={vi.fn()} />,
    );
    expect(getByTestId('sticky-note').style.backgroundColor).toBe('rgb(255, 242, 172)');
  });

  it('tilts every note within [-0.1, 0.1), the bounds of the random source included', () => {
    const rotations = Array.from({ length: 1_000 }, () => {
      addSticky({});
      return stickiesOf(0).at(-1)?.rotation ?? Number.NaN;
    });
    for (const edge of [0, 1 - Number.EPSILON]) {
      addSticky({}, () => edge);
      rotations.push(stickiesOf(0).at(-1)?.rotation ?? Number.NaN);
    }
    expect(rotations.every((r) => r >= -0.1 && r < 0.1)).toBe(true);
    expect(rotations.at(-2)).toBe(-0.1);
  });

  // The window is larger than the logical layer above scale 1; a note must stay on the layer.
  it.each([
    { areaWidth: 720, areaHeight: 450, scale: 0.5 },
    { areaWidth: 1440, areaHeight: 900, scale: 1 },
    { areaWidth: 2880, areaHeight: 1800, scale: 1.2 },
  ])('places notes on the layer at scale $scale', ({ areaWidth, areaHeight, scale }) => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(areaWidth + 34);
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(areaHeight + 30);
    const layer = layerScale(areaWidth, areaHeight);
    expect(layer.scale).toBe(scale);
    setLayerSize(layer.width, layer.height);
    const random = seeded(scale * 1000);
    for (let i = 0; i < 500; i += 1) addSticky({}, random);
    for (const { position } of stickiesOf(0)) {
      expect(position.dx).toBeGreaterThanOrEqual(0);
      expect(position.dy).toBeGreaterThanOrEqual(0);
      expect(position.dx + NOTE_SIZE).toBeLessThanOrEqual(layer.width);
      expect(position.dy + NOTE_SIZE).toBeLessThanOrEqual(layer.height);
    }
  });

  it('gives two notes of one moment their own ids, places and tilts', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const random = seeded(7);
    handleAgentEvent({ type: 'SPAWN_STICKY', payload: { content: 'Call Ada', color: 0xffb3e5fc } });
    addSticky({}, random);
    addSticky({}, random);
    const [first, second, third] = stickiesOf(0);
    expect(first).toMatchObject({ content: 'Call Ada', color: '0xFFB3E5FC' });
    expect(new Set([first?.id, second?.id, third?.id]).size).toBe(3);
    expect(second?.position).not.toEqual(third?.position);
    expect(second?.rotation).not.toBe(third?.rotation);
    // Closing one of them leaves the others of the same millisecond.
    removeSticky(second?.id ?? '');
    expect(stickiesOf(0).map((s) => s.id)).toEqual([first?.id, third?.id]);
  });

  it('closes a note on the current workspace only', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const onFirst = addSticky({ content: 'first' });
    switchWorkspace(1);
    const onSecond = addSticky({ content: 'second' });
    expect(onSecond).toBe(onFirst);
    switchWorkspace(0);
    removeSticky(onFirst);
    expect(stickiesOf(0)).toEqual([]);
    expect(stickiesOf(1).map((s) => s.content)).toEqual(['second']);
  });
});
