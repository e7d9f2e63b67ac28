#pragma once

#include "framework/permissions/permission_set.hpp"

#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework::permissions {

/// Where a call or an event comes from, as the native side knows it (never as the page says).
struct Caller {
    std::string_view webview_label;
    std::string_view window_label;  // a child web view carries its window's label
    std::string_view page_url;      // the page the web view showed when the message arrived
};

/// The scope entries a granted command runs with: those of its matching grants and of its
/// plugin's global scope.
struct CommandScope {
    Scope entries;
    bool takes_admissions = false;  // file commands also reach paths admitted at run time
};

/// What happens to an event a page emits.
enum class EventRoute {
    Everywhere,  // application pages and native listeners
    NativeOnly,  // native listeners only
    Refused,
};

/// Decides every plugin call, host-command call, page event, file path and URL against the
/// compiled-in permission sets. Thread-safe: admissions may be added from the main thread while
/// workers check paths.
class PermissionAuthority {
  public:
    explicit PermissionAuthority(PermissionConfig config);

    /// True for a page served from the application's own scheme.
    static bool is_own_page(std::string_view url);
    /// The test build's fence: URLs and web views reach loopback addresses only.
    bool loopback_only() const { return config_.loopback_only; }

    /// The scope of a granted plugin command; refused with "Command {full name} not allowed by
    /// ACL".
    std::expected<std::shared_ptr<const CommandScope>, std::string> authorize(
        const Caller& caller, std::string_view command) const;

    /// Host commands: only the windows' own web views named in `host_windows`, on own pages
    /// (and, where the configuration names a prefix, such commands from any own page).
    bool allows_host_command(const Caller& caller, std::string_view command) const;

    /// How a page's emitted event travels; Refused when the caller may not emit it.
    EventRoute route_page_event(const Caller& caller, std::string_view name) const;

    /// The canonical form of `path` when the scope allows it; else "forbidden path: {path}".
    /// For commands that only read through the path (listing, reading).
    std::expected<std::string, std::string> check_path(const CommandScope& scope,
                                                       std::string_view path) const;
    /// For commands that act on the entry itself (remove, rename, stat, mkdir, write): the path
    /// as given with only its parent resolved, so that a symbolic link stays the link and never
    /// becomes its target. Allowed when the scope allows the entry's own place and, where the
    /// entry resolves, the place it leads to; else "forbidden path: {path}".
    std::expected<std::string, std::string> check_entry(const CommandScope& scope,
                                                        std::string_view path) const;
    /// Ok when an allow entry and no deny entry matches; else "url not allowed on the
    /// configured scope: {url}".
    std::expected<void, std::string> check_url(const CommandScope& scope,
                                               std::string_view url) const;

    /// The local-file scheme: true when the canonical path is in its scope or was admitted.
    bool asset_allows(std::string_view canonical) const;

    /// Adds a path the user picked or dropped to the file commands' and the local-file scheme's
    /// scopes; `recursive` admits everything below a folder too. A path that does not resolve
    /// is ignored.
    void admit(std::string_view path, bool recursive);

  private:
    struct Admitted {
        std::string path;
        bool recursive;
    };
    bool applies(const PermissionSet& set, const Caller& caller) const;
    bool admitted(std::string_view canonical) const;
    bool allows(const CommandScope& scope, std::string_view canonical) const;

    PermissionConfig config_;
    mutable std::mutex mutex_;
    std::vector<Admitted> admitted_;  // guarded by mutex_
};

/// The refusal text of a command call.
std::string not_allowed_text(std::string_view command);

}  // namespace devodiz::framework::permissions
