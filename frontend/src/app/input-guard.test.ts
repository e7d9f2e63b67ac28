import { describe, expect, it } from 'vitest';
import { installInputGuard, isBlockedKey } from './input-guard';

const key = (k: string, mods: Partial<KeyboardEventInit> = {}) =>
  new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...mods });

describe('input guard', () => {
  it.each<[string, boolean, KeyboardEvent]>([
    ['F5', true, key('F5')],
    ['Ctrl+R', true, key('r', { ctrlKey: true })],
    ['Ctrl+Shift+R', true, key('R', { ctrlKey: true, shiftKey: true })],
    ['Cmd+R', true, key('r', { metaKey: true })],
    ['F12', true, key('F12')],
    ['Ctrl+Shift+I', true, key('I', { ctrlKey: true, shiftKey: true })],
    ['Ctrl+Shift+J', true, key('j', { ctrlKey: true, shiftKey: true })],
    ['Cmd+Alt+I', true, key('i', { metaKey: true, altKey: true })],
    ['Cmd+Shift+C', true, key('C', { metaKey: true, shiftKey: true })],
    ['Ctrl+Shift+C, the code studio shortcut', false, key('C', { ctrlKey: true, shiftKey: true })],
    ['R alone', false, key('r')],
    ['Ctrl+I', false, key('i', { ctrlKey: true })],
    ['Ctrl+C', false, key('c', { ctrlKey: true })],
  ])('%s blocked: %s', (_name, blocked, event) => {
    expect(isBlockedKey(event)).toBe(blocked);
  });

  it('keeps blocked keys from every handler of the page and lets the context menu reach text fields', () => {
    installInputGuard();
    installInputGuard();
    document.body.innerHTML =
      '<div id="plain"></div><input id="field"><div contenteditable="true"><b id="rich">x</b></div>' +
      '<div contenteditable="false"><i id="locked">y</i></div>';
    const seen: string[] = [];
    document.addEventListener('keydown', (e) => seen.push(e.key));

    const reload = key('F5');
    document.getElementById('plain')?.dispatchEvent(reload);
    const typing = key('a');
    document.getElementById('field')?.dispatchEvent(typing);
    const menus = ['plain', 'field', 'rich', 'locked'].map((id) => {
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.getElementById(id)?.dispatchEvent(menu);
      return menu.defaultPrevented;
    });
    const zoom = new WheelEvent('wheel', { ctrlKey: true, bubbles: true, cancelable: true });
    document.getElementById('plain')?.dispatchEvent(zoom);

    expect(reload.defaultPrevented).toBe(true);
    expect(typing.defaultPrevented).toBe(false);
    expect(seen).toEqual(['a']);
    expect(menus).toEqual([true, false, false, true]);
    expect(zoom.defaultPrevented).toBe(true);
  });
});
