#include "framework/loopback_only.hpp"

#include "framework/permissions/loopback_url.hpp"

#include <cstdio>

namespace devodiz::framework {
namespace {

// Nothing listens on the discard port of loopback: a request sent there fails at once.
constexpr const char* k_closed_proxy = "http://127.0.0.1:9";

gboolean on_decide_navigation(WebKitWebView*, WebKitPolicyDecision* decision,
                              WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri || permissions::stays_on_loopback(uri)) {
        return FALSE;
    }
    std::fprintf(stderr, "[loopback] the test build refused %s in %s: not a loopback address\n",
                 uri, static_cast<const std::string*>(data)->c_str());
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

void fence_to_loopback(WebKitWebsiteDataManager* manager, std::string_view what) {
    static const char* const k_loopback_hosts[] = {"localhost", "127.0.0.0/8", "::1", nullptr};
    WebKitNetworkProxySettings* settings =
        webkit_network_proxy_settings_new(k_closed_proxy, k_loopback_hosts);
    webkit_website_data_manager_set_network_proxy_settings(
        manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
    std::fprintf(stderr,
                 "[loopback] the test build's %s reach loopback addresses only; any other "
                 "request fails\n",
                 std::string(what).c_str());
}

void refuse_navigation_outside_loopback(WebKitWebView* view, std::string label) {
    g_signal_connect_data(
        view, "decide-policy", G_CALLBACK(on_decide_navigation), new std::string(std::move(label)),
        +[](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, GConnectFlags{});
}

}  // namespace devodiz::framework
