import type { ReactNode } from 'react';
import { MarkdownView } from '../../../components/markdown/LazyMarkdownView';
import { toCssColor } from '../../colors';
import type { NodeObject } from '../../family';
import { drawChild } from '../children';
import type { DrawerTable, NodeDrawer } from '../drawer';
import { sizeOrDefault, toCssPadding, toNumber } from '../../fields';
import { GeneratedNode } from '../../GeneratedNode';
import { Skeleton } from '../../Skeleton';
import { clamp, firstPresent, textField } from '../field-text';
import { Alert } from './Alert';
import { Avatar } from './Avatar';
import { Badge } from './Badge';
import { Card } from './Card';
import { Carousel } from './Carousel';
import { EmbeddedFrame } from './EmbeddedFrame';
import { pagePlan, PAGE_SANDBOX } from './frame-plan';
import { frameUrl } from '../../../lib/url-policy';
import { MapBox } from './MapBox';
import { PdfFrame } from './PdfFrame';
import { MediaPlayer } from './MediaPlayer';
import { ProgressBar } from './ProgressBar';
import { ProgressRing } from './ProgressRing';
import { QrBox } from './QrBox';
import { Spinner } from './Spinner';
import { Stat } from './Stat';
import { Tag } from './Tag';
import { Timeline, type TimelineItem } from './Timeline';
import { Tooltip } from './Tooltip';
import { isPlainObject } from '../../../lib/plain-object';

/** A non-empty text field; else absent. */
const givenText = (value: unknown): string | undefined => {
  const text = textField(value);
  return text === '' ? undefined : text;
};

const nodesOf = (list: unknown, widgetId: string | undefined): ReactNode[] =>
  (Array.isArray(list) ? (list as unknown[]) : []).map((entry, i) => (
    <GeneratedNode key={i} node={entry} widgetId={widgetId} />
  ));

const pxOr = (value: unknown, fallback: number | string) => toNumber(value) ?? fallback;

function fraction(node: NodeObject): number {
  return clamp((toNumber(node.value) ?? 0) / (toNumber(node.max) ?? 100), 0, 1);
}

/** The first letters of the name's words, joined, cut to two and upper-cased. */
export function initialsOf(name: string): string {
  const firsts = name
    .split(' ')
    .filter((word) => word !== '')
    .map((word) => Array.from(word)[0] ?? '');
  return Array.from(firsts.join('')).slice(0, 2).join('').toUpperCase();
}

const COUNT_CAP = 99;

function badgeBubble(node: NodeObject): string | undefined {
  const count = firstPresent(node, 'count', 'value');
  if (count === undefined) {
    return undefined;
  }
  const number = toNumber(count);
  if (number === 0 && node.showZero !== true) {
    return undefined;
  }
  return number !== undefined && number > COUNT_CAP ? `${COUNT_CAP}+` : (textField(count) ?? '');
}

function progress(node: NodeObject): ReactNode {
  const percent = clamp(((toNumber(node.value) ?? 0) / (toNumber(node.max) ?? 100)) * 100, 0, 100);
  return (
    <ProgressBar
      percent={percent}
      color={toCssColor(node.color, '#007AFF')}
      indeterminate={node.indeterminate === true}
      height={toNumber(node.height) ?? 6}
      label={textField(node.label)}
      width={pxOr(node.width, '100%')}
    />
  );
}

const card: NodeDrawer = (node, widgetId) => {
  const content = typeof node.content === 'string' ? node.content : undefined;
  const actions = Array.isArray(node.actions) && node.actions.length > 0 ? node.actions : undefined;
  const elevation = Math.round(toNumber(node.elevation) ?? 1);
  return (
    <Card
      title={textField(node.title)}
      subtitle={textField(node.subtitle)}
      elevation={clamp(elevation, 0, 3)}
      width={pxOr(node.width, '100%')}
      borderRadius={toNumber(node.borderRadius) ?? 16}
      padding={
        node.padding === undefined || node.padding === null ? '16px' : toCssPadding(node.padding)
      }
      body={
        <>
          {drawChild(node, widgetId)}
          {nodesOf(node.children, widgetId)}
          {content !== undefined && <MarkdownView data={content} />}
        </>
      }
      actions={actions && nodesOf(actions, widgetId)}
    />
  );
};

const avatar: NodeDrawer = (node) => {
  const name = textField(node.name) ?? '';
  const picture = givenText(firstPresent(node, 'src', 'url', 'image'));
  return (
    <Avatar
      size={toNumber(node.size) ?? 40}
      picture={picture}
      initials={givenText(node.initials) ?? initialsOf(name)}
      color={toCssColor(node.color, '#5856D6')}
      square={node.shape === 'square'}
      border={Boolean(node.border)}
      alt={textField(node.alt) ?? name}
    />
  );
};

const badge: NodeDrawer = (node, widgetId) => (
  <Badge
    bubble={badgeBubble(node)}
    dot={node.dot !== false}
    color={toCssColor(node.color, '#FF3B30')}
    child={drawChild(node, widgetId)}
  />
);

const tooltip: NodeDrawer = (node, widgetId) => (
  <Tooltip
    message={textField(firstPresent(node, 'message', 'tooltip', 'text')) ?? ''}
    child={drawChild(node, widgetId)}
  />
);

const alert: NodeDrawer = (node) => (
  <Alert
    severity={firstPresent(node, 'severity', 'variant', 'level') ?? 'info'}
    title={givenText(node.title)}
    text={givenText(firstPresent(node, 'content', 'message', 'body'))}
    icon={firstPresent(node, 'icon')}
  />
);

const media =
  (kind: 'video' | 'audio'): NodeDrawer =>
  (node) => (
    <MediaPlayer
      kind={kind}
      src={textField(firstPresent(node, 'url', 'src')) ?? ''}
      controls={node.controls !== false}
      autoplay={node.autoplay === true}
      loop={Boolean(node.loop)}
      muted={Boolean(node.muted)}
      poster={givenText(node.poster)}
      width={pxOr(node.width, '100%')}
      height={pxOr(node.height, 'auto')}
      borderRadius={toNumber(node.borderRadius) ?? (kind === 'audio' ? 8 : 12)}
    />
  );

const page: NodeDrawer = (node) => {
  const url = textField(firstPresent(node, 'url', 'src')) ?? '';
  const plan = pagePlan(url, givenText(node.title), node.pdf, node.mime);
  const look = 'border border-[rgba(0,0,0,0.1)] bg-white';
  const boxStyle = {
    width: sizeOrDefault(node.width, '100%'),
    height: sizeOrDefault(node.height, '100%'),
    borderRadius: toNumber(node.borderRadius) ?? 12,
  };
  return plan.sandbox === undefined ? (
    <PdfFrame url={url} title={plan.title} look={look} boxStyle={boxStyle} />
  ) : (
    <EmbeddedFrame plan={plan} look={look} boxStyle={boxStyle} />
  );
};

// The engine's PDF viewer needs an unrestricted frame, so only checked PDF bytes go in it.
const pdfViewer: NodeDrawer = (node) => (
  <PdfFrame
    url={firstPresent(node, 'url', 'src')}
    title={givenText(node.title) ?? 'PDF document'}
    look="bg-white"
    boxStyle={{
      width: sizeOrDefault(node.width, '100%'),
      height: sizeOrDefault(node.height, 400),
      borderRadius: toNumber(node.borderRadius) ?? 12,
    }}
  />
);

const map: NodeDrawer = (node) => {
  const url = givenText(node.url);
  return (
    <MapBox
      plan={
        url === undefined ? undefined : { src: frameUrl(url), title: 'map', sandbox: PAGE_SANDBOX }
      }
      coordinates={`${textField(node.lat) ?? ''},${textField(node.lng) ?? ''}`}
      width={pxOr(node.width, '100%')}
      height={toNumber(node.height) ?? 200}
    />
  );
};

const carousel: NodeDrawer = (node, widgetId) => (
  <Carousel
    entries={nodesOf(firstPresent(node, 'items', 'children'), widgetId)}
    spacing={toNumber(node.spacing) ?? 16}
    width={pxOr(node.width, '100%')}
  />
);

const spinner: NodeDrawer = (node) => (
  <Spinner size={toNumber(node.size) ?? 24} color={toCssColor(node.color, '#007AFF')} />
);

const skeleton: NodeDrawer = (node) => (
  <Skeleton
    width={node.width}
    height={node.height}
    borderRadius={node.borderRadius}
    shape={node.shape}
  />
);

const stat: NodeDrawer = (node) => (
  <Stat
    label={textField(node.label)}
    value={textField(node.value) ?? '0'}
    unit={givenText(node.unit)}
    size={toNumber(node.size) ?? 32}
    color={toCssColor(node.color, 'rgba(0,0,0,0.9)')}
    trend={givenText(node.trend)}
  />
);

const tag: NodeDrawer = (node) => (
  <Tag
    text={textField(firstPresent(node, 'label', 'text', 'value')) ?? ''}
    color={toCssColor(node.color, 'rgba(0,0,0,0.2)')}
    icon={firstPresent(node, 'icon')}
  />
);

const ring: NodeDrawer = (node) => (
  <ProgressRing
    fraction={fraction(node)}
    size={toNumber(node.size) ?? 60}
    strokeWidth={toNumber(node.strokeWidth) ?? 6}
    color={toCssColor(node.color, '#007AFF')}
    showValue={node.showValue !== false}
  />
);

const timeline: NodeDrawer = (node) => {
  const items: TimelineItem[] = (Array.isArray(node.items) ? (node.items as unknown[]) : [])
    .filter(isPlainObject)
    .map((item) => ({
      time: givenText(firstPresent(item, 'time', 'date')),
      title: givenText(item.title),
      description: givenText(item.description),
      color: toCssColor(item.color, '#007AFF'),
    }));
  return <Timeline items={items} />;
};

const qr: NodeDrawer = (node) => (
  <QrBox
    picture={givenText(node.url)}
    data={textField(node.data) ?? ''}
    size={toNumber(node.size) ?? 120}
  />
);

/** The display components (progress, cards, badges, media, frames, …) by type string. */
export const DISPLAY_COMPONENT_DRAWERS: DrawerTable = {
  progress,
  progress_bar: progress,
  linear_progress: progress,
  card,
  surface: card,
  avatar,
  user_avatar: avatar,
  badge,
  count_badge: badge,
  tooltip,
  alert,
  banner: alert,
  info_card: alert,
  status_card: alert,
  video: media('video'),
  video_player: media('video'),
  audio: media('audio'),
  audio_player: media('audio'),
  iframe: page,
  webview: page,
  browser: page,
  pdf_viewer: pdfViewer,
  pdf: pdfViewer,
  map,
  map_view: map,
  carousel,
  image_gallery: carousel,
  spinner,
  loading_indicator: spinner,
  circular_progress: spinner,
  skeleton,
  shimmer: skeleton,
  stat,
  metric: stat,
  key_value: stat,
  tag,
  progress_circle: ring,
  circular_gauge: ring,
  timeline,
  qr_code: qr,
  barcode: qr,
};
