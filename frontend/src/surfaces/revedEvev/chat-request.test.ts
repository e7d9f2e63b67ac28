import { afterEach, describe, expect, it } from 'vitest';
import { buildUiContext, clearUiContext, setUiContext } from '../../lib/ui-context';
import { chatRequestBody } from './chat-request';

describe('the chat request body', () => {
  afterEach(() => {
    clearUiContext();
  });

  it('keeps the agent order and leaves out what is absent', () => {
    const full = chatRequestBody({
      message: 'm',
      sessionId: 's',
      filePaths: ['/a', '/b'],
      truncateFrom: 0,
      voice: true,
      uiContext: 'ctx',
    });
    expect(Object.keys(full)).toEqual([
      'message',
      'source',
      'session_id',
      'file_paths',
      'truncate_from',
      'voice',
      'ui_context',
    ]);
    expect(full).toMatchObject({ source: 'dashboard', truncate_from: 0, file_paths: ['/a', '/b'] });
    expect(
      chatRequestBody({
        message: 'm',
        sessionId: null,
        filePaths: [],
        voice: false,
        uiContext: '',
      }),
    ).toEqual({ message: 'm', source: 'dashboard' });
  });

  it('carries a long UI context cut to 900 characters and "…"', () => {
    // Six lines of 185 characters joined by " | ": 1,125 characters.
    for (let i = 0; i < 6; i += 1) setUiContext(`k${String(i)}`, String(i).repeat(185));
    const body = chatRequestBody({ message: 'm', sessionId: null, uiContext: buildUiContext() });
    const context = body.ui_context as string;
    expect(context).toHaveLength(901);
    expect(context.endsWith('…')).toBe(true);
  });
});
