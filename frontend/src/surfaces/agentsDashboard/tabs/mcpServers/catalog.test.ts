import { describe, expect, it } from 'vitest';
import { readConnectorEvent } from './agent-events';
import {
  capitalise,
  connectOutcome,
  filterCatalog,
  formatPopularity,
  readCatalog,
  setClientOutcome,
  type CatalogEntry,
} from './catalog';
import { chipLook } from './status-chip';

const entries = readCatalog({
  servers: [
    { id: 'github', name: 'GitHub', developer: 'GitHub', short: 'Code hosting', badge: 'official' },
    {
      id: 'cal',
      name: 'Planner',
      developer: 'Acme',
      short: 'Plans',
      category: ['Calendar'],
      badge: 'community',
    },
    { id: 'notes', name: 'Notes', developer: 'Zed', short: 'Notes', badge: 'other' },
  ],
});
const ids = (list: readonly CatalogEntry[]) => list.map((entry) => entry.id);

describe('the catalog', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1500, '1.5K'],
    [2_000_000, '2.0M'],
  ])('popularity %d reads %s', (value, shown) => {
    expect(formatPopularity(value)).toBe(shown);
  });

  it.each<[string, 'all' | 'official' | 'community', string, string[]]>([
    ['a category alone', 'all', 'cal', ['cal']],
    ['any case, trimmed', 'all', '  GITHUB ', ['github']],
    ['the developer', 'all', 'acme', ['cal']],
    ['a badge', 'official', '', ['github']],
    ['community only', 'community', '', ['cal']],
    ['nothing', 'all', 'zzz', []],
  ])('filters by %s', (_what, badge, search, want) => {
    expect(ids(filterCatalog(entries, badge, search))).toEqual(want);
  });

  it.each<[string, unknown]>([
    ['servers a text', { servers: 'github' }],
    ['servers an object', { servers: { id: 'x' } }],
    ['no reply', null],
  ])('reads %s as empty', (_what, reply) => {
    expect(readCatalog(reply)).toEqual([]);
  });

  it('skips entries without a text id and drops fields of the wrong type', () => {
    const read = readCatalog({
      servers: [
        { name: 'no id' },
        { id: 7 },
        'x',
        {
          id: 'a',
          name: 5,
          popularity: '2k',
          connected: 'yes',
          category: ['ok', 3],
          links: { docs: 9, privacy: 'https://p' },
        },
      ],
    });
    expect(read).toHaveLength(1);
    expect(read[0]).toMatchObject({
      id: 'a',
      popularity: 0,
      connected: false,
      category: ['ok'],
      links: { privacy: 'https://p' },
    });
    expect(read[0]?.name).toBeUndefined();
  });

  it.each<[string, unknown, string]>([
    ['needs_client_setup first', { needs_client_setup: true, pending_auth: true }, 'setup'],
    ['pending_auth before success', { pending_auth: true, success: true }, 'authorizing'],
    ['success', { success: true }, 'connected'],
    ['nothing', {}, 'error'],
    ['not an object', 'ok', 'error'],
  ])('a connect reply with %s', (_what, reply, outcome) => {
    expect(connectOutcome(reply)).toBe(outcome);
  });

  it('a set-client reply never asks for setup again', () => {
    expect(setClientOutcome({ needs_client_setup: true })).toBe('error');
    expect(setClientOutcome({ pending_auth: true, success: true })).toBe('authorizing');
  });

  it.each<
    [
      string,
      Partial<CatalogEntry>,
      'connecting' | 'authorizing' | 'error' | undefined,
      string | null,
    ]
  >([
    ['connecting wins', { connected: true }, 'connecting', 'Connecting…'],
    ['authorizing', {}, 'authorizing', 'Signing in…'],
    ['error before connected', { connected: true }, 'error', 'Failed'],
    ['connected', { connected: true, needs_client_setup: true }, undefined, 'Connected'],
    [
      'setup before sign-in',
      { needs_client_setup: true, needs_auth: true },
      undefined,
      'Setup required',
    ],
    ['sign-in', { needs_auth: true }, undefined, 'Needs sign-in'],
    ['idle', {}, undefined, null],
  ])('chip: %s', (_what, fields, status, label) => {
    const entry = { ...readCatalog({ servers: [{ id: 'x' }] })[0], ...fields } as CatalogEntry;
    expect(chipLook(entry, status)?.label ?? null).toBe(label);
  });

  it('titles and events', () => {
    expect(`Sign in to ${capitalise('acme')}`).toBe('Sign in to Acme');
    expect(readConnectorEvent({ type: 'MCP_CONNECTED', payload: { server: 5 } })).toBeNull();
    expect(readConnectorEvent({ type: 'MCP_CONNECTED', payload: 'x' })).toBeNull();
    expect(readConnectorEvent({ type: 'OAUTH_AUTHORIZE', payload: { server: 'a' } })).toBeNull();
    expect(readConnectorEvent({ type: 'MCP_CONNECT_FAILED', payload: { server: 'a' } })).toEqual({
      type: 'MCP_CONNECT_FAILED',
      server: 'a',
    });
  });
});
