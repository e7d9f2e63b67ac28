import DOMPurify, { type Config, type DOMPurify as Purifier } from 'dompurify';
import { decodeCssEscapes, withoutOutsideLoads } from './clean-css';

// Markup that the assistant writes (inline SVG, HTML fragments) is inserted
// into the desktop page itself, so it is cleaned here, and only here, first.
// The library removes script elements, handler attributes and script URLs in
// link attributes; on top of that SVG needs care where the library's defaults
// either drop too much (declarative animations, <use>) or too little (CSS):
// - <animate>/<set> may write a script URL into a link attribute after
//   cleaning, so an animation of a link attribute goes, and so does one whose
//   values name a script URL;
// - <use> may pull in a foreign document with script; only a reference into
//   the same document is kept;
// - CSS (style attributes, <style> elements, url() in presentation attributes)
//   is never looked at by the library; here it loses everything that would
//   fetch (@import, @font-face, url() other than url(#id)). Where the CSS
//   applies is the drawer's part: cleaned markup is drawn in a shadow root of
//   its own (SafeMarkup), so its selectors reach nothing of the desktop.

const ANIMATIONS = new Set(['animate', 'set', 'animatemotion', 'animatetransform']);
// An animation target that would make the element a link or load something.
const LINK_TARGET = /^(?:[\w-]+:)?(?:href|src)$/i;
const ANIMATION_VALUES = ['from', 'to', 'by', 'values'];
const LINK_ATTRIBUTES = ['href', 'xlink:href'];

// Tags the library leaves out by default that an animated drawing needs; each
// is checked by the hooks below.
const ANIMATION_TAGS = ['animate', 'set', 'use'];
// Animation attributes the library leaves out by default; their values still
// go through its script-URL test.
const ANIMATION_ATTRIBUTES = ['from', 'to', 'calcMode'];
// Never wanted, whatever the profile: HTML inside SVG, frames, plugins.
const FORBIDDEN_TAGS = ['foreignObject', 'iframe', 'frame', 'object', 'embed', 'script'];

/** True for a URL that runs script when followed: javascript: and vbscript:, however written. */
function isScriptUrl(value: string): boolean {
  // Browsers skip blanks and control characters inside a scheme ("java\tscript:").
  // eslint-disable-next-line no-control-regex
  const compact = decodeCssEscapes(value).replace(/[\u0000-\u0020\u007f-\u00a0]/g, '');
  return /(^|[^a-z])(java|vb)script:/i.test(compact);
}

/**
 * CSS text that fetches nothing (see clean-css.ts); "" when a script URL is
 * left outside any url() (say in an expression), which cannot be repaired.
 */
function cleanedCss(css: string): string {
  const cleaned = withoutOutsideLoads(css);
  return isScriptUrl(cleaned) ? '' : cleaned;
}

function isSameDocumentReference(value: string | null): boolean {
  return value === null || value.trim().startsWith('#');
}

function attributeValue(element: Element, name: string): string | null {
  for (const attribute of Array.from(element.attributes)) {
    if (attribute.name.toLowerCase() === name) {
      return attribute.value;
    }
  }
  return null;
}

/** True for an animation or reference element that could smuggle script in after cleaning. */
function isUnsafeAnimationOrUse(element: Element): boolean {
  const tag = element.nodeName.toLowerCase();
  if (ANIMATIONS.has(tag)) {
    const target = attributeValue(element, 'attributename')?.trim() ?? '';
    if (LINK_TARGET.test(target)) {
      return true;
    }
    return ANIMATION_VALUES.some((name) => isScriptUrl(attributeValue(element, name) ?? ''));
  }
  if (tag === 'use') {
    return !LINK_ATTRIBUTES.every((name) => isSameDocumentReference(attributeValue(element, name)));
  }
  return false;
}

function installHooks(purifier: Purifier): void {
  // Judged on the attributes as written: the library may drop a hostile
  // attribute (a script URL in `to`) and leave a harmless-looking element.
  const doomed = new WeakSet<Node>();
  purifier.addHook('uponSanitizeElement', (node, data) => {
    if (node instanceof Element && isUnsafeAnimationOrUse(node)) {
      doomed.add(node);
    }
    if (data.tagName === 'style' && node.textContent) {
      const cleaned = cleanedCss(node.textContent);
      if (cleaned !== node.textContent) {
        node.textContent = cleaned;
      }
    }
  });
  purifier.addHook('uponSanitizeAttribute', (_node, data) => {
    // Presentation attributes (fill, filter, mask …) take url() too.
    if (data.attrValue.includes('(') || data.attrName === 'style') {
      const cleaned = cleanedCss(data.attrValue);
      if (cleaned === '') {
        data.keepAttr = false;
      } else {
        data.attrValue = cleaned;
      }
    }
  });
  purifier.addHook('afterSanitizeAttributes', (node) => {
    if (doomed.has(node)) {
      node.parentNode?.removeChild(node);
    }
  });
}

let instance: Purifier | undefined;

// One private instance, so the hooks above never change another user's cleaning.
function purifier(): Purifier {
  if (!instance) {
    instance = DOMPurify(window);
    installHooks(instance);
  }
  return instance;
}

const SVG_PROFILE: Config = {
  USE_PROFILES: { svg: true, svgFilters: true },
  ADD_TAGS: ANIMATION_TAGS,
  ADD_ATTR: ANIMATION_ATTRIBUTES,
  FORBID_TAGS: FORBIDDEN_TAGS,
};

const HTML_PROFILE: Config = {
  USE_PROFILES: { html: true, svg: true, svgFilters: true },
  ADD_TAGS: ANIMATION_TAGS,
  ADD_ATTR: ANIMATION_ATTRIBUTES,
  FORBID_TAGS: FORBIDDEN_TAGS,
};

function clean(markup: unknown, config: Config): string {
  if (typeof markup !== 'string' || markup === '') {
    return '';
  }
  return purifier().sanitize(markup, { ...config, RETURN_TRUSTED_TYPE: false });
}

/**
 * Assistant SVG markup made safe to insert: no script, handlers, script URLs,
 * foreign documents or HTML inside; shapes, styles and declarative
 * animations are kept. Anything but a text gives "".
 */
export function sanitizeSvg(markup: unknown): string {
  return clean(markup, SVG_PROFILE);
}

/** Assistant HTML markup (with inline SVG) made safe to insert, by the same rules. */
export function sanitizeHtml(markup: unknown): string {
  return clean(markup, HTML_PROFILE);
}

// An article is read, never filled in: a form in it could only pose as the
// desktop's own and post what the user types to some other address. It is
// drawn in the desktop's document, where a <style> of its own would restyle
// the whole desktop; its look is the reader's.
const ARTICLE_PROFILE: Config = {
  ...HTML_PROFILE,
  FORBID_TAGS: [...FORBIDDEN_TAGS, 'form', 'input', 'button', 'select', 'textarea', 'style'],
};

/** Assistant article HTML (a news item, a mail) made safe to show: as `sanitizeHtml`, with no forms and no <style>. */
export function sanitizeArticleHtml(markup: unknown): string {
  return clean(markup, ARTICLE_PROFILE);
}
