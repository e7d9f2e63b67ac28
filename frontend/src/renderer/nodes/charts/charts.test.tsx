import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RenderTelemetry } from '../../../lib/render-telemetry';
import { GeneratedContent } from '../../GeneratedContent';
import { GeneratedNode } from '../../GeneratedNode';

const draw = (node: Record<string, unknown>) => render(<GeneratedNode node={node} />);

const attr = (el: Element, name: string) => Number(el.getAttribute(name));

function bars() {
  return screen.getAllByTestId('bar').map((bar) => ({
    top: attr(bar, 'y'),
    height: attr(bar, 'height'),
  }));
}

afterEach(() => {
  vi.useRealTimers();
});

describe('chart geometry', () => {
  it.each([
    ['bar', [{ value: 5 }, { value: 10 }], [100, 200]],
    ['radar', [{ value: 5 }, { value: 10 }], [100, 200]],
    // A negative value stands for nothing, never a bar reaching below its base.
    ['bar', [{ value: -5 }, { value: 10 }], [0, 200]],
    // Entries that cannot be read count as 0.
    ['bar', [7, null, { value: 'x' }, { value: 14 }], [0, 0, 0, 200]],
  ])('a %s chart of %j has bars %j high, standing on y = 200', (subtype, data, heights) => {
    draw({ type: 'chart', subtype, data });
    expect(screen.getByTestId('chart-bar').getAttribute('width')).toBe('280');
    expect(bars().map((b) => b.height)).toEqual(heights);
    expect(bars().map((b) => b.top + b.height)).toEqual(heights.map(() => 200));
  });

  it('bar_grouped with maxY 50: a 25 reaches the middle grid line, labelled 25', () => {
    draw({
      type: 'chart',
      subtype: 'bar_grouped',
      maxY: 50,
      data: [{ value: 25, label: 'Seventeen letters' }, [3, 10], 5, { value: -4 }],
    });
    const lines = screen.getAllByTestId('grid-line').map((g) => ({
      y: attr(g.querySelector('line') as Element, 'y1'),
      label: g.textContent,
    }));
    expect(lines).toEqual([
      { y: 200, label: '0' },
      { y: 150, label: '13' },
      { y: 100, label: '25' },
      { y: 50, label: '38' },
      { y: 0, label: '50' },
    ]);
    // A pair gives its second element, a number itself, a negative value nothing.
    expect(bars().map((b) => b.top)).toEqual([100, 160, 180, 200]);
    expect(screen.getAllByTestId('bar-label').map((l) => l.textContent)).toEqual([
      'Seventee...',
      '',
      '',
      '',
    ]);
    const label = screen.getAllByTestId('bar-label')[0] as Element;
    expect(label.getAttribute('transform')).toBe(
      `rotate(-28 ${label.getAttribute('x') ?? ''} 214)`,
    );
  });

  it('bar_grouped without maxY scales to its largest value; labels come from the list first', () => {
    draw({
      type: 'chart',
      subtype: 'bar_grouped',
      labels: ['Mon', 'Tue'],
      data: [{ value: 40, label: 'own' }, { value: 20 }],
    });
    expect(bars().map((b) => b.top)).toEqual([0, 100]);
    expect(screen.getAllByTestId('bar-label').map((l) => l.textContent)).toEqual(['Mon', 'Tue']);
  });

  it('a line of 2, −2, 4 puts −2 at the bottom and 4 at the top', () => {
    draw({ type: 'chart', subtype: 'line', data: [{ value: 2 }, { y: -2 }, { value: 4 }] });
    const points = screen.getAllByTestId('point').map((p) => [attr(p, 'cx'), attr(p, 'cy')]);
    expect(points.map(([, y]) => y)).toEqual([200 - (4 / 6) * 200, 200, 0]);
    expect(points.map(([x]) => x)).toEqual([0, 140, 280]);
    expect(screen.getByTestId('line-path').getAttribute('d')).toMatch(
      /^M 0 \S+ L 140 200 L 280 0$/,
    );
  });

  it('a scatter draws the dots only', () => {
    draw({ type: 'chart', subtype: 'scatter', data: [{ value: 1 }, { value: 3 }] });
    expect(screen.getAllByTestId('point')).toHaveLength(2);
    expect(screen.queryByTestId('line-path')).toBeNull();
  });

  it.each([
    ['one positive entry', [{ value: 3 }], 1],
    ['all zeros', [{ value: 0 }, { value: 0 }], 0],
    ['one positive, one zero', [{ value: 3 }, { value: 0 }], 1],
  ])('a pie of %s draws %d slices', (_, data, count) => {
    draw({ type: 'chart', subtype: 'pie', data });
    const slices = screen.queryAllByTestId('pie-slice');
    expect(slices).toHaveLength(count);
    if (count === 1) {
      const disc = slices[0] as Element;
      expect(disc.tagName).toBe('circle');
      expect([disc.getAttribute('r'), disc.getAttribute('fill')]).toEqual(['100', '#007AFF']);
    }
  });

  it('pie slices start at the top and run clockwise, coloured from the palette', () => {
    draw({ type: 'chart', data: [{ value: 1 }, { value: 3, color: 'red' }] });
    const [first, second] = screen.getAllByTestId('pie-slice') as unknown as [Element, Element];
    // A quarter from the top to the right edge, then the large rest back to the top.
    expect(first.getAttribute('d')).toBe('M 100 100 L 100 0 A 100 100 0 0 1 200 100 Z');
    const numbers = (second.getAttribute('d') ?? '').match(/-?[\d.]+/g)?.map(Number) ?? [];
    // From the right edge, the large arc (flag 1), clockwise (flag 1), back to the top.
    expect(numbers.slice(0, 9)).toEqual([100, 100, 200, 100, 100, 100, 0, 1, 1]);
    expect(numbers[9]).toBeCloseTo(100, 9);
    expect(numbers[10]).toBeCloseTo(0, 9);
    expect([first.getAttribute('fill'), second.getAttribute('fill')]).toEqual(['#007AFF', 'red']);
  });

  it('a negative pie entry counts as nothing: 1, −1, 1 are two halves', () => {
    draw({ type: 'chart', subtype: 'pie', data: [{ value: 1 }, { value: -1 }, { value: 1 }] });
    const slices = screen.getAllByTestId('pie-slice');
    expect(slices.map((s) => s.tagName)).toEqual(['path', 'path']);
    expect(slices[0]?.getAttribute('d')).toMatch(/^M 100 100 L 100 0 A 100 100 0 0 1 100 200 Z$/);
  });

  it('a chart in a validated list without subtype is a line chart, titled in its card', () => {
    render(
      <GeneratedContent data={{ components: [{ type: 'chart', title: 'Sales', data: [] }] }} />,
    );
    expect(screen.getByTestId('chart-card').textContent).toBe('Sales');
    expect(screen.getByTestId('chart-line')).toBeTruthy();
  });
});

describe('sparkline', () => {
  it('three equal values draw a flat line at mid-height', () => {
    draw({ type: 'sparkline', values: [5, 5, 5], width: 100, height: 40 });
    expect(screen.getByTestId('sparkline-line').getAttribute('d')).toBe('M 0 20 L 50 20 L 100 20');
    expect(screen.getByTestId('sparkline-area').getAttribute('d')).toBe(
      'M 0 20 L 50 20 L 100 20 L 100 40 L 0 40 Z',
    );
  });

  it('an empty list draws an empty box; values that are not a list show the error box', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const recorded = vi.spyOn(RenderTelemetry.instance, 'recordFailure').mockImplementation(() => {
      /* counted only */
    });
    const { rerender } = draw({ type: 'sparkline', values: [] });
    expect(screen.getByTestId('sparkline').children).toHaveLength(0);
    rerender(<GeneratedNode node={{ type: 'sparkline', values: '1,2,3' }} widgetId="w1" />);
    expect(screen.getByTestId('render-error')).toBeTruthy();
    expect(recorded.mock.calls[0]?.slice(0, 2)).toEqual(['component', 'sparkline']);
  });
});

describe('gauge', () => {
  const arcShare = () => {
    const arc = screen.getByTestId('gauge-arc');
    const length = attr(arc, 'stroke-dasharray');
    return 1 - attr(arc, 'stroke-dashoffset') / length;
  };

  it.each([
    [75, 100, 0.75, '75'],
    [150, 100, 1, '150'],
    // With max 0 the value itself is the fraction.
    [0.5, 0, 0.5, '1'],
  ])('%d of %d fills %d of the ring after one second and shows %s', (value, max, share, text) => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    draw({ type: 'gauge', value, max });
    expect(arcShare()).toBe(0);
    act(() => {
      vi.advanceTimersByTime(500);
    });
    // Ease-out cubic: past 7/8 of the way at half time.
    expect(arcShare()).toBeCloseTo(share * 0.875, 1);
    act(() => {
      vi.advanceTimersByTime(600);
    });
    expect(arcShare()).toBeCloseTo(share, 6);
    expect(screen.getByTestId('gauge-value').textContent).toBe(text);
  });

  it('cancels its pending frame when it goes away', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    const { unmount } = draw({ type: 'gauge', value: 10 });
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
