import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { layoutGraph, MAX_ZOOM, MIN_ZOOM, nextZoom, type Point } from './graph-layout';
import { MAX_GRAPH_NODES, nodeColor, readEdges, readNodes } from './graph-model';
import './register';

const distance = (a: Point, b: Point) => Math.hypot(a.x - b.x, a.y - b.y);
const graphOf = (nodes: unknown, edges: unknown = []) => {
  const read = readNodes(nodes);
  return layoutGraph(read, readEdges(edges, read));
};

describe('graph layout', () => {
  it('spreads three unplaced nodes into a triangle around (400, 250)', () => {
    const [a, b, c] = graphOf([{ id: 'a' }, { id: 'b' }, { id: 'c' }]) as [Point, Point, Point];
    expect((a.x + b.x + c.x) / 3).toBeCloseTo(400, 6);
    expect((a.y + b.y + c.y) / 3).toBeCloseTo(250, 6);
    const sides = [distance(a, b), distance(b, c), distance(c, a)];
    for (const side of sides) {
      expect(side).toBeCloseTo(sides[0] ?? 0, 6);
      // Pushed a little further apart than the circle's 260.
      expect(side).toBeGreaterThan(150 * Math.sqrt(3));
    }
  });

  it('settles the two ends of an edge about 100 apart', () => {
    const [a, b, c] = graphOf([{ id: 1 }, { id: 2 }, { id: 3 }], [{ from: 1, to: 2 }]) as [
      Point,
      Point,
      Point,
    ];
    expect(Math.abs(distance(a, b) - 100)).toBeLessThan(5);
    expect(distance(a, c)).toBeGreaterThan(150);
  });

  it('lays out only the first 300 of 2,000 nodes, and skips edges to the rest', () => {
    const many = Array.from({ length: 2000 }, (_, i) => ({ id: i }));
    const nodes = readNodes(many);
    expect(nodes).toHaveLength(MAX_GRAPH_NODES);
    expect(
      readEdges(
        [
          { from: 0, to: 1999 },
          { from: 0, to: 299 },
        ],
        nodes,
      ),
    ).toEqual([{ from: 0, to: 299 }]);
    expect(layoutGraph(nodes, [])).toHaveLength(MAX_GRAPH_NODES);
  });

  it('keeps given positions as the start and ignores non-finite ones', () => {
    const nodes = readNodes([
      { id: 'a', x: 10, y: 20 },
      { id: 'b', x: 'ten', y: 20 },
      { id: 'c', x: 5 },
    ]);
    expect(nodes.map((node) => node.given)).toEqual([{ x: 10, y: 20 }, null, null]);
  });

  it.each<[string, unknown, string]>([
    ['an 0xAARRGGBB number', 0x80ff3366, '#ff3366'],
    ['its 0x text', '0x80FF3366', '#FF3366'],
    ['a hex text without 0x', 'ff3366', '#ff3366'],
    ['a # colour', '#34C759', '#34C759'],
    ['a # text that is no colour', '#nope; background: url(x)', '#007AFF'],
    ['a text that is not hex', 'purple', '#007AFF'],
    ['no colour', undefined, '#007AFF'],
    ['an object', { r: 1 }, '#007AFF'],
  ])('draws %s as %s', (_name, value, expected) => {
    expect(nodeColor(value)).toBe(expected);
  });

  it('keeps the zoom within 0.1 and 3', () => {
    expect(nextZoom(1, 100_000)).toBe(MIN_ZOOM);
    expect(nextZoom(1, -100_000)).toBe(MAX_ZOOM);
    expect(nextZoom(1, -500)).toBeCloseTo(1.5);
    expect(nextZoom(0.1, 1)).toBe(MIN_ZOOM);
  });
});

describe('NodeGraph', () => {
  it.each<[string, Record<string, unknown>]>([
    ['nodes and edges that are not lists', { nodes: 'many', edges: 7 }],
    ['nodes without a usable id', { nodes: [null, 3, { label: 'x' }, { id: { a: 1 } }] }],
    ['edges to missing nodes', { nodes: [{ id: 'a' }], edges: [{ from: 'a', to: 'b' }, 'x'] }],
    ['a huge height and a wrong title', { title: 42, height: 1e9, nodes: [] }],
  ])('draws %s without throwing', (_name, fields) => {
    render(<GeneratedContent data={{ type: 'node_graph', ...fields }} />);
    expect(screen.getByTestId('node-graph')).toBeTruthy();
    expect(screen.queryByText('Research Graph') ?? screen.queryByText('42')).toBeTruthy();
  });

  it('reads fields from data, the node own ones winning, and labels a node without one "Node"', () => {
    render(
      <GeneratedContent
        data={{
          type: 'node_graph',
          title: 'Own',
          data: { title: 'From data', nodes: [{ id: 1 }, { id: 2, label: 'Two', size: 'large' }] },
        }}
      />,
    );
    expect(screen.getByText('Own')).toBeTruthy();
    const labels = screen.getAllByTestId('graph-node').map((node) => node.textContent);
    expect(labels).toEqual(['Node', 'Two']);
  });

  it('pans with a drag inside its no-drag area and zooms with the wheel, never scrolling', () => {
    render(<GeneratedContent data={{ type: 'node_graph', nodes: [{ id: 1 }] }} />);
    const area = screen.getByTestId('graph-area');
    expect(area.hasAttribute('data-no-drag')).toBe(true);
    fireEvent.mouseDown(area, { clientX: 10, clientY: 10 });
    fireEvent.mouseMove(area, { clientX: 40, clientY: 30 });
    fireEvent.mouseUp(area);
    fireEvent.mouseMove(area, { clientX: 90, clientY: 90 });
    const layer = screen.getByTestId('graph-layer');
    expect(layer.style.transform).toBe('translate(30px, 20px) scale(1)');
    const wheel = new WheelEvent('wheel', { deltaY: 1e6, cancelable: true, bubbles: true });
    area.dispatchEvent(wheel);
    expect(wheel.defaultPrevented).toBe(true);
  });
});
