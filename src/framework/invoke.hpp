#pragma once

#include "framework/permissions/permission_authority.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace devodiz::framework {

class AppHandle;

/// Settles one command call exactly once, from any thread. The answer reaches the page on the
/// main thread. A resolver dropped without an answer rejects the call, so no page promise is
/// ever left pending.
class Resolver {
  public:
    /// `deliver` runs on the main thread with (true, result JSON text) or (false, error text).
    using Deliver = std::function<void(bool ok, std::string text)>;
    explicit Resolver(Deliver deliver);

    void resolve(const nlohmann::json& value) const;
    /// Like resolve, keeping the object keys of `value` in their insertion order.
    void resolve_ordered(const nlohmann::ordered_json& value) const;
    /// Resolves with `json_text`, a JSON value already serialised: a large answer is then never
    /// held as a value and its text at once.
    void resolve_text(std::string json_text) const;
    void reject(std::string message) const;
    bool settled() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

/// One command call from a page.
struct Invoke {
    std::string command;
    nlohmann::json args;        // always an object
    std::string webview_label;  // the native web view the message arrived on
    std::string page_url;       // that web view's URL when the message arrived
    Resolver resolver;
    std::string window_label;  // the window the web view sits in (its own label for a window)
    /// Set by the permission check for a granted plugin command: the scope it runs with.
    std::shared_ptr<const permissions::CommandScope> scope;
};

}  // namespace devodiz::framework
