import { Plus, Send, ShoppingBag, ShoppingCart, Tag, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { DetailViewProps } from '../desktop/detail-registry';
import {
  cartTotals,
  formatPrice,
  sendShoppingMessage,
  type CartItem,
  type ShoppingContext,
  type Suggestion,
} from './commerce-chat';
import { textInput } from './detail-inputs';

interface Message {
  role: 'user' | 'assistant';
  text: string;
}

const CHECKOUT = "I'd like to check out and place this order.";
const CONFIRM = 'Yes, confirm and place the order.';

function greeting(subtitle: string): string {
  const deal = subtitle === '' ? '' : ` — ${subtitle}`;
  return `Hi! I can help you shop this deal${deal}. Ask me about it, or tell me what you'd like to add to your cart.`;
}

/** A shopping chat about one deal, with the cart the agent keeps filling. */
export default function CommerceDetail({ props, onClose }: DetailViewProps) {
  const title = textInput(props.title);
  const subtitle = textInput(props.subtitle);
  const image = textInput(props.image);
  const [messages, setMessages] = useState<Message[]>(() => [
    { role: 'assistant', text: greeting(subtitle) },
  ]);
  const [cart, setCart] = useState<CartItem[]>([]);
  const [suggestions, setSuggestions] = useState<Suggestion[]>([]);
  const [input, setInput] = useState('');
  const [busy, setBusy] = useState(false);
  const [awaiting, setAwaiting] = useState(false);
  const busyRef = useRef(false);
  const list = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLTextAreaElement>(null);
  const live = useRef(true);

  useEffect(() => {
    field.current?.focus();
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);
  useEffect(() => {
    const box = list.current;
    // Some engines (the test document among them) lack scrolling of elements.
    if (box && 'scrollTo' in box) box.scrollTo({ top: box.scrollHeight, behavior: 'smooth' });
  }, [messages, busy]);

  const send = async (raw: string) => {
    const message = raw.trim();
    if (message === '' || busyRef.current) return;
    busyRef.current = true;
    setMessages((all) => [...all, { role: 'user', text: message }]);
    setInput('');
    setBusy(true);
    const context: ShoppingContext = {
      title,
      subtitle,
      image,
      merchant: props.merchant,
      product_id: props.productId,
    };
    const answer = await sendShoppingMessage(message, cart, context);
    busyRef.current = false;
    if (!live.current) return;
    setMessages((all) => [...all, { role: 'assistant', text: answer.reply }]);
    if (answer.cart) setCart(answer.cart);
    if (answer.suggestions) setSuggestions(answer.suggestions);
    if (answer.awaitingConfirmation !== null) setAwaiting(answer.awaitingConfirmation);
    setBusy(false);
  };

  const { total, count } = cartTotals(cart);
  const checkoutOff = busy || cart.length === 0;

  return (
    <div className="absolute inset-0 z-[12]" data-testid="commerce-detail">
      <div className="absolute inset-0" aria-hidden onClick={onClose} />
      <div className="pointer-events-none absolute inset-0 flex items-center justify-center gap-6">
        <div className="pointer-events-auto flex h-[620px] w-[560px] flex-col overflow-hidden rounded-[32px] bg-white shadow-2xl">
          <div className="flex shrink-0 items-center gap-4 border-b border-black/10 p-5">
            {image !== '' ? (
              <img src={image} alt="" className="h-16 w-16 rounded-lg object-cover" />
            ) : (
              <div className="flex h-16 w-16 items-center justify-center rounded-lg bg-surface-grey">
                <Tag size={28} className="text-grey" aria-hidden />
              </div>
            )}
            <div className="min-w-0">
              <div className="truncate text-[20px] font-bold text-ink">
                {title === '' ? 'Shop this deal' : title}
              </div>
              <div className="truncate text-[14px] text-grey">{subtitle}</div>
            </div>
          </div>
          <div ref={list} className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-5">
            {messages.map((message, i) => (
              <div
                key={i}
                data-role={message.role}
                className={`max-w-[82%] rounded-2xl px-4 py-2 text-[15px] whitespace-pre-wrap ${
                  message.role === 'user'
                    ? 'self-end bg-[#005DAA] text-white'
                    : 'self-start bg-[#F2F4F7] text-ink'
                }`}
              >
                {message.text}
              </div>
            ))}
            {busy && <div className="self-start text-[14px] text-grey">Thinking…</div>}
          </div>
          <div className="flex shrink-0 items-end gap-2 border-t border-black/10 p-4">
            <textarea
              ref={field}
              rows={1}
              aria-label="Message"
              placeholder="Ask about this deal, or add to cart…"
              value={input}
              onChange={(event) => {
                setInput(event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter' && !event.shiftKey) {
                  event.preventDefault();
                  void send(input);
                }
              }}
              className="min-h-0 flex-1 resize-none rounded-md bg-surface-grey px-3 py-2 text-[15px] text-ink outline-none"
            />
            <button
              type="button"
              aria-label="Send"
              disabled={busy || input.trim() === ''}
              onClick={() => void send(input)}
              className="rounded-full bg-[#005DAA] p-2.5 text-white disabled:bg-grey/40"
            >
              <Send size={18} />
            </button>
          </div>
        </div>
        <div className="pointer-events-auto flex h-[620px] w-[320px] flex-col rounded-[32px] bg-white p-5 shadow-2xl">
          <div className="flex items-center gap-2 text-ink">
            <ShoppingCart size={20} aria-hidden />
            <span className="flex-1 text-[18px] font-bold">Cart</span>
            <span className="text-[14px] text-grey" data-testid="cart-count">
              {count} {count === 1 ? 'item' : 'items'}
            </span>
          </div>
          <div className="mt-4 min-h-0 flex-1 overflow-y-auto">
            {cart.length === 0 && suggestions.length === 0 && (
              <div className="flex h-full flex-col items-center justify-center gap-1 text-grey">
                <ShoppingBag size={40} aria-hidden />
                <div className="font-semibold">Your cart is empty.</div>
                <div className="text-[13px]">Chat to add items.</div>
              </div>
            )}
            {cart.map((item, i) => (
              <div key={i} className="flex items-center gap-3 py-2" data-testid="cart-item">
                {item.image ? (
                  <img src={item.image} alt="" className="h-11 w-11 rounded-md object-cover" />
                ) : (
                  <div className="h-11 w-11 rounded-md bg-surface-grey" />
                )}
                <div className="min-w-0 flex-1">
                  <div className="truncate text-[14px] text-ink">{item.name}</div>
                  <div className="text-[13px] text-grey">
                    {formatPrice(item.price)}
                    {item.qty > 1 ? ` × ${item.qty}` : ''}
                  </div>
                </div>
                <button
                  type="button"
                  aria-label={`Remove ${item.name}`}
                  className="rounded-sm p-1.5 text-grey hover:text-red"
                  onClick={() => {
                    setCart((all) => all.filter((_, j) => j !== i));
                  }}
                >
                  <Trash2 size={16} />
                </button>
              </div>
            ))}
            {suggestions.length > 0 && (
              <>
                <div className="mt-3 mb-1 text-[13px] font-semibold text-grey">Suggested</div>
                {suggestions.map((suggestion, i) => (
                  <button
                    key={i}
                    type="button"
                    disabled={busy}
                    onClick={() => void send(`Add ${suggestion.name} to my cart.`)}
                    className="mb-1 flex w-full items-center gap-2 rounded-md bg-surface-grey px-3 py-2 text-left text-[14px] text-ink disabled:opacity-50"
                  >
                    <Plus size={16} aria-hidden />
                    <span className="min-w-0 flex-1 truncate">{suggestion.name}</span>
                    <span>{formatPrice(suggestion.price)}</span>
                  </button>
                ))}
              </>
            )}
          </div>
          <div className="mt-3 flex items-center text-ink">
            <span className="flex-1 font-semibold">Total</span>
            <span className="font-bold" data-testid="cart-total">
              {formatPrice(total)}
            </span>
          </div>
          <button
            type="button"
            disabled={checkoutOff}
            onClick={() => void send(awaiting ? CONFIRM : CHECKOUT)}
            className={`mt-3 rounded-full py-2.5 font-semibold text-white ${
              checkoutOff ? 'bg-grey/40' : awaiting ? 'bg-[#16A34A]' : 'bg-[#005DAA]'
            }`}
          >
            {awaiting ? 'Confirm order' : 'Checkout'}
          </button>
          <div className="mt-2 text-center text-[12px] text-grey">
            Purchases require your confirmation
          </div>
        </div>
      </div>
    </div>
  );
}
