#include "framework/asset_scheme.hpp"

#include "framework/app_core.hpp"
#include "framework/asset_response.hpp"
#include "framework/bridge_script.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/random_token.hpp"
#include "runtime/main_thread.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>

namespace devodiz::framework {
namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 503:
            return "Service Unavailable";
        default:
            return "Internal Server Error";
    }
}

GObjectPtr<GInputStream> body_stream(AssetResponse& r) {
    if (r.file) {
        GObjectPtr<GFile> file = GObjectPtr<GFile>::adopt(g_file_new_for_path(r.file->c_str()));
        GFileInputStream* in = g_file_read(file.get(), nullptr, nullptr);
        if (!in) {
            return {};
        }
        auto stream = GObjectPtr<GInputStream>::adopt(G_INPUT_STREAM(in));
        if (r.offset > 0 && !g_seekable_seek(G_SEEKABLE(in), static_cast<goffset>(r.offset),
                                             G_SEEK_SET, nullptr, nullptr)) {
            return {};
        }
        return stream;
    }
    auto* owned = new std::string(std::move(r.body));
    r.length = owned->size();
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        owned);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    return stream;
}

void finish(WebKitURISchemeRequest* request, AssetResponse r) {
    GObjectPtr<GInputStream> stream = body_stream(r);
    if (!stream) {
        r = AssetResponse{.status = 500, .body = "the file cannot be read"};
        stream = body_stream(r);
    }
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(r.length)));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(r.status),
                                          reason(r.status));
    webkit_uri_scheme_response_set_content_type(response.get(), r.mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : r.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    // The engine keeps only the bare MIME type from the response's content type; the header
    // itself must be given too, or a multipart answer loses its boundary parameter.
    soup_message_headers_append(headers, "Content-Type", r.mime.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(r.length).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& core = *static_cast<AppCore*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::string range;
    if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(request)) {
        if (const char* value = soup_message_headers_get_one(h, "Range")) {
            range = value;
        }
    }
    auto keep = GObjectPtr<WebKitURISchemeRequest>::ref(request);
    std::shared_ptr<permissions::PermissionAuthority> authority = core.context.permissions;
    auto queued = core.runtime->post_blocking(
        runtime::Lane::assets, [keep, authority, path = std::string(path ? path : "/"),
                                range = std::move(range)]() mutable {
            AssetResponse r =
                authority ? asset_response(*authority, path, range, random_token(), k_app_origin)
                          : AssetResponse{.status = 403, .body = "forbidden path"};
            runtime::post_to_main([keep = std::move(keep), r = std::move(r)]() mutable {
                finish(keep.get(), std::move(r));
            });
        });
    if (!queued) {
        finish(request, AssetResponse{.status = 503, .body = queued.error()});
    }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, AppCore& core) {
    webkit_web_context_register_uri_scheme(context, k_asset_scheme, &on_request, &core, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, k_asset_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, k_asset_scheme);
}

}  // namespace devodiz::framework
