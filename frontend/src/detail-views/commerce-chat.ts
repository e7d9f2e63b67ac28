import { isPlainObject } from '../lib/plain-object';
import { withTimeLimit } from '../lib/time-limit';
import { baseUrl } from '../platform/api-base';
import { apiFetch } from '../platform/api-fetch';

export interface CartItem {
  id: unknown;
  name: string;
  price: number;
  qty: number;
  image?: string;
}

export interface Suggestion {
  id: unknown;
  name: string;
  price: number;
}

export interface ShoppingContext {
  title: string;
  subtitle: string;
  image: string;
  merchant: unknown;
  product_id: unknown;
}

/** What one message brings back. */
export interface ShoppingReply {
  reply: string;
  /** The new cart, or null to keep the current one. */
  cart: CartItem[] | null;
  /** The new suggestions, or null to keep them (a request that never got an answer). */
  suggestions: Suggestion[] | null;
  awaitingConfirmation: boolean | null;
}

/** The shopping agent plans and may look up offers: a minute before the answer counts as failed. */
const CHAT_DEADLINE_MS = 60_000;

/** "$" and the amount with two decimals, grouped as the user's locale groups. */
export function formatPrice(amount: number): string {
  const value = Number.isFinite(amount) ? amount : 0;
  return `$${value.toLocaleString(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
}

// A price or quantity the agent did not send as a finite number counts 0.
const finite = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;
const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function cartTotals(cart: readonly CartItem[]): { total: number; count: number } {
  return cart.reduce(
    (sum, item) => ({ total: sum.total + item.price * item.qty, count: sum.count + item.qty }),
    { total: 0, count: 0 },
  );
}

function readItem(value: unknown): CartItem | null {
  if (!isPlainObject(value)) return null;
  const image = text(value.image);
  return {
    id: value.id,
    name: text(value.name),
    price: finite(value.price),
    qty: finite(value.qty),
    ...(image !== '' && { image }),
  };
}

function readSuggestion(value: unknown): Suggestion | null {
  if (!isPlainObject(value)) return null;
  return { id: value.id, name: text(value.name), price: finite(value.price) };
}

const present = <T>(value: T | null): value is T => value !== null;

/** Reads the agent's answer, whatever its shape: anything missing takes its neutral value. */
export function readShoppingReply(body: unknown): ShoppingReply {
  const reply = isPlainObject(body) ? body : {};
  const said = text(reply.reply);
  return {
    reply: said === '' ? '…' : said,
    cart: Array.isArray(reply.cart) ? reply.cart.map(readItem).filter(present) : null,
    suggestions: Array.isArray(reply.suggestions)
      ? reply.suggestions.map(readSuggestion).filter(present)
      : [],
    awaitingConfirmation: reply.action === 'awaiting_confirmation',
  };
}

/** Sends one message with the cart and the deal; a failure becomes the assistant's text. */
export async function sendShoppingMessage(
  message: string,
  cart: readonly CartItem[],
  context: ShoppingContext,
): Promise<ShoppingReply> {
  try {
    const response = await withTimeLimit('the shopping reply', CHAT_DEADLINE_MS, (signal) =>
      apiFetch(`${baseUrl}/api/commerce/chat`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ message, cart, context }),
        signal,
      }),
    );
    if (!response.ok) {
      return {
        reply: `Error: ${response.status}`,
        cart: null,
        suggestions: [],
        awaitingConfirmation: false,
      };
    }
    return readShoppingReply(await response.json());
  } catch (error) {
    const reason = error instanceof Error ? error.message : String(error);
    return {
      reply: `Connection failed: ${reason}`,
      cart: null,
      suggestions: null,
      awaitingConfirmation: null,
    };
  }
}
