#pragma once

#include <map>
#include <string>
#include <vector>

namespace devodiz::framework::permissions {

/// Allow and deny entries of one scope: path patterns (variables already resolved) for file
/// commands and the local-file scheme, URL patterns for the HTTP client and the opener.
struct Scope {
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

/// One allowed command by its full name ("plugin:fs|read_dir"), with the name of its scope in
/// `PermissionConfig::scopes`, or empty for none.
struct Grant {
    std::string command;
    std::string scope;
};

/// Who a set applies to and what it allows.
struct PermissionSet {
    std::string name;
    std::vector<std::string> windows;      // globs over window labels
    std::vector<std::string> webviews;     // globs over web-view labels
    bool own_pages = true;                 // the application's own pages
    std::vector<std::string> remote_urls;  // URL patterns of the remote pages it applies to
    std::vector<Grant> grants;
    /// When not empty, events its pages emit reach native listeners only, and only these names.
    std::vector<std::string> native_only_events;
};

struct PermissionConfig {
    std::vector<PermissionSet> sets;
    std::map<std::string, Scope, std::less<>> scopes;               // by name
    std::map<std::string, std::string, std::less<>> global_scopes;  // plugin name → scope name
    std::vector<std::string> file_plugins;  // plugins whose scopes take run-time admissions
    Scope asset_scope;                      // the local-file scheme's scope
    std::vector<std::string> host_windows;  // labels whose own pages may call host commands
    std::string any_own_page_prefix;        // host commands any own page may call (tests)
    bool loopback_only = false;  // the test build: no URL outside loopback, whatever the scopes
};

}  // namespace devodiz::framework::permissions
