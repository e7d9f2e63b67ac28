import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '../platform/api-fetch';
import { checkDependencies, installDependency } from '../platform/devices/system-tools';
import { FirstRunWizard } from './FirstRunWizard';
import { SystemToolCheck } from './SystemToolCheck';

vi.mock('../platform/api-fetch', () => ({ apiFetch: vi.fn() }));
vi.mock('../platform/devices/system-tools', () => ({
  checkDependencies: vi.fn(),
  installDependency: vi.fn(),
}));

const fetchMock = vi.mocked(apiFetch);
const check = vi.mocked(checkDependencies);
const install = vi.mocked(installDependency);
const SECRET = 'sk-or-v1-very-secret';

let consoleLines: unknown[][] = [];
beforeEach(() => {
  fetchMock.mockReset();
  check.mockReset();
  install.mockReset();
  consoleLines = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug'] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      consoleLines.push(args);
    });
  }
});
afterEach(() => {
  vi.restoreAllMocks();
});

const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
// The page that is not on its way out.
const current = () => {
  const pages = [...document.querySelectorAll('[data-testid="wizard-step"]:not([data-leaving])')];
  expect(pages).toHaveLength(1);
  return pages[0] as HTMLElement;
};
// Role queries are slow in jsdom; the buttons are found by their text.
const button = (name: string) => {
  const found = [...document.querySelectorAll('button')].filter((b) => b.textContent === name);
  expect(found, name).toHaveLength(1);
  const [first] = found;
  if (!first) throw new Error(`no button "${name}"`);
  return first;
};
const press = (name: string) => {
  fireEvent.click(button(name));
};

describe('the setup wizard', () => {
  it('keeps secrets out of sight, of password stores and of the console, even when saving fails', async () => {
    check.mockRejectedValue(new Error('not in the application'));
    fetchMock.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    fetchMock.mockResolvedValueOnce(new Response('{}', { status: 500 }));
    fetchMock.mockResolvedValueOnce(new Response('{}', { status: 200 }));
    const done = vi.fn();
    render(<FirstRunWizard onDone={done} />);
    await flush();
    // The rejected check logs one line and goes straight to step 0.
    expect(consoleLines.map((l) => l[0])).toEqual(['Failed to check dependencies:']);
    expect(current().dataset.step).toBe('0');
    const continueButton = button('Continue');
    expect(continueButton).toHaveProperty('disabled', true);
    const name = screen.getByLabelText('Your name');
    expect(document.activeElement).toBe(name);
    fireEvent.change(name, { target: { value: 'Ada' } });
    fireEvent.keyDown(name, { key: 'Enter' });
    expect(current().dataset.step).toBe('1');

    const key = screen.getByLabelText('API Key');
    expect(key.getAttribute('type')).toBe('password');
    expect(key.getAttribute('autocomplete')).toBe('new-password');
    fireEvent.change(key, { target: { value: SECRET } });
    press('Continue');
    for (const label of ['App password', 'Bot token']) {
      const secret = current().querySelector('input[type="password"]');
      expect(secret?.getAttribute('autocomplete'), label).toBe('new-password');
      press('Skip');
    }
    press('Skip');
    press('Skip');
    expect(current().dataset.step).toBe('6');
    expect(current().textContent).toContain("You're all set, Ada.");

    press('Start using DevodIZ');
    await flush();
    expect(screen.getByTestId('wizard-error').textContent).toBe(
      "Couldn't save settings: Failed to fetch",
    );
    press('Start using DevodIZ');
    await flush();
    expect(screen.getByTestId('wizard-error').textContent).toBe("Couldn't save settings: HTTP 500");
    expect(done).not.toHaveBeenCalled();
    press('Start using DevodIZ');
    await flush();
    expect(done).toHaveBeenCalledOnce();
    // Every attempt sent the values kept since the first.
    const bodies = fetchMock.mock.calls.map(
      ([, init]) => JSON.parse(init?.body as string) as unknown,
    );
    expect(new Set(bodies.map((b) => JSON.stringify(b))).size).toBe(1);
    expect(bodies[0]).toMatchObject({ settings: { LLM_API_KEY: SECRET, USER_NAME: 'Ada' } });
    expect(JSON.stringify(consoleLines)).not.toContain(SECRET);
  });
});

// Each key goes to whichever field holds the focus at that moment, as a keyboard's would.
const typeKeys = (text: string) => {
  for (const key of text) {
    const target = document.activeElement as HTMLInputElement;
    fireEvent.keyDown(target, { key });
    fireEvent.change(target, { target: { value: target.value + key } });
  }
};
const tab = (label: string) => {
  screen.getByLabelText(label).focus();
};

describe('typing into the setup wizard key by key', () => {
  it('saves exactly what was typed into each field', async () => {
    check.mockRejectedValue(new Error('not in the application'));
    fetchMock.mockResolvedValue(new Response('{}', { status: 200 }));
    render(<FirstRunWizard onDone={vi.fn()} />);
    await flush();
    typeKeys('Ada');
    press('Continue');
    expect(document.activeElement).toBe(screen.getByLabelText('AI Provider'));
    tab('Model Name');
    typeKeys('gpt-4o');
    tab('API Key');
    typeKeys('sk-1');
    press('Continue');
    typeKeys('ada@example.com');
    tab('App password');
    typeKeys('pw1234');
    press('Continue');
    typeKeys('tg');
    press('Continue');
    typeKeys('xoxb');
    tab('App token');
    typeKeys('xapp');
    press('Continue');
    typeKeys('dc');
    press('Continue');
    press('Start using DevodIZ');
    await flush();
    const [[, init] = []] = fetchMock.mock.calls;
    expect(JSON.parse(init?.body as string)).toEqual({
      settings: {
        USER_NAME: 'Ada',
        LLM_PROVIDER: 'openrouter',
        LLM_URL: 'https://openrouter.ai/api/v1/chat/completions',
        LLM_MODEL: 'gpt-4o',
        LLM_API_KEY: 'sk-1',
        SMTP_USER: 'ada@example.com',
        SMTP_PASSWORD: 'pw1234',
        TELEGRAM_BOT_TOKEN: 'tg',
        SLACK_BOT_TOKEN: 'xoxb',
        SLACK_APP_TOKEN: 'xapp',
        DISCORD_BOT_TOKEN: 'dc',
        ONBOARDING_COMPLETE: 'true',
      },
    });
  });
});

describe('the system-tool check', () => {
  const missing = {
    success: true,
    message: 'Some dependencies are missing',
    data: {
      show_onboarding: true,
      dependencies: {
        nmcli: { installed: true },
        audio_cli: { installed: false },
      },
    },
  };

  it.each([
    ['nothing missing', { success: true, message: '', data: { show_onboarding: false } }],
    ['a failed answer', { success: false, message: 'x', data: { show_onboarding: true } }],
    ['no data', { success: true, message: '' }],
  ])('%s: continues at once and draws nothing', async (_case, answer) => {
    check.mockResolvedValue(answer);
    const go = vi.fn();
    const { container } = render(<SystemToolCheck onContinue={go} />);
    await flush();
    expect(check).toHaveBeenCalledWith({});
    expect(go).toHaveBeenCalledOnce();
    expect(container.innerHTML).toBe('');
  });

  it.each([
    ['an answer', () => Promise.resolve({ success: true, message: 'Use apt.' }), 'Use apt.'],
    [
      'a failure',
      () => Promise.resolve({ success: false, message: 'no' }),
      'Failed to install audio_cli: no',
    ],
    ['a rejection', () => Promise.reject(new Error('gone')), 'Error installing audio_cli'],
  ])('shows rows in answer order; an install ends in the alert of %s', async (_c, reply, text) => {
    check.mockResolvedValue(missing);
    install.mockImplementation(reply);
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    const go = vi.fn();
    render(<SystemToolCheck onContinue={go} />);
    await flush();
    const rows = screen.getAllByTestId('dependency-row');
    expect(rows.map((r) => r.dataset.key)).toEqual(['nmcli', 'audio_cli']);
    expect(rows.map((r) => r.textContent)).toEqual([
      'nmcliInstalled',
      'audio_cliMissing dependencyInstall',
    ]);
    fireEvent.click(button('Install'));
    expect(button('Installing...')).toHaveProperty('disabled', true);
    await flush();
    expect(install).toHaveBeenCalledWith({ name: 'audio_cli' });
    expect(alert).toHaveBeenCalledWith(text);
    expect(screen.getAllByTestId('dependency-status').map((s) => s.textContent)).toEqual([
      'Installed',
      'Missing dependency',
    ]);
    expect(button('Install')).toHaveProperty('disabled', false);
    expect(check).toHaveBeenCalledTimes(1);
    press('Continue Anyway');
    expect(go).toHaveBeenCalledOnce();
  });
});
