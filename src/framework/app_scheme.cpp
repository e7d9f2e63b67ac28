#include "framework/app_scheme.hpp"

#include "framework/app_core.hpp"
#include "framework/asset_store.hpp"
#include "framework/bridge_script.hpp"
#include "framework/gobject_ptr.hpp"
#include "runtime/main_thread.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

namespace devodiz::framework {
namespace {

void finish(WebKitURISchemeRequest* request, std::expected<ServedAsset, std::string> served) {
    std::vector<std::uint8_t>* owned = nullptr;
    std::string mime = "text/plain";
    int status = 200;
    if (served) {
        owned = new std::vector<std::uint8_t>(std::move(served->bytes));
        mime = std::move(served->mime_type);
    } else {
        const std::string& text = served.error();
        owned = new std::vector<std::uint8_t>(text.begin(), text.end());
        status = 500;
    }
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(),
        [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, owned);
    const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);

    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Module scripts and workers load with CORS; the pages are this origin's only.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                                std::string(k_app_origin).c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& core = *static_cast<AppCore*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::string request_path = path ? path : "/";
    auto keep = GObjectPtr<WebKitURISchemeRequest>::ref(request);
    AssetStore store = core.context.assets;
    auto queued = core.runtime->post_blocking(
        runtime::Lane::pages, [keep, store, request_path = std::move(request_path)]() mutable {
            auto served = serve_asset(store, request_path);
            runtime::post_to_main([keep = std::move(keep), served = std::move(served)]() mutable {
                finish(keep.get(), std::move(served));
            });
        });
    if (!queued) {
        finish(request, std::unexpected(queued.error()));
    }
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, AppCore& core) {
    const std::string scheme(k_app_scheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &on_request, &core, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace devodiz::framework
