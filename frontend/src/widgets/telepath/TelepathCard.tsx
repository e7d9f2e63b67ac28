import { Globe, User } from 'lucide-react';
import type { ReactNode } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { type CardFields, lastLine, readCard } from './card-fields';
import { ResumeCard } from './ResumeCard';

interface LayoutProps {
  card: CardFields;
  node: Record<string, unknown>;
}

// The few lines a title or subtitle may take, the last one ending in an ellipsis.
const CLAMP_2 = 'line-clamp-2 text-ellipsis';
const CLAMP_3 = 'line-clamp-3 text-ellipsis';

/**
 * The box every layout but the résumé draws in: its whole place (at least 245 px tall),
 * rounded, in the card colour. The colours arrive with the card and were checked by
 * `readCard` (a CSS colour and nothing more), so only they stay inline.
 */
function CardBox({
  card,
  children,
  className,
  coloured = true,
  scrolls = false,
}: {
  card: CardFields;
  children: ReactNode;
  className: string;
  coloured?: boolean;
  /** Scrolls its content up and down rather than cutting it. */
  scrolls?: boolean;
}) {
  return (
    <div
      data-testid="telepath-card"
      data-layout={card.layout}
      className={`h-full min-h-[245px] w-full rounded-xl ${
        scrolls ? 'overflow-x-hidden overflow-y-auto' : 'overflow-hidden'
      } ${className}`}
      style={coloured ? { backgroundColor: card.background } : undefined}
    >
      {children}
    </div>
  );
}

function Picture({
  src,
  fit,
  className = '',
}: {
  src: string;
  fit: 'contain' | 'cover';
  className?: string;
}) {
  return (
    <img
      src={src}
      alt=""
      draggable={false}
      className={`block h-full w-full ${fit === 'contain' ? 'object-contain' : 'object-cover'} ${className}`}
    />
  );
}

function ImageRight({ card }: LayoutProps) {
  return (
    <CardBox card={card} className="flex flex-row p-5">
      <div className="min-w-0 flex-[3] p-6">
        <div
          data-testid="card-title"
          className={`font-nunito text-[20px] leading-[1.2] font-bold ${CLAMP_3}`}
          style={{ color: card.heading }}
        >
          {card.title}
        </div>
        {card.subtitle !== '' && (
          <div
            data-testid="card-subtitle"
            className={`mt-3 font-nunito-sans text-[14px] text-black/70 ${CLAMP_2}`}
          >
            {card.subtitle}
          </div>
        )}
      </div>
      <div className="m-3 min-w-0 flex-[2]">
        {card.image !== '' && <Picture src={card.image} fit="contain" className="rounded-lg" />}
      </div>
    </CardBox>
  );
}

function Calendar({ card }: LayoutProps) {
  return (
    <CardBox card={card} className="flex flex-col p-5">
      <div
        data-testid="card-title"
        className="mb-4 text-[13px] font-bold tracking-[1.1px] uppercase"
        style={{ color: card.heading }}
      >
        {card.title}
      </div>
      <ul
        data-testid="agenda"
        className="m-0 flex min-h-0 flex-1 list-none flex-col gap-4 overflow-y-auto p-0 [scrollbar-width:none]"
      >
        {card.agenda.map((entry, index) => (
          // Entries have no identity of their own; the list is drawn afresh from the node.
          <li key={index} className="flex items-center gap-3">
            <span
              data-testid="agenda-dot"
              className="h-3 w-3 shrink-0 rounded-full"
              style={{ backgroundColor: entry.color }}
            />
            <div className="min-w-0">
              <div className="text-[13px] text-black/60">{entry.time}</div>
              <div className="text-[15px] font-semibold" style={{ color: card.heading }}>
                {entry.text}
              </div>
            </div>
          </li>
        ))}
      </ul>
    </CardBox>
  );
}

function Offer({ card }: LayoutProps) {
  return (
    <CardBox card={card} className="flex flex-row items-center p-5">
      <div className="min-w-0 flex-1 self-stretch py-2">
        {card.image !== '' && <Picture src={card.image} fit="contain" />}
      </div>
      <div className="flex min-w-0 flex-1 flex-col justify-center pl-4">
        <div
          data-testid="card-title"
          className={`text-[36px] font-bold ${CLAMP_2}`}
          style={{ color: card.heading }}
        >
          {card.title}
        </div>
        <div data-testid="card-subtitle" className={`mt-2 text-[16px] text-black/90 ${CLAMP_3}`}>
          {card.subtitle}
        </div>
      </div>
    </CardBox>
  );
}

function Flight({ card }: LayoutProps) {
  return (
    <CardBox card={card} className="flex flex-col justify-between p-5">
      <Globe size={32} color="#1D1D1F" aria-hidden="true" />
      <div>
        <div
          data-testid="card-title"
          className="text-[24px] font-bold"
          style={{ color: card.heading }}
        >
          {card.title}
        </div>
        <span
          data-testid="flight-badge"
          className="my-2 inline-block rounded-sm bg-[#0D47A1] px-3 py-1.5 text-[14px] font-bold text-white"
        >
          Rescheduled
        </span>
        <div data-testid="card-subtitle" className={`text-[16px] text-black/80 ${CLAMP_2}`}>
          {lastLine(card.subtitle)}
        </div>
      </div>
    </CardBox>
  );
}

function ProfileCover({ card }: LayoutProps) {
  return (
    <CardBox card={card} coloured={false} className="relative flex flex-col">
      {card.image !== '' && (
        <Picture
          src={card.image}
          fit="cover"
          className="absolute inset-0 [transform:scale(1.05)]"
        />
      )}
      <div className="relative mt-auto bg-white p-5">
        <div
          data-testid="card-title"
          className={`text-[16px] leading-[1.2] font-bold ${CLAMP_2}`}
          style={{ color: card.heading }}
        >
          {card.title}
        </div>
      </div>
    </CardBox>
  );
}

function ProfileTop({ card }: LayoutProps) {
  return (
    <CardBox card={card} className="flex flex-col p-5">
      <div
        data-testid="profile-avatar"
        className="flex h-12 w-12 shrink-0 items-center justify-center overflow-hidden rounded-full bg-[#E5E5EA]"
      >
        {card.image !== '' ? (
          <Picture src={card.image} fit="cover" />
        ) : (
          <User size={24} color="#8E8E93" aria-hidden="true" />
        )}
      </div>
      <div className="flex-1" />
      <div
        data-testid="card-title"
        className="text-[18px] font-bold"
        style={{ color: card.heading }}
      >
        {card.title}
      </div>
      <div data-testid="card-subtitle" className="mt-2 text-[14px] text-black/50">
        {card.subtitle}
      </div>
    </CardBox>
  );
}

function nodeAsJson(node: Record<string, unknown>): string {
  try {
    return JSON.stringify(node, null, 2);
  } catch {
    // A value JSON cannot write (a cycle, a big integer): say so rather than fail the card.
    return '(this card cannot be written as JSON)';
  }
}

function AnyOther({ card, node }: LayoutProps) {
  return (
    <CardBox card={card} scrolls className="flex flex-col p-6">
      <div
        data-testid="card-title"
        className="mb-2 text-[20px] font-bold"
        style={{ color: card.heading }}
      >
        {`${card.title || 'Card'} (layout: ${card.layout})`}
      </div>
      <pre
        data-testid="card-json"
        className="m-0 font-[ui-monospace,'DejaVu_Sans_Mono',monospace] text-[10px] [word-break:break-word] whitespace-pre-wrap text-[grey]"
      >
        {nodeAsJson(node)}
      </pre>
    </CardBox>
  );
}

const LAYOUTS: Readonly<Record<string, (props: LayoutProps) => ReactNode>> = {
  image_right: ImageRight,
  map: ImageRight,
  todo: ImageRight,
  discover: ImageRight,
  calendar: Calendar,
  offer: Offer,
  flight: Flight,
  profile_cover: ProfileCover,
  profile_top: ProfileTop,
};

/** A briefing card of the assistant, drawn in the layout its node names or implies. */
export function TelepathCard({ node }: RegisteredNodeProps) {
  const card = readCard(node);
  if (card.layout === 'resume' || card.layout === 'profile') {
    return <ResumeCard card={card} />;
  }
  const Layout = Object.hasOwn(LAYOUTS, card.layout) ? LAYOUTS[card.layout] : undefined;
  return Layout ? <Layout card={card} node={node} /> : <AnyOther card={card} node={node} />;
}
