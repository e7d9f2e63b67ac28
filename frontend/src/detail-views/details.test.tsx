import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getStateClient } from '../platform/state-client';
import CardDetail from './CardDetail';
import CommerceDetail from './CommerceDetail';
import { formatPrice } from './commerce-chat';

const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

/** The agent as a queue of answers; the requests it saw, by path and body. */
function agent(answers: ((body: unknown) => Response)[], fallback = () => json({ found: false })) {
  const seen: { path: string; at: number; body: unknown }[] = [];
  const start = Date.now();
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(input instanceof Request ? input.url : String(input));
    const body: unknown = typeof init?.body === 'string' ? JSON.parse(init.body) : undefined;
    seen.push({ path: url.pathname, at: Date.now() - start, body });
    return Promise.resolve((answers.shift() ?? fallback)(body));
  });
  return seen;
}

const card = (props: Record<string, unknown>, onSendReply?: (text: string) => void) =>
  render(
    <CardDetail
      props={{ title: 'Storms', source: 'Weather desk', body: 'Rain.', ...props }}
      onClose={() => undefined}
      onSendReply={onSendReply}
    />,
  );
const concept = () => screen.getByTestId('concept-title').textContent;
const summary = (heading: string) => json({ found: true, heading, body: 'b' });

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('the card concept', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it('asks at 0.3 s and 4 s after each miss, 16 times in all, with the hash as one segment', async () => {
    const seen = agent([]);
    card({ contentHash: 'a/b', conceptPending: true });
    await act(() => vi.advanceTimersByTimeAsync(300 + 15 * 4000 + 20_000));
    expect(seen).toHaveLength(16);
    expect(new Set(seen.map((r) => r.path))).toEqual(new Set(['/api/summaries/a%2Fb']));
    expect(seen.map((r) => r.at)).toEqual([
      300,
      ...Array.from({ length: 15 }, (_, i) => 4300 + i * 4000),
    ]);
    expect(concept()).toBe('Personification of AI');
  });

  it('stops at the summary found on the third ask and shows its heading', async () => {
    const seen = agent([() => json({}, 500), () => json({ found: false }), () => summary('Front')]);
    card({ contentHash: 'h1', conceptPending: true });
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(seen).toHaveLength(3);
    expect(concept()).toBe('Front');
  });

  it('asks nothing while no summary is pending or without a hash', async () => {
    const seen = agent([]);
    card({ contentHash: 'h1', conceptPending: false, conceptTitle: 'Given' });
    card({ conceptPending: true });
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(seen).toEqual([]);
  });

  it('takes summary_ready for its own hash at once and ignores another', () => {
    agent([]);
    card({ contentHash: 'h1', conceptPending: true });
    const ready = (hash: string, heading: string) => {
      act(() => {
        getStateClient().dispatchLocalEvent({
          type: 'summary_ready',
          payload: { content_hash: hash, heading, body: 'x' },
        });
      });
    };
    ready('other', 'Wrong');
    expect(concept()).toBe('Personification of AI');
    ready('h1', 'Right');
    expect(concept()).toBe('Right');
  });
});

describe('the card body and reply', () => {
  it('shows a hostile body as text without running it', () => {
    const flagged = window as unknown as { flag?: number };
    card({
      body: 'Hello<script>window.flag=1</script><img src="x" onerror="window.flag=2"> world',
    });
    fireEvent.click(screen.getByText('Storms'));
    const body = screen.getByTestId('card-body');
    expect(body.textContent).toBe('Hello world');
    expect(body.innerHTML).not.toMatch(/script|onerror/);
    expect(flagged.flag).toBeUndefined();
  });

  it('keeps Send disabled while the reply is blank and sends what was typed', () => {
    const sent: string[] = [];
    card({ showReplyOption: true }, (text) => sent.push(text));
    fireEvent.click(screen.getByText('Storms'));
    fireEvent.click(screen.getByRole('button', { name: 'Reply' }));
    const send = screen.getByRole('button', { name: 'Send' });
    const box = screen.getByPlaceholderText('Type your message...');
    expect(document.activeElement).toBe(box);
    fireEvent.change(box, { target: { value: '   ' } });
    fireEvent.click(send);
    expect([send.hasAttribute('disabled'), sent]).toEqual([true, []]);
    fireEvent.change(box, { target: { value: 'On my way' } });
    fireEvent.click(send);
    expect(sent).toEqual(['On my way']);
  });
});

describe('the shopping view', () => {
  const open = () =>
    render(
      <CommerceDetail
        props={{ title: 'Shoes', subtitle: '20% off', merchant: 'm', productId: 'p1' }}
        onClose={() => undefined}
      />,
    );
  const say = async (text: string) => {
    fireEvent.change(screen.getByPlaceholderText('Ask about this deal, or add to cart…'), {
      target: { value: text },
    });
    fireEvent.keyDown(screen.getByPlaceholderText('Ask about this deal, or add to cart…'), {
      key: 'Enter',
    });
    await screen.findByText(text);
    await act(() => Promise.resolve());
  };
  const checkout = () => screen.getByRole('button', { name: /Checkout|Confirm order/ });
  const shoes = { id: 1, name: 'Runner', price: 60, qty: 2 };

  it('turns checkout into a green confirmation while the agent waits for one', async () => {
    const seen = agent([
      () => json({ reply: 'Added.', cart: [shoes], action: 'none' }),
      () => json({ reply: 'Confirm?', action: 'awaiting_confirmation' }),
      () => json({ reply: 'Placed.', cart: [], action: 'done' }),
    ]);
    open();
    expect(screen.getByText(/^Hi! I can help you shop this deal — 20% off\. Ask me/)).toBeTruthy();
    await say('Add two runners');
    expect(await screen.findByText('Added.')).toBeTruthy();
    expect(screen.getByTestId('cart-total').textContent).toBe('$120.00');
    expect(screen.getByTestId('cart-count').textContent).toBe('2 items');
    fireEvent.click(checkout());
    await screen.findByText('Confirm?');
    expect(checkout().textContent).toBe('Confirm order');
    expect(checkout().className).toContain('bg-[#16A34A]');
    fireEvent.click(checkout());
    await screen.findByText('Placed.');
    expect(checkout().textContent).toBe('Checkout');
    expect(seen.map((r) => (r.body as { message: string }).message)).toEqual([
      'Add two runners',
      "I'd like to check out and place this order.",
      'Yes, confirm and place the order.',
    ]);
    expect((seen[1]?.body as { cart: unknown }).cart).toEqual([shoes]);
    expect((seen[0]?.body as { context: unknown }).context).toEqual({
      title: 'Shoes',
      subtitle: '20% off',
      image: '',
      merchant: 'm',
      product_id: 'p1',
    });
  });

  it('shows an error status, keeps the cart, and reads wrong-typed replies', async () => {
    agent([
      () => json({ reply: 42, cart: [{ name: 'Odd', price: 'ten', qty: 1 }, shoes] }),
      () => json({}, 500),
    ]);
    open();
    await say('hi');
    expect(await screen.findByText('…')).toBeTruthy();
    expect(screen.getByTestId('cart-total').textContent).toBe('$120.00');
    await say('again');
    expect(await screen.findByText('Error: 500')).toBeTruthy();
    expect(screen.getAllByTestId('cart-item')).toHaveLength(2);
  });

  it('sends a suggestion and empties the cart item by item', async () => {
    const seen = agent([
      () =>
        json({ reply: 'Here.', cart: [shoes], suggestions: [{ id: 2, name: 'Socks', price: 5 }] }),
      () => json({ reply: 'Done.', suggestions: [] }),
    ]);
    open();
    await say('show me');
    fireEvent.click(await screen.findByRole('button', { name: /Socks/ }));
    await screen.findByText('Done.');
    expect((seen[1]?.body as { message: string }).message).toBe('Add Socks to my cart.');
    fireEvent.click(screen.getByRole('button', { name: 'Remove Runner' }));
    expect(screen.getByText('Your cart is empty.')).toBeTruthy();
    expect(checkout().hasAttribute('disabled')).toBe(true);
  });

  it('formats prices with two decimals and grouping', () => {
    expect([formatPrice(1234.5), formatPrice(0), formatPrice(Number.NaN)]).toEqual([
      '$1,234.50',
      '$0.00',
      '$0.00',
    ]);
  });
});
