import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { GeneratedContent } from '../../GeneratedContent';
import { GeneratedNode } from '../../GeneratedNode';
import { CARD_SHADOWS } from './Card';
import { isPdfAddress } from './frame-plan';

type Node = Record<string, unknown>;

/** Draws nodes as the desktop does: through a validated list, defaults filled in. */
function drawValidated(...components: Node[]) {
  return render(<GeneratedContent data={{ components }} />);
}

const text = (id: string) => screen.getByTestId(id).textContent;

describe('display components', () => {
  it.each([
    ['150 of 100', { value: 150, max: 100, label: 'Upload' }, '100%', '100%'],
    ['40 of 200', { value: 40, max: 200, label: 'Upload' }, '20%', '20%'],
    ['max 0', { value: 5, max: 0, label: 'Upload' }, '100%', '100%'],
  ])('a progress bar of %s is %s wide and reads %s', (_, fields, width, reading) => {
    drawValidated({ type: 'progress', ...fields });
    expect(screen.getByTestId('progress-bar').style.width).toBe(width);
    expect(text('progress-percent')).toBe(reading);
  });

  it('an indeterminate progress bar slides a 30 % bar and shows no percentage', () => {
    drawValidated({ type: 'linear_progress', indeterminate: true, label: 'Working' });
    const bar = screen.getByTestId('progress-bar');
    expect([bar.style.width, bar.style.animation]).toEqual([
      '30%',
      'progress-slide 1.5s ease-in-out infinite',
    ]);
    expect(screen.queryByTestId('progress-percent')).toBeNull();
    expect(screen.getByTestId('progress').textContent).toBe('Working');
  });

  it.each([
    ['without padding', {}, '16px', CARD_SHADOWS[1]],
    ['with padding 0', { padding: 0 }, '0px', CARD_SHADOWS[1]],
    ['with elevation 5', { elevation: 5 }, '16px', '0 8px 32px rgba(0,0,0,0.25)'],
    ['with elevation 0', { elevation: 0 }, '16px', 'none'],
  ])('a card %s has body padding %s and shadow %s', (_, fields, padding, shadow) => {
    drawValidated({ type: 'card', ...fields });
    expect(screen.getByTestId('card-body').style.padding).toBe(padding);
    expect(screen.getByTestId('card').style.boxShadow).toBe(shadow);
  });

  // The first Markdown render of a file builds the whole parser: seconds on a loaded machine.
  it(
    'a card draws child, children and content in that order, then right-aligned actions',
    { timeout: 20_000 },
    () => {
      drawValidated({
        type: 'card',
        title: 'Title',
        subtitle: 'Sub',
        child: { type: 'tag', label: 'one' },
        children: [{ type: 'tag', label: 'two' }],
        content: '**three**',
        actions: [{ type: 'tag', label: 'act' }],
      });
      expect(text('card-body')).toBe('onetwothree');
      // The content is Markdown, drawn after the nodes.
      expect(
        screen.getByTestId('card-body').lastElementChild?.querySelector('strong')?.textContent,
      ).toBe('three');
      expect(screen.getByTestId('card-actions').style.justifyContent).toBe('flex-end');
      expect(text('card-actions')).toBe('act');
      expect(screen.getByTestId('card').textContent.startsWith('TitleSub')).toBe(true);
    },
  );

  it.each([
    [{ name: 'Ada Lovelace' }, 'AL'],
    [{ name: 'grace brewster murray hopper' }, 'GB'],
    [{ name: 'Ada', initials: 'xy' }, 'xy'],
  ])('an avatar of %j shows %s', (fields, initials) => {
    drawValidated({ type: 'avatar', ...fields });
    expect(text('avatar')).toBe(initials);
  });

  it('an avatar with a picture shows it, named by alt, else by name', () => {
    drawValidated({ type: 'user_avatar', url: 'https://example.org/a.png', name: 'Ada' });
    expect(screen.getByRole('img').getAttribute('alt')).toBe('Ada');
  });

  it.each([
    ['count 150', { count: 150 }, '99+', false],
    ['count 7', { value: 7 }, '7', false],
    ['count 0', { count: 0 }, undefined, true],
    ['count 0 with showZero', { count: 0, showZero: true }, '0', false],
    ['count 0 with dot false', { count: 0, dot: false }, undefined, false],
    ['no count', {}, undefined, true],
  ])('a badge with %s shows bubble %s, dot %s', (_, fields, bubble, dot) => {
    drawValidated({ type: 'badge', child: { type: 'tag', label: 'child' }, ...fields });
    expect(screen.queryByTestId('badge-count')?.textContent).toBe(bubble);
    expect(screen.queryByTestId('badge-dot') !== null).toBe(dot);
    expect(text('tag')).toBe('child');
  });

  it('a tooltip shows its bubble while the pointer is over its child only', () => {
    drawValidated({ type: 'tooltip', tooltip: 'Hint', child: { type: 'tag', label: 'child' } });
    expect(screen.queryByTestId('tooltip-bubble')).toBeNull();
    fireEvent.mouseEnter(screen.getByTestId('tooltip'));
    const bubble = screen.getByTestId('tooltip-bubble');
    expect([bubble.textContent, bubble.style.bottom, bubble.style.pointerEvents]).toEqual([
      'Hint',
      'calc(100% + 8px)',
      'none',
    ]);
    fireEvent.mouseLeave(screen.getByTestId('tooltip'));
    expect(screen.queryByTestId('tooltip-bubble')).toBeNull();
  });

  it.each([
    ['warning', 'triangle-alert', 'rgb(255, 149, 0)'],
    ['success', 'circle-check-big', 'rgb(52, 199, 89)'],
    ['error', 'circle-alert', 'rgb(255, 59, 48)'],
    ['info', 'info', 'rgb(0, 122, 255)'],
    ['fatal', 'info', 'rgb(0, 122, 255)'],
  ])('an alert of severity %s shows %s and a title in %s', (severity, icon, color) => {
    drawValidated({ type: 'alert', severity, title: 'Heads up', body: 'Text' });
    const box = screen.getByTestId('alert');
    expect(box.querySelector('svg')?.getAttribute('data-icon')).toBe(icon);
    expect(screen.getByTestId('alert-title').style.color).toBe(color);
    expect(box.textContent).toBe('Heads upText');
  });

  it.each([
    ['map 48.1 / 11.6', { type: 'map', lat: 48.1, lng: 11.6 }, 'map', 'Map: 48.1,11.6'],
    [
      'ring 500 of 1000',
      { type: 'progress_circle', value: 500, max: 1000 },
      'progress-ring-value',
      '50%',
    ],
    [
      'ring 40 of 20',
      { type: 'circular_gauge', value: 40, max: 20 },
      'progress-ring-value',
      '100%',
    ],
    ['stat', { type: 'metric', label: 'Revenue', value: 12, unit: 'k€' }, 'stat', 'REVENUE12k€'],
    ['tag', { type: 'tag', text: 'beta' }, 'tag', 'beta'],
    ['QR without picture', { type: 'qr_code', data: 'hello' }, 'qr', 'QR Data:hello'],
  ])('%s reads %j', (_, node, id, reading) => {
    drawValidated(node);
    expect(text(id)).toBe(reading);
  });

  it('a full ring leaves no dash gap; a stat trend "-3%" is a red down arrow, "+2%" a green up', () => {
    drawValidated(
      { type: 'progress_circle', value: 40, max: 20 },
      { type: 'stat', value: 1, trend: '-3%' },
      { type: 'stat', value: 1, trend: '+2%' },
    );
    expect(screen.getByTestId('progress-ring-arc').getAttribute('stroke-dashoffset')).toBe('0');
    const arrows = screen.getAllByTestId('stat-arrow').map((a) => [a.textContent, a.style.color]);
    expect(arrows).toEqual([
      ['↓', 'rgb(255, 59, 48)'],
      ['↑', 'rgb(52, 199, 89)'],
    ]);
  });

  it('a tag tints a #rrggbb colour with its alpha digits, others by mixing', () => {
    drawValidated({ type: 'tag', label: 'a', color: '#FF0000' });
    const tag = screen.getByTestId('tag');
    expect(tag.getAttribute('style')).toContain('background: rgba(255, 0, 0, 0.2)');
    expect(tag.getAttribute('style')).toContain('border: 1px solid rgba(255, 0, 0, 0.4)');
  });

  it('a timeline draws each item in order with its time, title and description', () => {
    drawValidated({
      type: 'timeline',
      items: [{ date: 'Mon', title: 'Start', description: 'Kick-off' }, 'junk', { time: 'Tue' }],
    });
    expect(text('timeline')).toBe('MonStartKick-offTue');
  });

  it('a carousel snaps to each entry, entries keeping their width', () => {
    drawValidated({
      type: 'image_gallery',
      children: [
        { type: 'tag', label: 'a' },
        { type: 'tag', label: 'b' },
      ],
    });
    const row = screen.getByTestId('carousel');
    expect([row.style.scrollSnapType, row.style.gap, row.children.length]).toEqual([
      'x mandatory',
      '16px',
      2,
    ]);
  });

  it('a spinner turns once a second; a skeleton is the shimmering block, 20 px by default', () => {
    drawValidated({ type: 'spinner' }, { type: 'shimmer', shape: 'circle', width: 40 });
    expect(screen.getByTestId('spinner').style.animation).toBe('spin 1s linear infinite');
    const block = screen.getByTestId('skeleton');
    expect([block.style.width, block.style.height, block.style.borderRadius]).toEqual([
      '40px',
      '20px',
      '50%',
    ]);
  });
});

describe('media and embedded pages', () => {
  // A frame's box or a player stops clicks at itself: nothing above hears them.
  it('video, audio and frames keep their clicks to themselves', () => {
    const heard = vi.fn();
    render(
      <div onClick={heard}>
        <GeneratedNode node={{ type: 'video', src: 'https://example.org/v.webm' }} />
        <GeneratedNode node={{ type: 'audio_player', url: 'https://example.org/a.ogg' }} />
        <GeneratedNode node={{ type: 'iframe', url: 'https://example.org/' }} />
      </div>,
    );
    const video = screen.getByTestId<HTMLVideoElement>('video');
    expect([video.controls, video.autoplay]).toEqual([true, false]);
    fireEvent.click(video);
    fireEvent.click(screen.getByTestId('audio'));
    fireEvent.click(screen.getByTestId('embedded-frame'));
    expect(heard).not.toHaveBeenCalled();
  });

  const frameOf = (node: Node) => {
    const { unmount } = render(<GeneratedNode node={node} />);
    const frame = screen.getByTestId('embedded-frame').querySelector('iframe');
    const seen = frame && {
      src: frame.getAttribute('src'),
      title: frame.getAttribute('title'),
      sandbox: frame.getAttribute('sandbox'),
    };
    unmount();
    return seen;
  };

  it.each([
    [
      'an https page',
      { type: 'iframe', url: 'https://example.org/' },
      {
        src: 'https://example.org/',
        title: 'embedded content',
        sandbox: 'allow-scripts allow-same-origin',
      },
    ],
    [
      'a map page',
      { type: 'map_view', url: 'https://maps.example.org/embed' },
      {
        src: 'https://maps.example.org/embed',
        title: 'map',
        sandbox: 'allow-scripts allow-same-origin',
      },
    ],
    ['a javascript: page', { type: 'browser', url: 'javascript:parent.alert(1)' }, null],
    ['an own-origin page', { type: 'iframe', url: `${window.location.origin}/index.html` }, null],
    ['a data: page', { type: 'iframe', url: 'data:text/html,<b>x</b>' }, null],
    ['an about: PDF', { type: 'pdf_viewer', url: 'about:blank' }, null],
    ['a relative map', { type: 'map', url: '/index.html' }, null],
  ])('%s is framed as %j', (_, node, expected) => {
    expect(frameOf(node)).toEqual(expected);
  });

  // A PDF frame runs without a sandbox, so it shows only bytes that are a PDF.
  it.each([
    [
      'an https PDF with a query',
      { type: 'iframe', url: 'https://example.org/doc.pdf?page=2' },
      '%PDF-1.4 a document',
      { src: 'blob:pdf', title: 'PDF document', sandbox: null },
    ],
    [
      'an asset PDF marked pdf, read by its first bytes',
      { type: 'webview', src: 'asset://localhost/%2Fhome%2Fu%2Fa', pdf: true, title: 'Report' },
      '%PDF-1.7',
      { src: 'asset://localhost/%2Fhome%2Fu%2Fa', title: 'Report', sandbox: null },
    ],
    [
      'a pdf_viewer of an HTML page',
      { type: 'pdf', url: 'http://127.0.0.1:8000/_test/echo' },
      '<script>top.location = "/"; prompt("password")</script>',
      'error',
    ],
    [
      'an asset file marked pdf that is none',
      { type: 'iframe', url: 'asset://localhost/%2Fetc%2Fpasswd', mime: 'application/pdf' },
      'root:x:0:0',
      'error',
    ],
  ])('%s', async (_, node, body, expected) => {
    const fetched = vi.fn<(url: unknown, init?: RequestInit) => Promise<Response>>(() =>
      Promise.resolve(new Response(body, { status: 200 })),
    );
    vi.stubGlobal('fetch', fetched);
    URL.createObjectURL = () => 'blob:pdf';
    URL.revokeObjectURL = () => undefined;
    render(<GeneratedNode node={node} />);
    const box = screen.getByTestId('embedded-frame');
    await waitFor(() => {
      expect(box.dataset.pdf).not.toBe('loading');
    });
    const frame = box.querySelector('iframe');
    expect(
      frame
        ? {
            src: frame.getAttribute('src'),
            title: frame.getAttribute('title'),
            sandbox: frame.getAttribute('sandbox'),
          }
        : screen.getByTestId('frame-error').dataset.testid?.replace('frame-', ''),
    ).toEqual(expected);
    const [url, init] = fetched.mock.calls[0] ?? [];
    // A local file is read by its first bytes only.
    expect(new Headers(init?.headers).get('range')).toBe(
      String(url).startsWith('asset:') ? 'bytes=0-1023' : null,
    );
  });

  it.each([
    ['https://x.org/a.PDF', {}, true],
    ['https://x.org/a.pdf#page=3', {}, true],
    ['https://x.org/files/pdf/1', {}, true],
    ['https://x.org/export?format=pdf', {}, true],
    ['https://x.org/a', { mime: 'Application/PDF' }, true],
    ['https://x.org/a.pdf.html', {}, false],
    ['https://x.org/pdfs', {}, false],
    ['https://x.org/a', { pdf: 'yes' }, false],
  ])('%s with %j is a PDF: %s', (url, fields: Node, expected) => {
    expect(isPdfAddress(url, fields.pdf, fields.mime)).toBe(expected);
  });
});
