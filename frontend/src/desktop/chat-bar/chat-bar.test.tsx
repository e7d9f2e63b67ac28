import { fireEvent, render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { closedOverlays } from '../surface-ids';
import { ChatBar, type ChatBarProps } from './ChatBar';
import { clockText } from './clock-text';

describe('clockText', () => {
  it.each([
    [Date.UTC(2026, 11, 16, 13, 46), 'UTC', 'Wed, Dec 16, 01:46 PM'],
    // Still the last day of the year on the west coast.
    [Date.UTC(2026, 0, 1, 0, 5), 'America/Los_Angeles', 'Wed, Dec 31, 04:05 PM'],
    [Date.UTC(2026, 6, 4, 12, 0), 'Asia/Kolkata', 'Sat, Jul 4, 05:30 PM'],
    [Date.UTC(2026, 2, 9, 0, 0), 'UTC', 'Mon, Mar 9, 12:00 AM'],
  ])('%i in %s → %s', (time, zone, text) => {
    expect(clockText(new Date(time), zone)).toBe(text);
  });
});

function renderBar(given: Partial<ChatBarProps> = {}) {
  const props: ChatBarProps = {
    input: '',
    setInput: vi.fn(),
    onFocus: vi.fn(),
    onBlur: vi.fn(),
    expanded: false,
    isLoading: false,
    timeString: 'Wed, Dec 16, 01:46 PM',
    overlays: closedOverlays(),
    onSend: vi.fn(),
    onToggle: vi.fn(),
    onOpenTarni: vi.fn(),
    onClearAll: vi.fn(),
    onTerminalToggle: vi.fn(),
    onFileExplorerToggle: vi.fn(),
    terminalHidden: false,
    fileExplorerHidden: false,
    listening: false,
    onMicToggle: vi.fn(),
    speakerOn: true,
    onSpeakerToggle: vi.fn(),
    speaking: false,
    onStopSpeaking: vi.fn(),
    linux: true,
    ...given,
  };
  const view = render(<ChatBar {...props} />);
  const shown = () =>
    [...view.container.querySelectorAll('[data-bar-element]')].map(
      (e) => (e as HTMLElement).dataset.barElement,
    );
  return { view, props, shown };
}

const RIGHT = ['clear', 'plugins', 'projectLens', 'terminal', 'notifications'];

describe('ChatBar', () => {
  it.each([
    [
      'collapsed, Linux',
      {},
      ['brand', 'applications', 'input', 'mic', 'speaker', 'send', 'askTarni', ...RIGHT].concat(
        'controlCenter',
        'clock',
      ),
    ],
    [
      'collapsed, not Linux',
      { linux: false },
      ['brand', 'applications', 'input', 'mic', 'speaker', 'send', 'askTarni', ...RIGHT, 'clock'],
    ],
    ['expanded', { expanded: true }, ['input', 'mic', 'speaker', 'send', 'askTarni']],
    // The dock stays usable while a question runs: only Send gives way to the spinner.
    [
      'loading',
      { isLoading: true },
      ['brand', 'applications', 'input', 'mic', 'speaker', 'spinner', 'askTarni', ...RIGHT].concat(
        'controlCenter',
        'clock',
      ),
    ],
    [
      'loading and expanded',
      { isLoading: true, expanded: true },
      ['input', 'mic', 'speaker', 'spinner', 'askTarni'],
    ],
  ])('%s shows its elements left to right', (_, given: Partial<ChatBarProps>, want) => {
    expect(renderBar(given).shown()).toEqual(want);
  });

  it('titles its buttons exactly and wires each to its surface', () => {
    const { view, props } = renderBar({
      overlays: { ...closedOverlays(), appLauncher: true, terminal: true },
      terminalHidden: true,
    });
    const titles = [...view.container.querySelectorAll('button[title]')].map((b) =>
      b.getAttribute('title'),
    );
    expect(titles).toEqual([
      'Session Control',
      'Applications',
      'Speak to Tarni',
      'Voice replies on (spoken for voice questions)',
      'Send',
      'Ask Tarni',
      'Clear Windows',
      'Plugins',
      'Project Lens',
      'Terminal',
      'Notifications',
      'Control Center',
    ]);
    const button = (title: string) => view.getByTitle(title);
    expect(button('Applications').dataset.open).toBe('true');
    expect(button('Terminal').querySelector('[data-testid="hidden-dot"]')).not.toBeNull();
    expect(button('Project Lens').querySelector('[data-testid="hidden-dot"]')).toBeNull();
    for (const title of ['Session Control', 'Applications', 'Plugins', 'Notifications']) {
      fireEvent.click(button(title));
    }
    fireEvent.click(button('Control Center'));
    expect(vi.mocked(props.onToggle).mock.calls.flat()).toEqual([
      'powerMenu',
      'appLauncher',
      'agentsDashboard',
      'notificationDashboard',
      'controlCenter',
    ]);
  });

  it('leaves the product name inert off Linux', () => {
    const { view, props } = renderBar({ linux: false });
    const brand = view.getByText('DevodIZ');
    expect(brand.getAttribute('title')).toBeNull();
    fireEvent.click(brand);
    expect(props.onToggle).not.toHaveBeenCalled();
  });

  it.each([
    [{ listening: true }, 'Stop listening', 'Listening… speak, then pause to send'],
    [{ speaking: true }, 'Stop speaking', 'Ask Agent...'],
    [{ speakerOn: false }, 'Voice replies off', 'Ask Agent...'],
  ])('voice values %j draw %s', (given: Partial<ChatBarProps>, title, placeholder) => {
    const { view } = renderBar(given);
    expect(view.getByTitle(title)).toBeTruthy();
    expect(view.getByTestId('chat-input').getAttribute('placeholder')).toBe(placeholder);
  });

  it('sends on Enter, not on Shift+Enter', () => {
    const { view, props } = renderBar({ input: 'hello' });
    const input = view.getByTestId('chat-input');
    fireEvent.keyDown(input, { key: 'Enter', shiftKey: true });
    expect(props.onSend).not.toHaveBeenCalled();
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(props.onSend).toHaveBeenCalledTimes(1);
  });
});
