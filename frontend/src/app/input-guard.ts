const INSTALLED_KEY = '__devodizInputGuard';
const EDITABLE = 'input, textarea, [contenteditable=""], [contenteditable="true"]';

function isEditable(target: EventTarget | null): boolean {
  const element =
    target instanceof Element ? target : target instanceof Node ? target.parentElement : null;
  return element?.closest(EDITABLE) != null;
}

/**
 * True for the keys that would reload the page or open the developer tools.
 * Ctrl+Shift+C is left out on purpose: the desktop uses it for the code studio.
 */
export function isBlockedKey(event: KeyboardEvent): boolean {
  const key = event.key.toLowerCase();
  const command = event.ctrlKey || event.metaKey;
  if (event.key === 'F5' || event.key === 'F12') {
    return true;
  }
  if (command && key === 'r') {
    return true;
  }
  if (!['i', 'j', 'c'].includes(key)) {
    return false;
  }
  if (key === 'c' && event.ctrlKey && event.shiftKey && !event.metaKey) {
    return false;
  }
  return (command && event.shiftKey) || (event.metaKey && event.altKey);
}

/**
 * Makes the page behave like a desktop, not a web page: no native context menu
 * outside text fields, no reload or developer-tools keys, no Ctrl+wheel zoom.
 * Installs once per page; later calls do nothing.
 */
export function installInputGuard(): void {
  if (INSTALLED_KEY in window) {
    return;
  }
  Object.defineProperty(window, INSTALLED_KEY, { value: true });
  window.addEventListener(
    'contextmenu',
    (event) => {
      if (!isEditable(event.target)) {
        event.preventDefault();
      }
    },
    { capture: true },
  );
  window.addEventListener(
    'keydown',
    (event) => {
      if (isBlockedKey(event)) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    },
    { capture: true },
  );
  window.addEventListener(
    'wheel',
    (event) => {
      if (event.ctrlKey || event.metaKey) {
        event.preventDefault();
      }
    },
    { capture: true, passive: false },
  );
}
