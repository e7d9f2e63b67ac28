import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { RenderTelemetry } from '../lib/render-telemetry';
import { baseUrl } from '../platform/api-base';
import { getStateClient } from '../platform/state-client';
import { GeneratedContent } from './GeneratedContent';
import { GeneratedNode } from './GeneratedNode';
import { registerComponent, type RegisteredNodeProps } from './registry';
import { sendUiAction } from './ui-action';

// The layout family, standing in for one that cannot read a node's fields.
vi.mock('./nodes/layout', () => ({
  renderLayoutNode: (_type: string, node: Record<string, unknown>) => {
    if (node.broken) throw new Error('cannot read');
    return null;
  },
}));

let failures: unknown[][] = [];
beforeEach(() => {
  failures = [];
  vi.spyOn(RenderTelemetry.instance, 'recordFailure').mockImplementation((...args) => {
    failures.push(args);
  });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.restoreAllMocks();
});

// Shows the title it was given and the names of all its props.
function Echo(props: RegisteredNodeProps) {
  return (
    <div data-testid="registered">{`${String(props.node.title)}|${Object.keys(props).join(',')}`}</div>
  );
}

describe('GeneratedContent', () => {
  it('draws a processing node as a skeleton of its size, whatever its type', () => {
    render(
      <GeneratedContent
        data={{ components: [{ type: 'chart', status: 'processing', width: 120, height: 40 }] }}
      />,
    );
    const block = screen.getByTestId('skeleton');
    expect([block.style.width, block.style.height]).toEqual(['120px', '40px']);
  });

  it('draws a registered type with the node only, and a pending placeholder for my_widget', () => {
    registerComponent('probe_card', Echo);
    render(
      <GeneratedContent
        widgetId="w1"
        data={{ components: [{ type: 'probe_card', title: 'Hi' }, { type: 'my_widget' }] }}
      />,
    );
    expect(screen.getByTestId('registered').textContent).toBe('Hi|node');
    expect(screen.getByTestId('pending-widget').textContent).toBe(
      'my_widgetsmart widget — pending port',
    );
  });

  it('never uses a registration under a built-in type string', () => {
    registerComponent('chart', () => <div data-testid="hijack" />);
    render(<GeneratedContent data={{ components: [{ type: 'chart' }] }} />);
    expect(screen.queryByTestId('hijack')).toBeNull();
    expect(screen.queryByTestId('pending-widget')).toBeNull();
  });

  it('renders nothing for an empty object and an empty column for an empty list', () => {
    const { container, rerender } = render(<GeneratedContent data={{}} />);
    expect(container.textContent).toBe('');
    rerender(<GeneratedContent data={{ components: [] }} />);
    expect(screen.getByTestId('generated-content').children).toHaveLength(0);
  });
});

describe('failures', () => {
  it('GeneratedNode of null shows the box, counts component:unknown, asks no repair', () => {
    render(<GeneratedNode node={null} widgetId="w1" />);
    expect(screen.getByTestId('render-error').textContent).toBe('⚠ Render error');
    expect(failures).toHaveLength(1);
    expect(failures[0]?.slice(0, 2)).toEqual(['component', 'unknown']);
    expect(failures[0]?.[4]).toBeUndefined();
  });

  it('a family renderer that throws boxes its node only, with one repair request', () => {
    registerComponent('probe_sibling', () => <div data-testid="sibling" />);
    const broken = { type: 'column', broken: true };
    render(
      <GeneratedContent
        widgetId="w7"
        data={{ components: [{ type: 'probe_sibling' }, broken, { type: 'probe_sibling' }] }}
      />,
    );

    expect(screen.getAllByTestId('sibling')).toHaveLength(2);
    expect(screen.getAllByTestId('render-error')).toHaveLength(1);
    expect(failures).toHaveLength(1);
    const [category, detail, error, widgetId, node] = failures[0] ?? [];
    expect([category, detail, (error as Error).message, widgetId]).toEqual([
      'component',
      'column',
      'cannot read',
      'w7',
    ]);
    expect(node).toEqual(broken);
  });

  it("a throw inside a registered component's render reaches the frame's boundary, not the box", () => {
    registerComponent('probe_throws', () => {
      throw new Error('inside the component');
    });
    render(
      <ErrorBoundary>
        <GeneratedContent widgetId="w2" data={{ components: [{ type: 'probe_throws' }] }} />
      </ErrorBoundary>,
    );
    expect(screen.getByText('Something went wrong')).toBeTruthy();
    expect(screen.queryByTestId('render-error')).toBeNull();
    expect(failures.map((f) => f.slice(0, 2))).toEqual([['framework', 'render']]);
  });
});

describe('sendUiAction', () => {
  it('hands the event to local subscribers before it posts, command first', async () => {
    const order: string[] = [];
    const stop = getStateClient().onEvent((event) => {
      order.push(`local:${JSON.stringify(event)}`);
    });
    const fetchMock = vi.fn((_url: string, init: RequestInit) => {
      order.push(`post:${init.body as string}`);
      return Promise.resolve(new Response('{"ok":true}'));
    });
    vi.stubGlobal('fetch', fetchMock);

    sendUiAction('w1', 'refresh', { id: 3 });
    sendUiAction(undefined, 'tap', { id: 'b', widget_id: 'spoofed', command: 'rm' });
    await Promise.resolve();
    stop();

    expect(order).toEqual([
      'local:{"type":"UI_ACTION","payload":{"widget_id":"w1","action":"refresh","id":3}}',
      'post:{"command":"refresh","widget_id":"w1","action":"refresh","id":3}',
      'local:{"type":"UI_ACTION","payload":{"widget_id":"unknown","action":"tap","id":"b"}}',
      'post:{"command":"tap","widget_id":"unknown","action":"tap","id":"b"}',
    ]);
    expect(fetchMock.mock.calls[0]?.[0]).toBe(`${baseUrl}/api/action`);
  });
});

// A chain of `levels` nodes, each the `child` of the one above.
function chain(levels: number): Record<string, unknown> {
  let node: Record<string, unknown> = { type: 'text', content: 'bottom' };
  for (let i = 1; i < levels; i += 1) node = { type: 'container', child: node };
  return node;
}
const leaves = (n: number) => Array.from({ length: n }, () => ({ type: 'text', content: 'x' }));
// 2,001 leaves in seven columns, no list over 300.
const manyLeaves = {
  type: 'column',
  children: [...Array.from({ length: 6 }, () => leaves(286)), leaves(285)].map((children) => ({
    type: 'column',
    children,
  })),
};

describe('limits on trees outside a components list', () => {
  it.each([
    ['depth 51', chain(51), 'max_depth'],
    ['301 children', { type: 'column', children: leaves(301) }, 'max_children'],
    ['2,001 leaves', manyLeaves, 'max_nodes'],
    ['a deep tree in a field of its own', { type: 'probe_card', slots: [chain(60)] }, 'max_depth'],
  ])('a bare node of %s shows the failure view, counted once', (_name, node, detail) => {
    registerComponent('probe_card', Echo);
    const { rerender } = render(<GeneratedContent data={node} widgetId="w1" />);
    rerender(<GeneratedContent data={node} widgetId="w1" />);
    expect(screen.getByTestId('render-error-reason').textContent).toMatch(/^Not drawn: /);
    expect(screen.queryByTestId('registered')).toBeNull();
    expect(failures).toEqual([['validator', detail]]);
  });

  it('draws bare trees within the limits, and a registered node in a list is held to them', () => {
    registerComponent('probe_card', Echo);
    render(
      <>
        <GeneratedContent data={chain(50)} />
        <GeneratedContent data={{ type: 'column', children: leaves(300) }} />
        <GeneratedContent
          data={{
            components: [
              { type: 'probe_card', title: 'ok', slots: [chain(10)] },
              { type: 'probe_card', title: 'too deep', slots: [chain(60)] },
            ],
          }}
        />
      </>,
    );
    expect(screen.getAllByTestId('registered').map((e) => e.textContent)).toEqual(['ok|node']);
    expect(screen.getAllByTestId('render-error')).toHaveLength(1);
    expect(failures).toEqual([['validator', 'max_depth']]);
  });

  it('judges a tree 100,000 levels deep without running out of stack', () => {
    render(<GeneratedContent data={chain(100_000)} />);
    expect(failures).toEqual([['validator', 'max_depth']]);
  });
});
