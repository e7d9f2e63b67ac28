import { render } from '@testing-library/react';
import * as lucide from 'lucide-react';
import { describe, expect, it } from 'vitest';
import { ICON_TABLE } from './icon-table';
import { lookupIcon } from './lookup';
import { NamedIcon } from './NamedIcon';

const pascal = (kebab: string) =>
  kebab
    .split('-')
    .map((part) => part.charAt(0).toUpperCase() + part.slice(1))
    .join('');

describe('named icons', () => {
  it('resolve all 386 names to the pinned lucide icon of their row', () => {
    const names = ICON_TABLE.flatMap(([lucideName, , rowNames]) =>
      rowNames.map((n) => [n, lucideName] as const),
    );
    expect(names).toHaveLength(386);
    expect(new Set(ICON_TABLE.map(([name]) => name)).size).toBe(227);
    const exported = lucide as unknown as Record<string, unknown>;
    for (const [name, lucideName] of names) {
      const found = lookupIcon(name);
      expect(found?.lucideName, name).toBe(lucideName);
      expect(found?.icon, name).toBe(exported[pascal(lucideName)]);
    }
  });

  it.each([
    ['Thumb Up', 'thumbs-up'],
    ['check-circle', 'circle-check-big'],
    ['Check  Circle', 'circle-check-big'],
    ['HOME', 'house'],
  ])('normalises %j to %s', (name, lucideName) => {
    const { container } = render(<NamedIcon name={name} size={20} />);
    expect(container.querySelector('svg')?.getAttribute('data-icon')).toBe(lucideName);
  });

  it.each([['no-such-icon'], [42], [undefined]])('draws a filled dot for %j', (name) => {
    const { container } = render(<NamedIcon name={name} size={20} color="#f00" />);
    const svg = container.querySelector('svg');
    expect(svg?.getAttribute('data-icon')).toBe('fallback-dot');
    expect(svg?.getAttribute('width')).toBe('9');
    expect(svg?.getAttribute('fill')).toBe('#f00');
  });
});
