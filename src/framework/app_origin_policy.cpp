#include "framework/app_origin_policy.hpp"

#include "framework/permissions/permission_authority.hpp"

#include <libsoup/soup.h>

#include <cstdio>
#include <string_view>

namespace devodiz::framework {
namespace {

bool is_attachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers =
        response ? webkit_uri_response_get_http_headers(response) : nullptr;
    const char* disposition =
        headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

// An object URL the page made itself ("blob:" followed by its own origin) is its own.
bool is_own(std::string_view uri) {
    if (uri.starts_with("blob:")) {
        uri.remove_prefix(5);
    }
    return permissions::PermissionAuthority::is_own_page(uri);
}

// The same document: the address without its fragment.
std::string_view without_fragment(std::string_view uri) {
    return uri.substr(0, uri.find('#'));
}

// A navigation to one of the application's pages is the shell's to start (the first load, a
// reload after a crash) or the page's own reload. A frame inside the page can also start one
// (top.location = ...) and so swap the desktop for another of its pages, losing its state; the
// engine does not say which frame started a navigation, but a frame of the page is never
// allowed an application address (see frameUrl), so any other navigation to one is refused
// here, before anything is requested.
gboolean decide_navigation(WebKitWebView* view, WebKitPolicyDecision* decision,
                           const std::string& label) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // An object URL the page made (a checked PDF for its viewer) is data, not a page.
    if (!uri || std::string_view(uri).starts_with("blob:") || !is_own(uri)) {
        return FALSE;  // an outside page: its response is judged below
    }
    const auto* started =
        static_cast<const char*>(g_object_get_data(G_OBJECT(view), k_shell_load_key));
    if (started && std::string_view(started) == uri) {
        g_object_set_data(G_OBJECT(view), k_shell_load_key, nullptr);
        return FALSE;
    }
    const char* current = webkit_web_view_get_uri(view);
    if (current && without_fragment(current) == without_fragment(uri)) {
        return FALSE;  // the page itself again (a reload, a fragment)
    }
    std::fprintf(
        stderr,
        "[navigation] refused %s in %s: only the shell opens another of the application's pages\n",
        uri, label.c_str());
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return decide_navigation(view, decision, *static_cast<const std::string*>(data));
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) {
        return FALSE;
    }
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response_decision);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri && is_own(uri)) {
        return FALSE;
    }
    if (is_attachment(webkit_response_policy_decision_get_response(response_decision)) ||
        !webkit_response_policy_decision_is_mime_type_supported(response_decision)) {
        return FALSE;  // a download, not a page
    }
    std::fprintf(stderr, "[navigation] refused %s in %s: not the application's own page\n",
                 uri ? uri : "(no address)", static_cast<const std::string*>(data)->c_str());
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

void keep_to_app_origin(WebKitWebView* view, std::string label) {
    g_signal_connect_data(
        view, "decide-policy", G_CALLBACK(on_decide_policy), new std::string(std::move(label)),
        +[](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, GConnectFlags{});
}

}  // namespace devodiz::framework
