import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { isOutsideUrl, openExternalUrl } from './url-policy';

afterEach(() => {
  vi.unstubAllGlobals();
  removeFakeBridge();
});

const CASES: [unknown, boolean][] = [
  ['http://127.0.0.1/page', true],
  ['https://example.org/a?b#c', true],
  ['mailto:someone@example.org', true],
  ['tel:+15551234', true],
  ['HTTPS://EXAMPLE.ORG', true],
  ['javascript:alert(1)', false],
  [' JAVASCRIPT:alert(1)', false],
  ['java\tscript:alert(1)', false],
  ['data:text/html,<script>alert(1)</script>', false],
  ['file:///etc/passwd', false],
  ['/relative/path', false],
  ['page.html', false],
  ['asset://localhost/home', false],
  ['', false],
  [undefined, false],
  [42, false],
];

describe('isOutsideUrl', () => {
  it.each(CASES)('%j → %s', (url, expected) => {
    expect(isOutsideUrl(url)).toBe(expected);
  });
});

describe('openExternalUrl', () => {
  it('in the application hands an outside URL to the system opener only', async () => {
    const bridge = installFakeBridge({ 'plugin:opener|open_url': () => null });
    const open = vi.fn();
    vi.stubGlobal('open', open);

    expect(openExternalUrl('https://example.org/x')).toBe(true);
    expect(openExternalUrl('javascript:alert(1)')).toBe(false);
    await Promise.resolve();

    expect(bridge.callsOf('plugin:opener|open_url')).toEqual([{ url: 'https://example.org/x' }]);
    expect(open).not.toHaveBeenCalled();
  });

  it('in a plain browser opens a new window without opener or referrer', () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);

    expect(openExternalUrl('mailto:a@example.org')).toBe(true);
    expect(openExternalUrl('file:///etc/passwd')).toBe(false);

    expect(open.mock.calls).toEqual([['mailto:a@example.org', '_blank', 'noopener,noreferrer']]);
  });
});
