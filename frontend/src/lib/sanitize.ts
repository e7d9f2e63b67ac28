import DOMPurify, { type Config, type DOMPurify as Purifier } from 'dompurify';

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
//   is never looked at by the library; a url() of a script scheme is dropped.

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

function decodeCssEscapes(text: string): string {
  return text
    .replace(/\\([0-9a-fA-F]{1,6})\s?/g, (_, hex: string) => {
      const code = Number.parseInt(hex, 16);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '';
    })
    .replace(/\\(.)/gs, '$1');
}

/** True for a URL that runs script when followed: javascript: and vbscript:, however written. */
function isScriptUrl(value: string): boolean {
  // Browsers skip blanks and control characters inside a scheme ("java\tscript:").
  // eslint-disable-next-line no-control-regex
  const compact = decodeCssEscapes(value).replace(/[\u0000-\u0020\u007f-\u00a0]/g, '');
  return /(^|[^a-z])(java|vb)script:/i.test(compact);
}

// url( … ) in CSS text, quoted or not; the argument is what a browser would fetch.
const CSS_URL = /url\s*\(\s*(?:"[^"]*"|'[^']*'|[^)]*)\s*\)/gi;

/** CSS text with every url() that names a script URL replaced by none. */
function withoutScriptUrls(css: string): string {
  const decoded = decodeCssEscapes(css);
  if (!isScriptUrl(decoded)) {
    return css;
  }
  // A script URL outside any url() (say an expression) cannot be repaired: drop it all.
  const cleaned = decoded.replace(CSS_URL, (call) => (isScriptUrl(call) ? 'none' : call));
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
      const cleaned = withoutScriptUrls(node.textContent);
      if (cleaned !== node.textContent) {
        node.textContent = cleaned;
      }
    }
  });
  purifier.addHook('uponSanitizeAttribute', (_node, data) => {
    if (data.attrValue.includes('(') || data.attrName === 'style') {
      const cleaned = withoutScriptUrls(data.attrValue);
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
// desktop's own and post what the user types to some other address.
const ARTICLE_PROFILE: Config = {
  ...HTML_PROFILE,
  FORBID_TAGS: [...FORBIDDEN_TAGS, 'form', 'input', 'button', 'select', 'textarea'],
};

/** Assistant article HTML (a news item, a mail) made safe to show: as `sanitizeHtml`, and no forms. */
export function sanitizeArticleHtml(markup: unknown): string {
  return clean(markup, ARTICLE_PROFILE);
}
