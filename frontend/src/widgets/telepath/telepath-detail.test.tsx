import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { GeneratedContent } from '../../renderer/GeneratedContent';
import { SAMPLE_ARTICLE } from './sample-article';
import { TelepathDetail } from './TelepathDetail';
import './register';

const ARTICLE = {
  type: 'telepath_detail',
  title: 'Harbour lights',
  source: 'coastal news',
  body: '<p>Body <b>text</b></p>',
};

const card = () => screen.getByTestId('article-card');
const panel = () => screen.getByTestId('side-panel');
// By text rather than by role: the role query walks the accessibility tree, slowly in jsdom.
const button = (name: string) => screen.queryByText(name, { selector: 'button' });
const press = (name: string) => {
  fireEvent.click(screen.getByText(name, { selector: 'button' }));
};
const draft = () => screen.getByPlaceholderText<HTMLTextAreaElement>('Type your message...');

describe('TelepathDetail', () => {
  it('expands on a click on the card and shows the concept card beside it', () => {
    render(<TelepathDetail node={{ ...ARTICLE, conceptTitle: 'Tides' }} />);
    expect(card().dataset.expanded).toBe('false');
    expect(card().style.height).toBe('325px');
    expect(panel().style.pointerEvents).toBe('none');
    expect(screen.queryByTestId('article-body')).toBeNull();

    fireEvent.click(card());
    expect(card().style.height).toBe('650px');
    expect(panel().dataset.shown).toBe('true');
    expect(screen.getByTestId('concept-card').textContent).toContain('Tides');
    expect(screen.getByTestId('concept-card').textContent).toContain(
      'Treating artificial intelligence systems as if they are human.',
    );
    expect(screen.getByTestId('source-badge').textContent).toBe('COA');

    // Clicks on the body and the footer leave the card as it is.
    fireEvent.click(screen.getByTestId('article-body'));
    fireEvent.click(screen.getByTestId('article-footer'));
    expect(card().dataset.expanded).toBe('true');
  });

  it('offers "Reply" only when expanded with showReplyOption true', () => {
    const { rerender } = render(<TelepathDetail node={{ ...ARTICLE }} />);
    fireEvent.click(card());
    expect(button('Reply')).toBeNull();
    rerender(<TelepathDetail node={{ ...ARTICLE, showReplyOption: 'yes' }} />);
    fireEvent.click(card());
    expect(button('Reply')).toBeNull();
    rerender(<TelepathDetail node={{ ...ARTICLE, showReplyOption: true }} />);
    expect(button('Reply')).toBeNull();
    fireEvent.click(card());
    expect(button('Reply')).not.toBeNull();
  });

  it('"Send" without a send action closes the composer; with one it hands over the text', () => {
    const node = { ...ARTICLE, showReplyOption: true, conceptBody: 'About tides' };
    const { rerender } = render(<TelepathDetail node={node} />);
    fireEvent.click(card());
    press('Reply');
    expect(screen.getByText('Compose Reply')).toBeTruthy();
    press('Send');
    expect(screen.queryByTestId('reply-composer')).toBeNull();
    expect(screen.getByTestId('concept-card')).toBeTruthy();

    const onSendReply = vi.fn();
    rerender(<TelepathDetail node={{ ...node, onSendReply }} />);
    fireEvent.click(card());
    press('Reply');
    fireEvent.change(draft(), {
      target: { value: 'See you there' },
    });
    press('Send');
    expect(onSendReply).toHaveBeenCalledWith('See you there');
    press('Reply');
    expect(draft().value).toBe('');
  });

  it('starts collapsed, composer shut, for every new node', () => {
    const { rerender } = render(<TelepathDetail node={{ ...ARTICLE, showReplyOption: true }} />);
    fireEvent.click(card());
    press('Reply');
    rerender(<TelepathDetail node={{ ...ARTICLE, showReplyOption: true, title: 'Next' }} />);
    expect(card().dataset.expanded).toBe('false');
    fireEvent.click(card());
    expect(screen.queryByTestId('reply-composer')).toBeNull();
  });

  it('draws the body cleaned and opens its links only outside the page', () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    render(
      <TelepathDetail
        node={{
          ...ARTICLE,
          body:
            '<p>Hi <img src="x" onerror="window.hacked=1"> <a href="javascript:alert(1)">bad</a> ' +
            '<a href="https://example.test/story">good</a></p><script>window.hacked=2</script>' +
            '<iframe src="https://example.test"></iframe><object data="x"></object>' +
            '<form action="https://example.test"><input type="password"><button>Go</button></form>',
        }}
      />,
    );
    fireEvent.click(card());
    const body = screen.getByTestId('article-body');
    expect(body.innerHTML).not.toMatch(/onerror|javascript:|<script|<iframe|<object|<form|<input/i);
    expect(body.querySelector('img')).not.toBeNull();

    fireEvent.click(screen.getByText('bad'));
    expect(open).not.toHaveBeenCalled();
    const good = screen.getByText('good');
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    good.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    expect(open).toHaveBeenCalledWith(
      'https://example.test/story',
      '_blank',
      'noopener,noreferrer',
    );
  });

  it('shows the built-in article only when the node names none of its parts', () => {
    const { rerender } = render(<GeneratedContent data={{ type: 'telepath_detail' }} />);
    expect(screen.getByTestId('article-title').textContent).toBe(SAMPLE_ARTICLE.title);
    fireEvent.click(card());
    expect(screen.getByTestId('article-body').textContent).toContain('Privacy');
    rerender(<GeneratedContent data={{ type: 'telepath_detail', source: 'Wire' }} />);
    expect(screen.getByTestId('article-title').textContent).toBe('');
  });

  it('closes on a click on the backdrop only', () => {
    const onClose = vi.fn();
    render(<TelepathDetail node={{ ...ARTICLE, onClose }} />);
    fireEvent.click(card());
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('telepath-detail'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
