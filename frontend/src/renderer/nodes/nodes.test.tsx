import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getStateClient } from '../../platform/state-client';
import { GeneratedContent } from '../GeneratedContent';
import { GeneratedNode } from '../GeneratedNode';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** The first element drawn for a bare (unvalidated) node. */
function draw(node: Record<string, unknown>, widgetId?: string) {
  const view = render(<GeneratedNode node={node} widgetId={widgetId} />);
  return { ...view, root: view.container.firstElementChild as HTMLElement };
}

// The shadow root that holds a cleaned drawing under `root`.
function drawing(root: ParentNode): ShadowRoot {
  const host = root.querySelector('[data-testid="safe-markup-drawing"]');
  if (!host?.shadowRoot) throw new Error('no drawing');
  return host.shadowRoot;
}

const leaf = (name: string) => ({ type: 'icon', name });

// Moves the faked frame clock, rendering what the frames set.
function advance(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

describe('text and layout nodes', () => {
  it('"text" large in #FF0000 is a red 28 px bold paragraph in a box padded 8 px', () => {
    const { root } = draw({ type: 'text', content: 'Hot', size: 'large', color: '#FF0000' });
    const paragraph = root.querySelector('p');
    expect(root.style.padding).toBe('8px 0px');
    expect([
      paragraph?.style.color,
      paragraph?.style.fontSize,
      paragraph?.style.fontWeight,
    ]).toEqual(['rgb(255, 0, 0)', '28px', '700']);
  });

  it('"text" of two paragraphs draws both, 8 px apart, with an unreadable colour ignored', () => {
    const { root } = draw({ type: 'text', content: 'one\n\ntwo', color: true });
    const paragraphs = [...root.querySelectorAll('p')];
    expect(root.style.padding).toBe('4px 0px');
    expect(paragraphs.map((p) => [p.textContent, p.style.marginBottom, p.style.color])).toEqual([
      ['one', '8px', 'rgb(60, 60, 67)'],
      ['two', '8px', 'rgb(60, 60, 67)'],
    ]);
  });

  it.each([
    [
      '"row" wrap with spacing 12 gaps 12 px both ways',
      { type: 'row', wrap: true, spacing: 12, children: [leaf('a'), leaf('b')] },
      { flexWrap: 'wrap', gap: '12px', flexDirection: 'row' },
    ],
    [
      '"row" scrollable scrolls sideways, gap 0',
      { type: 'row', scrollable: true, spacing: '12px', children: [] },
      { flexWrap: '', gap: '0px', overflowX: 'auto' },
    ],
    [
      '"column" spaceBetween, end, scrollable',
      {
        type: 'column',
        mainAxisAlignment: 'spaceBetween',
        crossAxisAlignment: 'end',
        scrollable: true,
      },
      { justifyContent: 'space-between', alignItems: 'flex-end', overflowY: 'auto', width: '100%' },
    ],
    [
      '"wrap" runSpacing between lines, spacing between items',
      { type: 'wrap', spacing: 4, runSpacing: 10 },
      { rowGap: '10px', columnGap: '4px', flexWrap: 'wrap' },
    ],
    [
      '"stack" with an unknown alignment sits at the top left',
      { type: 'stack', alignment: 'topCenter', children: [leaf('a')] },
      { justifyContent: 'flex-start', alignItems: 'flex-start', position: 'relative' },
    ],
    [
      '"stack" bottomRight with clip',
      { type: 'stack', alignment: 'bottomRight', clip: true },
      { justifyContent: 'flex-end', alignItems: 'flex-end', overflow: 'hidden' },
    ],
    [
      '"transform" with rotateZ 0.5 and scale 2 only rotates',
      { type: 'transform', rotateZ: 0.5, scale: 2, child: leaf('a') },
      { transform: 'rotate(0.5rad)' },
    ],
    [
      '"transform" with a boolean rotateZ takes the next transform',
      { type: 'transform', rotateZ: true, scale: '2', child: leaf('a') },
      { transform: 'scale(2)' },
    ],
    [
      '"transform" with only translateY',
      { type: 'transform', translateY: 5 },
      { transform: 'translate(0px, 5px)' },
    ],
    [
      '"sized_box" width "50%" keeps the CSS width',
      { type: 'sized_box', width: '50%', height: '40' },
      { width: '50%', height: '40px' },
    ],
    [
      '"container" width "50%" ignores that width',
      { type: 'container', width: '50%', shadow: true },
      { width: '', padding: '0px', boxShadow: '0 4px 10px rgba(0,0,0,0.1)' },
    ],
    [
      '"align" x -1, y 1',
      { type: 'align', x: -1, y: 1 },
      { justifyContent: 'flex-start', alignItems: 'flex-end' },
    ],
    [
      '"clip_oval" rounds fully',
      { type: 'clip_oval' },
      { borderRadius: '50%', overflow: 'hidden' },
    ],
    ['"aspect_ratio" reads ratio', { type: 'aspect_ratio', ratio: 2 }, { aspectRatio: '2 / 1' }],
    [
      '"fractionally_sized_box" width only',
      { type: 'fractionally_sized_box', widthFactor: 0.5 },
      { width: '50%', height: '' },
    ],
    ['"hero" animates its style changes', { type: 'hero' }, { transition: 'all 0.3s ease-in-out' }],
    [
      '"divider" vertical',
      { type: 'divider', vertical: true, margin: 4 },
      { width: '1px', height: '100%', margin: '0px 4px' },
    ],
  ])('%s', (_name, node, expected) => {
    const { root } = draw(node);
    const style = Object.fromEntries(
      Object.keys(expected).map((key) => [
        key,
        root.style.getPropertyValue(key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)),
      ]),
    );
    expect(style).toEqual(expected);
  });

  it('"grid" crossAxisCount 3 with five children lays out three equal columns', () => {
    const { root } = draw({
      type: 'grid',
      crossAxisCount: 3,
      children: [1, 2, 3, 4, 5].map((n) => leaf(`n${n}`)),
    });
    expect([root.style.display, root.style.gridTemplateColumns, root.style.rowGap]).toEqual([
      'grid',
      'repeat(3, minmax(0, 1fr))',
      '8px',
    ]);
    expect(root.children).toHaveLength(5);
  });

  it('"stack" places positioned children absolutely, the others in the flow', () => {
    const { root } = draw({
      type: 'stack',
      children: [
        leaf('a'),
        { type: 'positioned', right: 4, bottom: '8', width: 'x', child: leaf('b') },
      ],
    });
    const placed = root.children[1] as HTMLElement;
    expect([
      placed.style.position,
      placed.style.right,
      placed.style.bottom,
      placed.style.width,
    ]).toEqual(['absolute', '4px', '8px', '']);
    expect(placed.querySelector('[data-icon]')).not.toBeNull();
  });

  it('"dialog" with only a child draws it in the panel', () => {
    const { root } = draw({ type: 'dialog', child: { type: 'markdown', content: 'inside' } });
    expect([root.style.borderRadius, root.style.padding, root.textContent]).toEqual([
      '16px',
      '16px',
      'inside',
    ]);
  });

  it('a child that is not an object and children that are not an array draw nothing', () => {
    const { container } = render(
      <>
        <GeneratedNode node={{ type: 'padding', child: 'text' }} />
        <GeneratedNode node={{ type: 'column', children: { a: 1 } }} />
      </>,
    );
    expect([...container.children].map((el) => el.childElementCount)).toEqual([0, 0]);
  });

  it('"icon" without a name draws circle-alert at 24 px', () => {
    const { container } = draw({ type: 'icon' });
    const icon = container.querySelector('svg');
    expect([icon?.getAttribute('data-icon'), icon?.getAttribute('width')]).toEqual([
      'circle-alert',
      '24',
    ]);
  });

  it('children keep the widget id: a tap three levels down names the widget', () => {
    const events: unknown[] = [];
    const stop = getStateClient().onEvent((event) => events.push(event));
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.resolve(new Response('{}'))),
    );
    const { getByTestId } = render(
      <GeneratedContent
        widgetId="w9"
        data={{
          components: [
            {
              type: 'column',
              children: [{ type: 'center', child: { type: 'inkwell', onTap: true, id: 7 } }],
            },
          ],
        }}
      />,
    );
    fireEvent.click(getByTestId('gesture'));
    stop();
    expect(events).toEqual([
      { type: 'UI_ACTION', payload: { widget_id: 'w9', action: 'tap', id: 7 } },
    ]);
  });
});

describe('gesture wrappers', () => {
  let frameClicks: number;
  let sent: unknown[];
  beforeEach(() => {
    frameClicks = 0;
    sent = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((_url: string, init: RequestInit) => {
        sent.push(JSON.parse(init.body as string));
        return Promise.resolve(new Response('{}'));
      }),
    );
  });

  function clickInFrame(node: Record<string, unknown>) {
    const { getByTestId } = render(
      <div onClick={() => (frameClicks += 1)}>
        <GeneratedNode node={node} widgetId="w1" />
      </div>,
    );
    const wrapper = getByTestId('gesture');
    fireEvent.click(wrapper);
    return wrapper;
  }

  it('without onTap or action: normal pointer, nothing sent, the click still stops there', () => {
    const wrapper = clickInFrame({ type: 'gesture_detector', id: 3, child: leaf('a') });
    expect(wrapper.style.cursor).toBe('');
    expect(sent).toEqual([]);
    expect(frameClicks).toBe(0);
  });

  it.each([
    [
      { type: 'gesture_detector', onTap: true, id: 7 },
      { command: 'tap', widget_id: 'w1', action: 'tap', id: 7 },
    ],
    [
      { type: 'listener', action: 'open_item', id: 'x' },
      { command: 'open_item', widget_id: 'w1', action: 'open_item', id: 'x' },
    ],
  ])('tappable %j: hand pointer, sends its action, stops the click', (node, body) => {
    const wrapper = clickInFrame(node);
    expect(wrapper.style.cursor).toBe('pointer');
    expect(sent).toEqual([body]);
    expect(Object.keys(sent[0] as object)).toEqual(Object.keys(body));
    expect(frameClicks).toBe(0);
  });
});

describe('display basics', () => {
  it('"animated_value" eases from 0 to 100 and ends on "100%"; a new target restarts it', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    const node = { type: 'animated_value', from: 0, to: 100, suffix: '%', duration: 1000 };
    const { getByTestId, rerender } = render(<GeneratedNode node={node} />);
    const shown = () => getByTestId('animated-value').textContent;
    expect(shown()).toBe('0%');
    advance(500);
    // Ease-out cubic at half time: 1 - 0.5³ = 0.875.
    expect(Number.parseInt(shown(), 10)).toBeGreaterThanOrEqual(86);
    advance(600);
    expect(shown()).toBe('100%');
    expect(vi.getTimerCount()).toBe(0);

    rerender(<GeneratedNode node={{ ...node, to: 50 }} />);
    expect(shown()).toBe('0%');
    advance(1100);
    expect(shown()).toBe('50%');
  });

  it('"animated_value" cancels its pending frame when it goes away', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    const { unmount } = render(<GeneratedNode node={{ type: 'animated_value', to: 10 }} />);
    advance(100);
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('"image" from url else src, 100% wide, cropped, radius 12', () => {
    const { container } = draw({ type: 'image', src: 'http://127.0.0.1/p.png', alt: 'A cat' });
    const image = container.querySelector('img');
    expect([
      image?.getAttribute('src'),
      image?.alt,
      image?.style.width,
      image?.style.objectFit,
      image?.style.borderRadius,
    ]).toEqual(['http://127.0.0.1/p.png', 'A cat', '100%', 'cover', '12px']);
  });

  it('"error" without content says "An error occurred."', () => {
    const { root } = draw({ type: 'error_card' });
    expect([root.textContent, root.style.color]).toEqual([
      'An error occurred.',
      'rgb(255, 59, 48)',
    ]);
  });

  it('"animated_svg" draws its SVG without the script; empty content draws nothing', () => {
    const { root } = draw({
      type: 'animated_svg',
      width: 80,
      content: '<svg><script>window.svgMarker=1</script><circle r="4"></circle></svg>',
    });
    expect(drawing(root).innerHTML).toBe('<svg><circle r="4"></circle></svg>');
    expect(root.style.width).toBe('80px');
    expect(draw({ type: 'animated_svg', content: '' }).container.childElementCount).toBe(0);
  });

  it('a link inside an "animated_svg" never navigates the page', () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    const { container } = draw({
      type: 'animated_svg',
      content:
        '<svg><a href="https://example.org/"><text>go</text></a><a href="/local"><text>here</text></a></svg>',
    });
    const [outside, local] = [...drawing(container).querySelectorAll('text')];
    // A middle click is guarded like a primary one; a right button's auxclick opens nothing.
    const clicks = (
      [
        [outside, 'click', 0],
        [local, 'click', 0],
        [outside, 'auxclick', 1],
        [local, 'auxclick', 1],
        [outside, 'auxclick', 2],
      ] as const
    ).map(([target, type, button]) => {
      const event = new MouseEvent(type, {
        bubbles: true,
        cancelable: true,
        composed: true,
        button,
      });
      target?.dispatchEvent(event);
      return event.defaultPrevented;
    });
    expect(clicks).toEqual([true, true, true, true, true]);
    expect(open.mock.calls).toEqual([
      ['https://example.org/', '_blank', 'noopener,noreferrer'],
      ['https://example.org/', '_blank', 'noopener,noreferrer'],
    ]);
  });

  // A generated link of each kind: its address, and the href the engine would follow.
  it.each([
    ['link', 'https://example.org/a', 'https://example.org/a'],
    ['hyperlink', 'javascript:window.linkMarker=1', null],
    ['anchor', 'data:text/html,<script>1</script>', null],
    ['link', 'devodiz-internal:settings', null],
    ['link', '/relative', null],
  ])('a "%s" to %s gets href %s', (type, url, href) => {
    const { container } = draw({ type, url, text: 'go' });
    expect(container.querySelector('a')?.getAttribute('href')).toBe(href);
  });

  it('a middle click on a generated or Markdown link opens it outside, like a primary one', () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    const { container } = render(
      <>
        <GeneratedNode node={{ type: 'link', url: 'https://example.org/l', text: 'node' }} />
        <GeneratedNode node={{ type: 'markdown', content: '[md](https://example.org/m)' }} />
      </>,
    );
    const [node, markdown] = [...container.querySelectorAll('a')];
    const prevented = (
      [
        [node, 'auxclick', 1],
        [node, 'auxclick', 2],
        [markdown, 'auxclick', 1],
        [markdown, 'auxclick', 2],
      ] as const
    ).map(([target, type, button]) => {
      const event = new MouseEvent(type, { bubbles: true, cancelable: true, button });
      target?.dispatchEvent(event);
      return event.defaultPrevented;
    });
    expect(prevented).toEqual([true, true, true, true]);
    expect(open.mock.calls).toEqual([
      ['https://example.org/l', '_blank', 'noopener,noreferrer'],
      ['https://example.org/m', '_blank', 'noopener,noreferrer'],
    ]);
  });

  it('"diagram" draws its title, cleaned markup and legend', () => {
    const { root } = draw({
      type: 'diagram',
      title: 'Flow',
      svg: '<svg onload="x()"><rect width="2"></rect></svg>',
      labels: [{ text: 'In', color: '#FF0000' }, 'junk', { text: 'Out' }],
    });
    expect(root.textContent).toBe('FlowInOut');
    expect(drawing(root).querySelector('svg')?.outerHTML).toBe(
      '<svg><rect width="2"></rect></svg>',
    );
    const dots = [...root.querySelectorAll<HTMLElement>('span > span:first-child')];
    expect(dots.map((dot) => dot.style.backgroundColor)).toEqual([
      'rgb(255, 0, 0)',
      'rgb(0, 0, 0)',
    ]);
  });
});
