import { toCssColor } from '../../colors';
import { toNumber } from '../../fields';
import type { NodeObject } from '../../family';
import { drawChildren } from '../children';
import type { DrawerTable, NodeDrawer } from '../drawer';
import { AnimatedValue } from './AnimatedValue';
import { WHITE_CARD } from '../looks';
import { SafeMarkup } from './SafeMarkup';

const text = (value: unknown): string | undefined =>
  typeof value === 'string' && value !== '' ? value : undefined;

const errorBox: NodeDrawer = (node) => (
  <div
    role="alert"
    style={{
      padding: 16,
      background: 'rgba(255,59,48,0.08)',
      border: '1px solid rgba(255,59,48,0.3)',
      borderRadius: 16,
      color: '#FF3B30',
      fontFamily: 'Nunito Sans, sans-serif',
      fontSize: 14,
    }}
  >
    {text(node.content) ?? 'An error occurred.'}
  </div>
);

function Legend({ labels }: { labels: unknown[] }) {
  const entries = labels.filter(
    (entry): entry is NodeObject => typeof entry === 'object' && entry !== null,
  );
  return (
    <div className="mt-4 flex flex-wrap justify-center gap-2">
      {entries.map((entry, index) => (
        // The legend is drawn afresh from the node; an entry's place is its identity.
        <span key={index} className="flex items-center gap-1">
          <span
            className="h-3 w-3 rounded-full"
            style={{ backgroundColor: toCssColor(entry.color, '#000') }}
          />
          <span className="text-[12px] text-[gray]">{text(entry.text) ?? ''}</span>
        </span>
      ))}
    </div>
  );
}

const diagram: NodeDrawer = (node) => {
  const title = text(node.title);
  const svg = text(node.svg);
  const labels = Array.isArray(node.labels) && node.labels.length > 0 ? node.labels : undefined;
  return (
    <div
      className={`${WHITE_CARD} justify-center rounded-lg p-4`}
      style={{ width: toNumber(node.width), height: toNumber(node.height) }}
    >
      {title && <div className="mb-3 text-[16px] font-bold">{title}</div>}
      {svg && <SafeMarkup markup={svg} className="w-full" />}
      {labels && <Legend labels={labels} />}
    </div>
  );
};

/** The basic display types: counting number, picture, error box, inline SVG, diagram. */
export const BASIC_DISPLAY_DRAWERS: DrawerTable = {
  animated_value: (node) => (
    <AnimatedValue
      from={toNumber(node.from) ?? 0}
      to={toNumber(node.to) ?? 0}
      duration={toNumber(node.duration) ?? 1000}
      suffix={typeof node.suffix === 'string' ? node.suffix : ''}
      color={toCssColor(node.color, '#000')}
      fontSize={node.size === 'large' ? 24 : 16}
    />
  ),
  image: (node) => (
    <img
      src={text(node.url) ?? text(node.src) ?? ''}
      alt={typeof node.alt === 'string' ? node.alt : ''}
      style={{
        width: toNumber(node.width) ?? '100%',
        height: toNumber(node.height),
        objectFit: 'cover',
        borderRadius: toNumber(node.borderRadius) ?? 12,
        display: 'block',
      }}
    />
  ),
  error: errorBox,
  error_card: errorBox,
  animated_svg: (node) => {
    const content = text(node.content);
    if (!content) {
      return null;
    }
    return (
      <SafeMarkup
        markup={content}
        className="flex items-center justify-center"
        style={{
          width: toNumber(node.width),
          height: toNumber(node.height),
          backgroundColor: toCssColor(node.backgroundColor),
        }}
      />
    );
  },
  fade_in_column: (node, widgetId) => (
    <div className="flex w-full flex-col items-start" style={{ gap: toNumber(node.spacing) ?? 8 }}>
      {drawChildren(node, widgetId)}
    </div>
  ),
  diagram,
};
