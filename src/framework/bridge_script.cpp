#include "framework/bridge_script.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

namespace devodiz::framework {
namespace {

// Shared head: the message post with the token, the event-name check and the delivery hook.
constexpr std::string_view k_common = R"JS(
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.devodiz;
  if (!handler) return;
  // A message longer than PIECE characters goes in pieces, each sent once the one before it is
  // answered: the shell's main thread converts each message whole, so one large message would
  // hold it up. Messages sent meanwhile wait behind it, so the shell gets all in the order sent.
  const PIECE = 65536;
  const waiting = [];
  let pumping = false;
  const inPieces = async (text) => {
    for (let at = 0; ;) {
      let end = Math.min(at + PIECE, text.length);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;  // a pair stays whole
      const mark = at === 0 ? '\x01' : end === text.length ? '\x03' : '\x02';
      const sent = handler.postMessage(mark + TOKEN + text.slice(at, end));
      if (end === text.length) return { answer: sent };
      await sent;
      at = end;
    }
  };
  const pump = async () => {
    pumping = true;
    while (waiting.length > 0) {
      const { text, settle } = waiting.shift();
      if (text.length <= PIECE) {
        settle(handler.postMessage(text));
        continue;
      }
      try {
        settle((await inPieces(text)).answer);
      } catch (e) {
        settle(Promise.reject(e));
      }
    }
    pumping = false;
  };
  const postText = (text) => {
    if (!pumping && text.length <= PIECE) return handler.postMessage(text);
    return new Promise((settle) => {
      waiting.push({ text, settle });
      if (!pumping) pump();
    });
  };
  const post = (msg) => {
    msg.token = TOKEN;
    return postText(JSON.stringify(msg));
  };
  // A long answer comes as [id, count]: its text is taken in pieces, each asked for once the one
  // before it has come, so the shell never hands the engine the whole of it at once. Answers
  // still settle in the order they came, as if each came whole: one that comes while an earlier
  // long answer is being taken waits for it (never for a call still running).
  const answered = async (reply) => {
    if (!Array.isArray(reply)) return reply;
    const parts = [];
    try {
      for (let i = 0; i < reply[1]; i += 1) parts.push(await post({ kind: 'piece', id: reply[0] }));
    } finally {
      taking -= 1;
    }
    return parts.join('');
  };
  // Long answers being taken. While there is none, every earlier answer has settled already
  // (each settles within the turn it came in), so an answer settles at once, without a turn of
  // the order chain below.
  let taking = 0;
  let arrived = Promise.resolve();
  const inOrder = (take) => {
    const settled = arrived.then(take);
    arrived = settled.then(() => {}, () => {});
    return settled;
  };
  // A call is the mark CALL, the token and the JSON text of [command, arguments]: the shell
  // checks the token without decoding anything and decodes the rest once.
  const CALL = '\x04';
  const call = (cmd, args) =>
    postText(CALL + TOKEN + JSON.stringify([cmd, args])).then(
      (reply) => {
        const long = Array.isArray(reply);
        if (!long && taking === 0) return reply;
        if (long) taking += 1;
        return inOrder(() => answered(reply));
      },
      (e) => (taking === 0 ? Promise.reject(e) : inOrder(() => { throw e; })),
    );
  const errorText = (e) => (typeof e === 'string' ? e : (e && e.message !== undefined ? String(e.message) : String(e)));
  const validName = (n) => typeof n === 'string' && /^[A-Za-z0-9\-/:_]+$/.test(n);
  const listeners = new Map();
  const channels = new Map();
  const emit = (name, payload) => {
    if (!validName(name)) return Promise.reject('Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`');
    return post({ kind: 'emit', name, payload: payload === undefined ? null : payload }).then(() => undefined, (e) => { throw errorText(e); });
  };
  const listen = (name, handlerFn) => {
    if (!validName(name)) return Promise.reject('Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`');
    if (typeof handlerFn !== 'function') return Promise.reject('listen needs a handler function');
    let byId = listeners.get(name);
    if (!byId) { byId = new Map(); listeners.set(name, byId); }
    const id = Symbol(name);
    byId.set(id, handlerFn);
    return Promise.resolve(() => { const m = listeners.get(name); if (m) { m.delete(id); if (m.size === 0) listeners.delete(name); } });
  };
  // Long strings of a payload arrive beside the items, in order; "s" names where each goes, and
  // "t" says that the whole payload is the next one.
  const deliver = (items, texts) => {
    let next = 0;
    for (const item of items) {
      try {
        if (item.t !== undefined) item.p = texts[next++];
        if (item.s !== undefined) for (const key of item.s) item.p[key] = texts[next++];
        if (item.c !== undefined) {
          const ch = channels.get(item.c);
          if (ch) ch(item.p);
        } else {
          const byId = listeners.get(item.e);
          if (byId) for (const fn of Array.from(byId.values())) fn({ event: item.e, payload: item.p });
        }
      } catch (e) { console.error(e); }
    }
  };
  Object.defineProperty(window, '__DEVODIZ_IPC__', { value: Object.freeze({ deliver }), writable: false, configurable: false, enumerable: false });
)JS";

constexpr std::string_view k_full = R"JS(
  let nextChannel = Math.floor(Math.random() * 0x7fffffff) * 1024;
  class Channel {
    #id; #onmessage;
    constructor(onmessage) {
      this.#id = ++nextChannel;
      this.#onmessage = typeof onmessage === 'function' ? onmessage : () => {};
      channels.set(this.#id, (m) => this.#onmessage(m));
    }
    get id() { return this.#id; }
    get onmessage() { return this.#onmessage; }
    set onmessage(fn) { this.#onmessage = typeof fn === 'function' ? fn : () => {}; }
    toJSON() { return '__CHANNEL__:' + this.#id; }
  }
  Object.freeze(Channel.prototype);
  const invoke = (cmd, args) => {
    if (typeof cmd !== 'string') return Promise.reject('command name must be a string');
    const a = args === undefined || args === null ? {} : args;
    return call(cmd, a).then((text) => JSON.parse(text), (e) => { throw errorText(e); });
  };
  const bridge = Object.freeze({
    invoke,
    Channel,
    event: Object.freeze({ listen, emit }),
    metadata: Object.freeze({ label: LABEL }),
  });
  Object.defineProperty(window, '__DEVODIZ__', { value: bridge, writable: false, configurable: false, enumerable: false });
  // The page's own alerts carry the token's invisible mark (see dialog_mark); the shell
  // dismisses every dialog without it. The page raises no other kind of dialog.
  const DIALOG_MARK = [...TOKEN]
    .map((d) => parseInt(d, 16).toString(2).padStart(4, '0'))
    .join('')
    .replace(/0/g, '\u200b')
    .replace(/1/g, '\u200c');
  const nativeAlert = window.alert.bind(window);
  Object.defineProperty(window, 'alert', {
    value: (message) => nativeAlert(DIALOG_MARK + (message === undefined ? '' : String(message))),
    writable: false,
    configurable: false,
  });
)JS";

constexpr std::string_view k_emit_only = R"JS(
  // Calls are posted like any other page's; the native permission check refuses them all.
  const invoke = (cmd, args) => {
    if (typeof cmd !== 'string') return Promise.reject('command name must be a string');
    return call(cmd, args === undefined || args === null ? {} : args).then((text) => JSON.parse(text), (e) => { throw errorText(e); });
  };
  const bridge = Object.freeze({ invoke, event: Object.freeze({ emit }), metadata: Object.freeze({ label: LABEL }) });
  Object.defineProperty(window, '__DEVODIZ__', { value: bridge, writable: false, configurable: false, enumerable: false });
)JS";

std::string wrap(std::string_view token, std::string_view label, std::string_view body) {
    std::string s =
        "(() => {\n  'use strict';\n  if (window.__DEVODIZ__) return;\n  const TOKEN = ";
    s += nlohmann::json(token).dump();
    s += ";\n  const LABEL = ";
    s += nlohmann::json(label).dump();
    s += ";\n";
    s += k_common;
    s += body;
    s += "})();\n";
    return s;
}

}  // namespace

std::string bridge_script(std::string_view token, std::string_view label) {
    return wrap(token, label, k_full);
}

std::string dialog_mark(std::string_view token) {
    static constexpr std::string_view k_zero = "\u200b";  // zero-width space
    static constexpr std::string_view k_one = "\u200c";   // zero-width non-joiner
    std::string mark;
    for (char digit : token) {
        const int value = g_ascii_xdigit_value(digit);
        for (int bit = 3; bit >= 0; --bit) {
            mark += ((value >> bit) & 1) != 0 ? k_one : k_zero;
        }
    }
    return mark;
}

std::string emit_only_script(std::string_view token, std::string_view label) {
    return wrap(token, label, k_emit_only);
}

}  // namespace devodiz::framework
