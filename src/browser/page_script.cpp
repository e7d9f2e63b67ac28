#include "browser/page_script.hpp"

namespace devodiz::browser {
namespace {

// Runs in its own script world: the page's scripts share the document but not these globals,
// prototypes or the message handler, so nothing a page redefines reaches this code.
constexpr std::string_view k_script = R"js((() => {
  'use strict';
  if (window.__tarni) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.HANDLER_NAME;
  if (!channel) return;

  const CLICKABLE = 'a,button,input,textarea,select,summary,[role=button],[role=link],[role=tab],[onclick],[contenteditable=true]';
  const MAX_ELEMENTS = 120;
  const MAX_LABEL = 120;
  const MAX_TEXT = 8000;
  window.__tarniFindQ = '';

  const emit = (id, data) => {
    try { channel.postMessage(JSON.stringify({ id, data })); } catch (e) { /* the read times out */ }
  };

  const visible = (el) => {
    const r = el.getBoundingClientRect();
    if (r.width < 2 || r.height < 2) return false;
    if (r.bottom < 0 || r.top > window.innerHeight + 600) return false;
    const s = window.getComputedStyle(el);
    return s.visibility !== 'hidden' && s.display !== 'none' && s.opacity !== '0';
  };

  const squash = (t) => String(t).replace(/\s+/g, ' ').trim().slice(0, MAX_LABEL);
  const blank = (t) => t === null || t === undefined || String(t).trim() === '';
  const label = (el) => {
    const candidates = [el.getAttribute('aria-label'), el.getAttribute('placeholder'), el.getAttribute('name')];
    const type = (el.getAttribute('type') || '').toLowerCase();
    if (typeof el.value === 'string' && el.value !== '' && type !== 'password') candidates.push(el.value);
    candidates.push(el.innerText || el.textContent, el.getAttribute('title'), el.getAttribute('alt'));
    for (const c of candidates) {
      if (!blank(c)) return squash(c);
    }
    return '';
  };

  const kindOf = (el) => {
    const tag = el.tagName.toLowerCase();
    if (tag === 'input' || tag === 'textarea' || el.getAttribute('contenteditable') === 'true') return 'input';
    if (tag === 'select') return 'select';
    return 'click';
  };

  const indexInteractive = () => {
    const out = [];
    for (const el of document.querySelectorAll(CLICKABLE)) {
      if (out.length >= MAX_ELEMENTS) break;
      if (!visible(el)) continue;
      const id = 'm' + out.length;
      el.setAttribute('data-tarni-id', id);
      out.push({ id, tag: el.tagName.toLowerCase(), kind: kindOf(el), label: label(el) });
    }
    return out;
  };

  const pageText = () => {
    if (!document.body) return '';
    const copy = document.body.cloneNode(true);
    for (const el of copy.querySelectorAll('script,style,noscript,svg,iframe')) el.remove();
    const text = copy.innerText || copy.textContent || '';
    return text.replace(/\n{3,}/g, '\n\n').trim().slice(0, MAX_TEXT);
  };

  const primaryMedia = () => {
    let best = null;
    let bestArea = 0;
    for (const v of document.querySelectorAll('video')) {
      const r = v.getBoundingClientRect();
      const area = r.width * r.height;
      if (area > bestArea) { best = v; bestArea = area; }
    }
    return best || document.querySelector('audio');
  };

  const mediaState = () => {
    const m = primaryMedia();
    if (!m) return null;
    return {
      present: true,
      playing: !m.paused && !m.ended && m.readyState > 2,
      paused: m.paused,
      muted: m.muted,
      ended: m.ended,
      duration: Number.isFinite(m.duration) ? Math.round(m.duration) : 0,
      currentTime: Math.round(m.currentTime || 0),
    };
  };

  const snapshot = () => {
    const root = document.documentElement;
    return {
      ok: true,
      url: location.href,
      title: document.title || '',
      readyState: document.readyState,
      scroll: {
        y: window.scrollY || 0,
        max: Math.max(0, (root ? root.scrollHeight : 0) - window.innerHeight),
      },
      media: mediaState(),
      text: pageText(),
      elements: indexInteractive(),
    };
  };

  const read = (id) => {
    setTimeout(() => {
      let data;
      try { data = snapshot(); } catch (e) { data = { ok: false, error: String(e) }; }
      emit(id, data);
    }, 150);
  };

  const find = (sel) => {
    if (!sel) return null;
    if (sel.id) {
      const el = document.querySelector('[data-tarni-id="' + CSS.escape(String(sel.id)) + '"]');
      if (el) return el;
    }
    if (sel.selector) {
      try {
        const el = document.querySelector(String(sel.selector));
        if (el) return el;
      } catch (e) { /* an invalid selector finds nothing */ }
    }
    if (sel.label) {
      const want = String(sel.label).toLowerCase().trim();
      const candidates = Array.from(document.querySelectorAll(CLICKABLE)).filter(visible);
      const exact = candidates.find((el) => label(el).toLowerCase() === want);
      if (exact) return exact;
      const partial = candidates.find((el) => label(el).toLowerCase().includes(want));
      if (partial) return partial;
    }
    return null;
  };

  const setNativeValue = (el, value) => {
    const proto = el.tagName.toLowerCase() === 'textarea' ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    const desc = Object.getOwnPropertyDescriptor(proto, 'value');
    if (desc && desc.set) desc.set.call(el, value); else el.value = value;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  };

  const enterKeys = (el) => {
    for (const type of ['keydown', 'keypress', 'keyup']) {
      el.dispatchEvent(new KeyboardEvent(type, { key: 'Enter', code: 'Enter', keyCode: 13, which: 13, bubbles: true }));
    }
  };

  const clickSitePlayButton = () => {
    const el = document.querySelector('.ytp-play-button') ||
      document.querySelector("button[aria-label='Play' i],button[aria-label^='Play' i],[data-testid*='play' i],button[title='Play' i]");
    if (el) el.click();
  };

  const mediaPlay = () => {
    const m = primaryMedia();
    if (!m) { clickSitePlayButton(); return; }
    if (!m.paused) return;
    try {
      Promise.resolve(m.play()).catch(() => {
        try {
          m.muted = true;
          Promise.resolve(m.play()).then(
            () => setTimeout(() => { try { m.muted = false; } catch (e) { /* ignored */ } }, 700),
            () => clickSitePlayButton());
        } catch (e) { clickSitePlayButton(); }
      });
    } catch (e) { clickSitePlayButton(); }
  };

  const tools = {
    click(a) {
      const el = find(a);
      if (!el) return;
      el.scrollIntoView({ block: 'center' });
      el.click();
    },
    fill(a) {
      const el = find(a);
      if (!el) return;
      const value = a.value === undefined || a.value === null ? '' : String(a.value);
      el.focus();
      if (el.getAttribute('contenteditable') === 'true') {
        el.textContent = value;
        el.dispatchEvent(new Event('input', { bubbles: true }));
      } else {
        setNativeValue(el, value);
      }
      if (a.submit === true) {
        const form = el.form || el.closest('form');
        if (form) {
          if (typeof form.requestSubmit === 'function') form.requestSubmit(); else form.submit();
        } else {
          enterKeys(el);
        }
      }
    },
    select(a) {
      const el = find(a);
      if (!el || el.tagName.toLowerCase() !== 'select') return;
      const want = String(a.value === undefined || a.value === null ? '' : a.value).toLowerCase();
      const option = Array.from(el.options).find((o) => o.value.toLowerCase() === want || o.text.trim().toLowerCase() === want);
      if (!option) return;
      el.value = option.value;
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new Event('change', { bubbles: true }));
    },
    media(a) {
      const m = primaryMedia();
      if (a.op === 'play') mediaPlay();
      else if (!m) return;
      else if (a.op === 'pause') m.pause();
      else if (a.op === 'mute') m.muted = true;
      else if (a.op === 'unmute') m.muted = false;
    },
    scroll(a) {
      const amount = a.amount === undefined || a.amount === null ? 1 : Number(a.amount);
      const dy = amount * 0.8 * window.innerHeight;
      window.scrollBy({ top: a.direction === 'up' ? -dy : dy, behavior: 'smooth' });
    },
    find(a) {
      const q = a.query === undefined || a.query === null ? '' : String(a.query);
      if (q === '') return;
      if (q !== window.__tarniFindQ) {
        window.__tarniFindQ = q;
        const s = window.getSelection();
        if (s) s.removeAllRanges();
      }
      window.find(q, false, a.dir === 'prev', true, false, true, false);
    },
    find_clear() {
      window.__tarniFindQ = '';
      const s = window.getSelection();
      if (s) s.removeAllRanges();
    },
    key(a) {
      const target = document.activeElement || document.body;
      if (target) target.dispatchEvent(new KeyboardEvent('keydown', { key: String(a.key), bubbles: true }));
    },
    back() { history.back(); },
    forward() { history.forward(); },
  };

  const action = (a) => {
    try {
      if (!a || typeof a !== 'object' || typeof a.tool !== 'string') return;
      if (Object.prototype.hasOwnProperty.call(tools, a.tool)) tools[a.tool](a);
    } catch (e) { /* the next read shows what happened */ }
  };

  Object.defineProperty(window, '__tarni', {
    value: Object.freeze({ read, action }),
    writable: false,
    configurable: false,
  });
})();
)js";

}  // namespace

std::string page_script() {
    std::string script(k_script);
    const std::string_view placeholder = "HANDLER_NAME";
    script.replace(script.find(placeholder), placeholder.size(), k_page_message_handler);
    return script;
}

}  // namespace devodiz::browser
