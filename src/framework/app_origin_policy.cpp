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

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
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
