#pragma once

#include "framework/plugin.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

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
class HttpPlugin final : public Plugin {
  public:
    HttpPlugin();
    ~HttpPlugin() override;
    std::string_view name() const override { return "http"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;

  private:
    std::shared_ptr<HttpTransfer> find(const nlohmann::json& args, std::string_view command,
                                       const Resolver& resolver);

    std::mutex mutex_;
    std::uint64_t next_rid_ = 1;                                     // guarded by mutex_
    std::map<std::uint64_t, std::shared_ptr<HttpTransfer>> active_;  // guarded by mutex_
};

}  // namespace devodiz::framework::plugins
