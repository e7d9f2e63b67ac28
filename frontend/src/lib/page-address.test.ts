import { describe, expect, it } from 'vitest';
import { loopbackAddressFromQuery } from './page-address';

describe('loopbackAddressFromQuery', () => {
  it.each([
    ['?agent=127.0.0.1:41234', { host: '127.0.0.1', port: '41234' }],
    ['?x=1&agent=localhost:8000', { host: 'localhost', port: '8000' }],
    ['?agent=[::1]:9', { host: '[::1]', port: '9' }],
    ['', undefined],
    ['?agent=', undefined],
    ['?agent=example.com:80', undefined],
    ['?agent=127.0.0.1', undefined],
    ['?agent=127.0.0.1:0', undefined],
    ['?agent=127.0.0.1:65536', undefined],
    ['?agent=127.0.0.1:80/path', undefined],
    ['?agent=127.0.0.1.evil.net:80', undefined],
    ['?services=127.0.0.1:80', undefined],
  ])('%s reads as %o', (search, expected) => {
    expect(loopbackAddressFromQuery(search, 'agent')).toEqual(expected);
  });
});
