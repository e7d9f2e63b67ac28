#pragma once

#include "framework/plugin.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devodiz::framework::plugins {

class HttpTransfer;

/// HTTP requests for the page ("plugin:http|…"), over libcurl with certificate checks on. Every
/// URL must match the call's scope ("url not allowed on the configured scope: {url}").
/// - fetch {clientConfig: {method, url, headers: [[name, value]] | {name: value},
///   data?: Base64 text, body?: text, connectTimeout?: ms, maxRedirections?}} → rid (number);
///   the request starts at once
/// - fetch_send {rid} → {status, statusText, url, headers: [[name, value]], rid}
/// - fetch_read_body {rid} → {data: Base64 text, done: bool}: the next piece of the body as it
///   arrives; after `done` the rid is gone
/// - fetch_cancel {rid}, fetch_cancel_body {rid} → null; pending reads reject with
///   "the request was cancelled"
/// A transfer is freed once its body has been read to the end, at once when its answer can have
/// no body (HEAD, 1xx, 204, 205, 304), when it is cancelled, and when its page navigates or
/// reloads.
class HttpPlugin final : public Plugin {
  public:
    HttpPlugin();
    ~HttpPlugin() override;
    std::string_view name() const override { return "http"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
    /// The page of the web view `webview_label` is left (a navigation or a reload): its
    /// transfers are cancelled and freed. Main thread.
    void on_page_left(std::string_view webview_label);
    /// Transfers not yet freed (for the tests' count).
    std::size_t transfer_count();

  private:
    // The commands; `command` is the one called (fetch_cancel_body is fetch_cancel's other name).
    void fetch(std::string_view command, Invoke invoke, AppHandle& app);
    void fetch_send(std::string_view command, Invoke invoke, AppHandle& app);
    void fetch_read_body(std::string_view command, Invoke invoke, AppHandle& app);
    void fetch_cancel(std::string_view command, Invoke invoke, AppHandle& app);

    std::shared_ptr<HttpTransfer> find(const nlohmann::json& args, std::string_view command,
                                       const Resolver& resolver);

    void drop(std::uint64_t rid);

    struct Owned {
        std::shared_ptr<HttpTransfer> transfer;
        std::string webview_label;  // the page's web view, whose navigation cancels it
    };
    std::mutex mutex_;
    std::uint64_t next_rid_ = 1;             // guarded by mutex_
    std::map<std::uint64_t, Owned> active_;  // guarded by mutex_
};

}  // namespace devodiz::framework::plugins
