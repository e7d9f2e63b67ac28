import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test-support/fake-bridge';
import { frameUrl, isOutsideUrl, openExternalUrl } from './url-policy';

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

describe('frameUrl', () => {
  // The page under test is served from http://localhost:3000 (jsdom's default origin here).
  const own = window.location.origin;
  it.each([
    ['https://example.org/page', 'https://example.org/page'],
    ['http://127.0.0.1:8000/_test/echo', 'http://127.0.0.1:8000/_test/echo'],
    ['asset://localhost/%2Fhome%2Fu%2Fa.pdf', 'asset://localhost/%2Fhome%2Fu%2Fa.pdf'],
    ['javascript:alert(1)', undefined],
    [' JavaScript:alert(1)', undefined],
    ['about:blank', undefined],
    ['data:text/html,<script>parent.x=1</script>', undefined],
    [`blob:${own}/0b6c1d5e-1f2a-4c3b-9d8e-7f6a5b4c3d2e`, undefined],
    [`${own}/index.html`, undefined],
    ['devodiz://localhost/index.html', undefined],
    ['/index.html', undefined],
    ['page.html', undefined],
    [42, undefined],
  ])('%j → %j', (url, expected) => {
    expect(frameUrl(url)).toBe(expected);
  });
});
