import { describe, expect, it } from 'vitest';
import type { RunStatus } from '../model';
import type { GraphPicture, PreviewNode } from './library-model';
import { previewLayout } from './preview-layout';

const node = (id: string, x: number | null, y: number | null, type = 'agent'): PreviewNode => ({
  id,
  type,
  x,
  y,
});
const picture = (nodes: PreviewNode[], edges: [string, string][] = []): GraphPicture => ({
  nodes,
  edges: edges.map(([source, target]) => ({ source, target })),
});
const numbers = (path: string) => (path.match(/-?\d+(\.\d+)?/g) ?? []).map(Number);

describe('the graph picture', () => {
  it('draws a linear workflow at the left margin, one box under the other', () => {
    const { boxes } = previewLayout(
      picture([node('t', 300, 80, 'trigger'), node('a', 300, 230), node('b', 300, 380)]),
      252,
      96,
    );
    expect(boxes.map((box) => [box.x, box.y])).toEqual([
      [14, 14],
      [14, 42],
      [14, 70],
    ]);
  });

  it('counts a span of 0 as 1 and puts a node without a position at the span start', () => {
    expect(previewLayout(picture([node('a', 50, 50)]), 240, 96).boxes[0]).toMatchObject({
      x: 14,
      y: 14,
    });
    const { boxes } = previewLayout(
      picture([node('a', 0, 0), node('b', 100, 10), node('c', null, null)]),
      240,
      96,
    );
    expect(boxes.map((box) => [box.x, box.y])).toEqual([
      [14, 14],
      [200, 70],
      [14, 14],
    ]);
  });

  it('curves each edge from the right middle to the left middle with both controls at the mid x', () => {
    const { edges } = previewLayout(
      picture(
        [node('a', 0, 0), node('b', 100, 10)],
        [
          ['a', 'b'],
          ['a', 'gone'],
          ['gone', 'b'],
        ],
      ),
      240,
      96,
    );
    expect(edges).toHaveLength(1);
    const [startX, startY, c1x, c1y, c2x, c2y, endX, endY] = numbers(edges[0] ?? '');
    expect([startX, startY, endX, endY]).toEqual([14 + 26, 14 + 6, 200, 70 + 6]);
    // Halfway between the centres 27 and 213.
    expect([c1x, c1y, c2x, c2y]).toEqual([120, 20, 120, 76]);
  });

  it('fills by type and outlines by status, fading skipped nodes', () => {
    const statuses = new Map<string, RunStatus>([
      ['a', 'running'],
      ['b', 'skipped'],
    ]);
    const { boxes } = previewLayout(
      picture([node('a', 0, 0, 'trigger'), node('b', 1, 1, 'mystery'), node('c', 2, 2, 'if')]),
      240,
      96,
      statuses,
    );
    expect(boxes.map((box) => [box.fill, box.fillOpacity, box.stroke])).toEqual([
      ['#FF9F0A', 0.9, '#0A84FF'],
      ['#666', 0.35, '#8E8E93'],
      ['#AF52DE', 0.9, null],
    ]);
    expect(previewLayout(picture([]), 240, 96)).toEqual({ boxes: [], edges: [] });
  });
});
