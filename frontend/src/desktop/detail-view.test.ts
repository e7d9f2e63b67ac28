import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeDetailView, sendReply, tapWidget } from './detail-actions';
import { detailFor, replyBody } from './detail-view';
import { desktopStore, resetDesktop, spawnWidget } from './desktop-store';

const of = (component: unknown) => detailFor({ components: [component] });

describe('detailFor', () => {
  it.each([
    [{ type: 'weather', city: 'Oslo' }, 'WeatherDetail', { city: 'Oslo' }],
    [{ layout: 'calendar', content: [1] }, 'CalendarDetail', { events: [1] }],
    [{ layout: 'todo', title: 't' }, 'RemindersDetail', { title: 't', subtitle: undefined }],
    [{ layout: 'discover', subtitle: 's' }, 'PlacesDetail', { title: undefined, subtitle: 's' }],
    [
      { layout: 'deal', title: null, product_id: 'p1' },
      'CommerceDetail',
      { title: 'Shop this deal', subtitle: '', image: '', merchant: undefined, productId: 'p1' },
    ],
    [
      { layout: 'profile_cover', summary_pending: true },
      'CardDetail',
      {
        title: 'Details',
        imageUrl: '',
        source: 'News',
        body: 'No content.',
        conceptTitle: undefined,
        conceptBody: undefined,
        contentHash: undefined,
        conceptPending: true,
      },
    ],
    [
      { layout: 'image_right', subtitle: 'ann@example.org', summary_heading: 'H' },
      'CardDetail',
      {
        title: 'Email',
        imageUrl: '',
        source: 'ann@example.org',
        body: 'No content.',
        footerLabel: 'Email',
        conceptTitle: 'H',
        conceptBody: undefined,
        contentHash: undefined,
        conceptPending: false,
        showReplyOption: true,
      },
    ],
  ])('%j opens %s', (component, kind, props) => {
    expect(of(component)).toMatchObject({ kind, props });
  });

  it('an insight card gets its own title, a bundled picture and the defaults', () => {
    const detail = of({ type: 'text', summary_heading: 'Growth' });
    expect(detail?.props).toMatchObject({
      title: 'Growth',
      source: 'AI Insight',
      body: 'No detail available.',
      conceptTitle: 'Type',
      conceptBody: 'Strategic Analysis',
    });
    expect(String(detail?.props.imageUrl)).not.toMatch(/^https?:/);
  });

  it.each([[{ type: 'markdown' }], ['text'], [null], [[{ type: 'weather' }]]])(
    '%j opens none',
    (component) => {
      expect(of(component)).toBeNull();
    },
  );
  it('opens none for content without components', () => {
    expect(detailFor({})).toBeNull();
    expect(detailFor(null)).toBeNull();
  });
});

describe('replies', () => {
  it.each([
    [{}, { threadId: 'unknown_thread', to: '', subject: 'No Subject' }],
    [
      { id: 't1', subtitle: 's@x', title: 'Hi' },
      { threadId: 't1', to: 's@x', subject: 'Hi' },
    ],
    [
      { reply_to: 'r@x', subtitle: 's@x', original_subject: 'Re', title: 'Hi' },
      { threadId: 'unknown_thread', to: 'r@x', subject: 'Re' },
    ],
  ])('%j → %j', (component, fields) => {
    expect(replyBody(component, 'thanks')).toEqual({ ...fields, replyBody: 'thanks' });
  });

  it('logs a failed send and goes on', async () => {
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new Error('down'));
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await sendReply({ id: 't' }, 'x');
    expect(logged.mock.calls.some((call) => call[0] === 'Failed to send reply:')).toBe(true);
  });
});

describe('tap and close', () => {
  beforeEach(() => {
    resetDesktop();
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('a tap selects and opens; closing restores every widget', () => {
    const weather = spawnWidget('w', { components: [{ type: 'weather', city: 'Oslo' }] });
    spawnWidget('m', { components: [{ type: 'markdown' }] });
    tapWidget(weather);
    const s = desktopStore.get();
    expect(s.detailView?.kind).toBe('WeatherDetail');
    expect(s.workspaces[0]?.widgets.map((w) => w.slideOutX)).toEqual([0, -1.5]);
    closeDetailView();
    const after = desktopStore.get();
    expect([after.detailView, after.selectedWidget]).toEqual([null, null]);
    expect(after.workspaces[0]?.widgets.map((w) => w.slideOutX)).toEqual([0, 0]);
  });
});
