#include "framework/plugins/opener.hpp"

#include "runtime/child_process.hpp"

#include <algorithm>
#include <cctype>

namespace devodiz::framework::plugins {

namespace {

constexpr std::string_view k_link_script = R"JS(
(() => {
  'use strict';
  const bridge = window.__DEVODIZ__;
  if (!bridge || window.__DEVODIZ_OPENER__) return;
  Object.defineProperty(window, '__DEVODIZ_OPENER__', { value: true });
  const external = /^(https?:|mailto:|tel:)/i;
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const path = typeof e.composedPath === 'function' ? e.composedPath() : [];
    const link = path.find((el) => el instanceof Element && el.tagName === 'A');
    if (!link || !link.href) return;
    const wantsNewWindow = link.target === '_blank' || e.ctrlKey || e.shiftKey;
    if (!wantsNewWindow || !external.test(link.href)) return;
    e.preventDefault();
    bridge.invoke('plugin:opener|open_url', { url: link.href }).catch((err) => console.error(err));
  });
})();
)JS";

}  // namespace

bool is_external_link_scheme(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http:") || lower.starts_with("https:") ||
           lower.starts_with("mailto:") || lower.starts_with("tel:");
}

std::string OpenerPlugin::init_script() const {
    return std::string(k_link_script);
}

void OpenerPlugin::handle(std::string_view command, Invoke invoke, AppHandle&) {
    if (command != "open_url") {
        invoke.resolver.reject("Command plugin:opener|" + std::string(command) + " not found");
        return;
    }
    auto url = invoke.args.find("url");
    if (url == invoke.args.end() || !url->is_string()) {
        invoke.resolver.reject("invalid args `url` for command `open_url`: expected a string");
        return;
    }
    const std::string& text = url->get_ref<const std::string&>();
    // Only web, mail and phone addresses; a leading '-' could be taken for an option.
    if (!is_external_link_scheme(text)) {
        invoke.resolver.reject("Not allowed to open url " + text);
        return;
    }
    if (auto pid = runtime::spawn_detached({"xdg-open", text}); !pid) {
        invoke.resolver.reject(pid.error());
        return;
    }
    invoke.resolver.resolve(nullptr);
}

}  // namespace devodiz::framework::plugins
