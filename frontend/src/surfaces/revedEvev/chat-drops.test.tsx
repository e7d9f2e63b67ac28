import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { resetChatHandle } from '../../desktop/chat-handle';
import { installFakeBridge, removeFakeBridge } from '../../test-support/fake-bridge';
import { RevedEvevDashboard } from './RevedEvevDashboard';
import { BROWSER_DROP_REFUSAL, FILE_DROP_EVENT } from './use-chat-drops';

const OVERLAY = 'Drop files to share with Tarni';
const list = () => JSON.stringify({ __status: 200, __body: '{"sessions":[]}' });
const chips = () =>
  [...document.querySelectorAll('[data-attachment]')].map((c) => c.getAttribute('title'));
const view = () => document.querySelector('[data-chat-view]') ?? document.body;
const dropWith = (files: object[]) => ({ dataTransfer: { files, types: ['Files'] } });

// Both cases draw the whole chat view; on a loaded machine that alone can pass 5 s.
describe('files dropped on the chat', { timeout: 20_000 }, () => {
  afterEach(() => {
    removeFakeBridge();
    resetChatHandle();
  });

  it('in the app: drags show the overlay, the window drop attaches each path once', async () => {
    const bridge = installFakeBridge({ proxy_http_request: list });
    render(<RevedEvevDashboard onClose={() => undefined} />);
    await waitFor(() => {
      expect(bridge.listen).toHaveBeenCalledWith(FILE_DROP_EVENT, expect.any(Function));
    });
    fireEvent.dragEnter(view(), dropWith([]));
    expect(screen.getByText(OVERLAY)).toBeTruthy();
    fireEvent.dragLeave(view(), { relatedTarget: null });
    expect(screen.queryByText(OVERLAY)).toBeNull();

    fireEvent.dragOver(view(), dropWith([]));
    // The page's own drop carries no paths in the app: it only hides the overlay.
    fireEvent.drop(view(), dropWith([]));
    expect(screen.queryByText(OVERLAY)).toBeNull();
    act(() => {
      bridge.fire(FILE_DROP_EVENT, { paths: ['/home/u/a.pdf', '/home/u/b.txt'] });
    });
    act(() => {
      bridge.fire(FILE_DROP_EVENT, { paths: ['/home/u/b.txt', '/home/u/c.md'] });
    });
    expect(chips()).toEqual(['/home/u/a.pdf', '/home/u/b.txt', '/home/u/c.md']);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('in a plain browser: files without paths get the refusal, paths go to onAnalyzeFile', () => {
    removeFakeBridge();
    vi.spyOn(globalThis, 'fetch').mockImplementation(() =>
      Promise.resolve(new Response('{"sessions":[]}')),
    );
    const analyze = vi.fn();
    const { unmount } = render(<RevedEvevDashboard onClose={() => undefined} />);
    fireEvent.drop(view(), dropWith([new File(['x'], 'x.txt')]));
    expect(screen.getByRole('status').textContent).toBe(BROWSER_DROP_REFUSAL);
    unmount();

    render(<RevedEvevDashboard onClose={() => undefined} onAnalyzeFile={analyze} />);
    fireEvent.drop(view(), dropWith([{ path: '/d/one.pdf' }, { path: '/d/two.pdf' }]));
    expect(analyze.mock.calls).toEqual([['/d/one.pdf'], ['/d/two.pdf']]);
    expect(chips()).toEqual([]);
  });
});
