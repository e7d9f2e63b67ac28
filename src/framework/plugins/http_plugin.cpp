#include "framework/plugins/http_plugin.hpp"

#include "framework/app.hpp"
#include "framework/plugins/http_transfer.hpp"
#include "framework/plugins/plugin_args.hpp"
#include "framework/plugins/plugin_commands.hpp"
#include "net/http_client.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::framework::plugins {
namespace {

using nlohmann::json;

std::expected<HttpRequest, std::string> request_from(const json& args) {
    auto config = args.find("clientConfig");
    if (config == args.end() || !config->is_object()) {
        return std::unexpected(
            "invalid args `clientConfig` for command `fetch`: command fetch missing required key "
            "clientConfig");
    }
    HttpRequest r;
    auto url = text_arg(*config, "url", "fetch");
    if (!url) {
        return std::unexpected(url.error());
    }
    r.url = std::move(*url);
    r.method = config->value("method", "GET");
    r.method = text::ascii_upper(r.method);
    if (r.method.empty() || r.method.find_first_of(" \r\n\t") != std::string::npos) {
        return std::unexpected("invalid args `method` for command `fetch`: not a method");
    }
    if (auto h = config->find("headers"); h != config->end()) {
        auto add = [&](const json& k, const json& v) -> bool {
            if (!k.is_string() || !v.is_string()) {
                return false;
            }
            const std::string& name = k.get_ref<const std::string&>();
            const std::string& value = v.get_ref<const std::string&>();
            // A line break would start a header of the page's own making.
            if (name.find_first_of("\r\n:") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos) {
                return false;
            }
            r.headers.emplace_back(name, value);
            return true;
        };
        bool ok = true;
        if (h->is_array()) {
            for (const auto& pair : *h) {
                ok = ok && pair.is_array() && pair.size() == 2 && add(pair[0], pair[1]);
            }
        } else if (h->is_object()) {
            for (const auto& [k, v] : h->items()) {
                ok = ok && add(json(k), v);
            }
        } else if (!h->is_null()) {
            ok = false;
        }
        if (!ok) {
            return std::unexpected(
                "invalid args `headers` for command `fetch`: expected pairs of "
                "texts without line breaks");
        }
    }
    if (auto d = config->find("data"); d != config->end() && d->is_string()) {
        auto bytes = base64_decode(d->get_ref<const std::string&>());
        if (!bytes) {
            return std::unexpected("invalid args `data` for command `fetch`: expected Base64 text");
        }
        r.body = std::move(*bytes);
    } else if (auto b = config->find("body"); b != config->end() && b->is_string()) {
        r.body = b->get<std::string>();
    }
    if (auto t = config->find("connectTimeout"); t != config->end() && t->is_number_unsigned()) {
        r.connect_timeout_ms = t->get<long>();
    }
    if (auto m = config->find("maxRedirections"); m != config->end() && m->is_number_unsigned()) {
        r.max_redirections = m->get<long>();
    }
    return r;
}

}  // namespace

HttpPlugin::HttpPlugin() {
    net::HttpClient::init_library();
}

HttpPlugin::~HttpPlugin() {
    std::lock_guard lock(mutex_);
    for (auto& [rid, owned] : active_) {
        owned.transfer->cancel();
    }
}

void HttpPlugin::on_page_left(std::string_view webview_label) {
    std::lock_guard lock(mutex_);
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->second.webview_label == webview_label) {
            it->second.transfer->cancel();
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t HttpPlugin::transfer_count() {
    std::lock_guard lock(mutex_);
    return active_.size();
}

void HttpPlugin::drop(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    active_.erase(rid);
}

std::shared_ptr<HttpTransfer> HttpPlugin::find(const json& args, std::string_view command,
                                               const Resolver& resolver) {
    auto rid = args.find("rid");
    if (rid == args.end() || !rid->is_number_unsigned()) {
        resolver.reject("invalid args `rid` for command `" + std::string(command) +
                        "`: expected a request id");
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto it = active_.find(rid->get<std::uint64_t>());
    if (it == active_.end()) {
        resolver.reject("the request " + rid->dump() + " does not exist");
        return nullptr;
    }
    return it->second.transfer;
}

void HttpPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    using Run = void (HttpPlugin::*)(std::string_view, Invoke, AppHandle&);
    static constexpr PluginCommand<Run> k_commands[] = {
        {"fetch", &HttpPlugin::fetch},
        {"fetch_send", &HttpPlugin::fetch_send},
        {"fetch_read_body", &HttpPlugin::fetch_read_body},
        {"fetch_cancel", &HttpPlugin::fetch_cancel},
        {"fetch_cancel_body", &HttpPlugin::fetch_cancel},
    };
    static_assert(plugin_names_unique(k_commands));
    const auto* row = find_plugin_command(k_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    (this->*row->run)(command, std::move(invoke), app);
}

void HttpPlugin::fetch(std::string_view, Invoke invoke, AppHandle& app) {
    auto request = request_from(invoke.args);
    if (!request) {
        invoke.resolver.reject(request.error());
        return;
    }
    const auto& authority = app.context().permissions;
    if (!invoke.scope || !authority) {
        invoke.resolver.reject("url not allowed on the configured scope: " + request->url);
        return;
    }
    if (auto ok = authority->check_url(*invoke.scope, request->url); !ok) {
        invoke.resolver.reject(ok.error());
        return;
    }
    auto transfer = std::make_shared<HttpTransfer>(std::move(*request));
    std::uint64_t rid = 0;
    {
        std::lock_guard lock(mutex_);
        rid = next_rid_++;
        active_[rid] = Owned{transfer, invoke.webview_label};
    }
    auto queued = app.runtime().post_blocking(runtime::Lane::http, [transfer] { transfer->run(); });
    if (!queued) {
        std::lock_guard lock(mutex_);
        active_.erase(rid);
        invoke.resolver.reject(queued.error());
        return;
    }
    invoke.resolver.resolve(rid);
}

void HttpPlugin::fetch_send(std::string_view command, Invoke invoke, AppHandle&) {
    if (auto t = find(invoke.args, command, invoke.resolver)) {
        const auto rid = invoke.args["rid"];
        const bool no_body = t->method_has_no_body();
        // The head answer carries the id the body is read with. An answer that can have no
        // body is never read, so its transfer goes once the head is handed over.
        Resolver page = invoke.resolver;
        t->await_head(Resolver([this, page, rid, no_body, t](bool ok, std::string text) {
            if (!ok) {
                page.reject(std::move(text));
                return;
            }
            json head = json::parse(text, nullptr, false);
            const long status = head.value("status", 0L);
            if (no_body || (status >= 100 && status < 200) || status == 204 || status == 205 ||
                status == 304) {
                // Not here: this runs with the transfer's lock held.
                runtime::post_to_main([this, t, id = rid.get<std::uint64_t>()] {
                    t->cancel();
                    drop(id);
                });
            }
            head["rid"] = rid;
            page.resolve(head);
        }));
    }
}

void HttpPlugin::fetch_read_body(std::string_view command, Invoke invoke, AppHandle&) {
    if (auto t = find(invoke.args, command, invoke.resolver)) {
        const auto rid = invoke.args["rid"].get<std::uint64_t>();
        // Only a read of a finished body answers "done" (or the error); a read that takes the
        // last piece answers with more to come, so the transfer must outlive it for the next.
        const bool last_read = t->finished();
        t->await_body(invoke.resolver);
        if (last_read) {
            drop(rid);
        }
    }
}

void HttpPlugin::fetch_cancel(std::string_view command, Invoke invoke, AppHandle&) {
    if (auto t = find(invoke.args, command, invoke.resolver)) {
        t->cancel();
        drop(invoke.args["rid"].get<std::uint64_t>());
        invoke.resolver.resolve(nullptr);
    }
}

}  // namespace devodiz::framework::plugins
