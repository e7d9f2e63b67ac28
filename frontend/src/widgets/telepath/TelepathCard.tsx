import { Globe, User } from 'lucide-react';
import type { CSSProperties, ReactNode } from 'react';
import type { RegisteredNodeProps } from '../../renderer/registry';
import { fonts } from '../../ui/tokens';
import { clampLines, hiddenScrollbar } from '../../ui/text-styles';
import { type CardFields, lastLine, readCard } from './card-fields';
import { ResumeCard } from './ResumeCard';

const CARD_MIN_HEIGHT = 245; // px
const CARD_RADIUS = 24; // px

interface LayoutProps {
  card: CardFields;
  node: Record<string, unknown>;
}

/** The box every layout but the résumé draws in: its whole place, rounded, in the card colour. */
function CardBox({
  card,
  children,
  style,
  coloured = true,
}: {
  card: CardFields;
  children: ReactNode;
  style?: CSSProperties;
  coloured?: boolean;
}) {
  return (
    <div
      data-testid="telepath-card"
      data-layout={card.layout}
      style={{
        width: '100%',
        height: '100%',
        minHeight: CARD_MIN_HEIGHT,
        borderRadius: CARD_RADIUS,
        boxSizing: 'border-box',
        overflow: 'hidden',
        backgroundColor: coloured ? card.background : undefined,
        ...style,
      }}
    >
      {children}
    </div>
  );
}

function Picture({
  src,
  fit,
  style,
}: {
  src: string;
  fit: 'contain' | 'cover';
  style?: CSSProperties;
}) {
  return (
    <img
      src={src}
      alt=""
      draggable={false}
      style={{ width: '100%', height: '100%', objectFit: fit, display: 'block', ...style }}
    />
  );
}

function ImageRight({ card }: LayoutProps) {
  return (
    <CardBox card={card} style={{ padding: 20, display: 'flex', flexDirection: 'row' }}>
      <div style={{ flex: 3, padding: 24, minWidth: 0 }}>
        <div
          data-testid="card-title"
          style={{
            fontSize: 20,
            fontWeight: 700,
            lineHeight: 1.2,
            color: card.heading,
            fontFamily: fonts.nunito,
            ...clampLines(3),
          }}
        >
          {card.title}
        </div>
        {card.subtitle !== '' && (
          <div
            data-testid="card-subtitle"
            style={{
              fontSize: 14,
              marginTop: 12,
              color: 'rgba(0,0,0,0.7)',
              fontFamily: fonts.nunitoSans,
              ...clampLines(2),
            }}
          >
            {card.subtitle}
          </div>
        )}
      </div>
      <div style={{ flex: 2, margin: 12, minWidth: 0 }}>
        {card.image !== '' && (
          <Picture src={card.image} fit="contain" style={{ borderRadius: 16 }} />
        )}
      </div>
    </CardBox>
  );
}

function Calendar({ card }: LayoutProps) {
  return (
    <CardBox card={card} style={{ padding: 20, display: 'flex', flexDirection: 'column' }}>
      <div
        data-testid="card-title"
        style={{
          fontSize: 13,
          fontWeight: 700,
          letterSpacing: 1.1,
          textTransform: 'uppercase',
          color: card.heading,
          marginBottom: 16,
        }}
      >
        {card.title}
      </div>
      <ul
        data-testid="agenda"
        style={{
          listStyle: 'none',
          margin: 0,
          padding: 0,
          display: 'flex',
          flexDirection: 'column',
          gap: 16,
          overflowY: 'auto',
          minHeight: 0,
          flex: 1,
          ...hiddenScrollbar,
        }}
      >
        {card.agenda.map((entry, index) => (
          // Entries have no identity of their own; the list is drawn afresh from the node.
          <li key={index} style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
            <span
              data-testid="agenda-dot"
              style={{
                width: 12,
                height: 12,
                borderRadius: '50%',
                backgroundColor: entry.color,
                flexShrink: 0,
              }}
            />
            <div style={{ minWidth: 0 }}>
              <div style={{ fontSize: 13, color: 'rgba(0,0,0,0.6)' }}>{entry.time}</div>
              <div style={{ fontSize: 15, fontWeight: 600, color: card.heading }}>{entry.text}</div>
            </div>
          </li>
        ))}
      </ul>
    </CardBox>
  );
}

function Offer({ card }: LayoutProps) {
  return (
    <CardBox
      card={card}
      style={{ padding: 20, display: 'flex', flexDirection: 'row', alignItems: 'center' }}
    >
      <div style={{ flex: 1, alignSelf: 'stretch', padding: '8px 0', minWidth: 0 }}>
        {card.image !== '' && <Picture src={card.image} fit="contain" />}
      </div>
      <div
        style={{
          flex: 1,
          paddingLeft: 16,
          display: 'flex',
          flexDirection: 'column',
          justifyContent: 'center',
          minWidth: 0,
        }}
      >
        <div
          data-testid="card-title"
          style={{ fontSize: 36, fontWeight: 700, color: card.heading, ...clampLines(2) }}
        >
          {card.title}
        </div>
        <div
          data-testid="card-subtitle"
          style={{ fontSize: 16, marginTop: 8, color: 'rgba(0,0,0,0.9)', ...clampLines(3) }}
        >
          {card.subtitle}
        </div>
      </div>
    </CardBox>
  );
}

function Flight({ card }: LayoutProps) {
  return (
    <CardBox
      card={card}
      style={{
        padding: 20,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'space-between',
      }}
    >
      <Globe size={32} color="#1D1D1F" aria-hidden="true" />
      <div>
        <div
          data-testid="card-title"
          style={{ fontSize: 24, fontWeight: 700, color: card.heading }}
        >
          {card.title}
        </div>
        <span
          data-testid="flight-badge"
          style={{
            display: 'inline-block',
            fontSize: 14,
            fontWeight: 700,
            color: '#FFFFFF',
            background: '#0D47A1',
            padding: '6px 12px',
            borderRadius: 8,
            margin: '8px 0',
          }}
        >
          Rescheduled
        </span>
        <div
          data-testid="card-subtitle"
          style={{ fontSize: 16, color: 'rgba(0,0,0,0.8)', ...clampLines(2) }}
        >
          {lastLine(card.subtitle)}
        </div>
      </div>
    </CardBox>
  );
}

function ProfileCover({ card }: LayoutProps) {
  return (
    <CardBox
      card={card}
      coloured={false}
      style={{ position: 'relative', display: 'flex', flexDirection: 'column' }}
    >
      {card.image !== '' && (
        <Picture
          src={card.image}
          fit="cover"
          style={{ position: 'absolute', inset: 0, transform: 'scale(1.05)' }}
        />
      )}
      <div
        style={{
          position: 'relative',
          marginTop: 'auto',
          background: '#FFFFFF',
          padding: 20,
        }}
      >
        <div
          data-testid="card-title"
          style={{
            fontSize: 16,
            fontWeight: 700,
            lineHeight: 1.2,
            color: card.heading,
            ...clampLines(2),
          }}
        >
          {card.title}
        </div>
      </div>
    </CardBox>
  );
}

function ProfileTop({ card }: LayoutProps) {
  return (
    <CardBox card={card} style={{ padding: 20, display: 'flex', flexDirection: 'column' }}>
      <div
        data-testid="profile-avatar"
        style={{
          width: 48,
          height: 48,
          borderRadius: '50%',
          background: '#E5E5EA',
          overflow: 'hidden',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          flexShrink: 0,
        }}
      >
        {card.image !== '' ? (
          <Picture src={card.image} fit="cover" />
        ) : (
          <User size={24} color="#8E8E93" aria-hidden="true" />
        )}
      </div>
      <div style={{ flex: 1 }} />
      <div data-testid="card-title" style={{ fontSize: 18, fontWeight: 700, color: card.heading }}>
        {card.title}
      </div>
      <div
        data-testid="card-subtitle"
        style={{ fontSize: 14, marginTop: 8, color: 'rgba(0,0,0,0.5)' }}
      >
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
    <CardBox
      card={card}
      style={{ padding: 24, display: 'flex', flexDirection: 'column', overflowY: 'auto' }}
    >
      <div
        data-testid="card-title"
        style={{ fontSize: 20, fontWeight: 700, color: card.heading, marginBottom: 8 }}
      >
        {`${card.title || 'Card'} (layout: ${card.layout})`}
      </div>
      <pre
        data-testid="card-json"
        style={{
          fontSize: 10,
          color: 'grey',
          whiteSpace: 'pre-wrap',
          wordBreak: 'break-word',
          margin: 0,
          fontFamily: fonts.mono,
        }}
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
