#pragma once

#include "framework/plugin.hpp"

#include <memory>
#include <optional>
#include <string>

namespace devodiz::framework::plugins {

/// Settings that replace the manifest's for one run; only a test build ever sets them.
struct UpdaterOverrides {
    std::optional<std::string> endpoint;  // instead of the manifest's endpoints; "": none
    std::optional<std::string> pubkey;    // instead of the manifest's public key
    std::string ca_file;                  // trusted authorities instead of the system's
};

/// The self-updater ("plugin:updater|…"), with the manifest's `plugins.updater` settings
/// (`endpoints`, `pubkey`). Every transfer is https with certificate checks on, and no byte is
/// written before the download's minisign signature has been checked against the public key.
/// - check {} → null when the endpoint offers no newer version, else
///   {rid, version, currentVersion, date, body}; rejects when no endpoint answers usably
/// - download_and_install {rid, onEvent: Channel}: downloads the offered version, sending
///   {event: "Started", data: {contentLength: number | null}}, then
///   {event: "Progress", data: {chunkLength}} per piece, then {event: "Finished"}; verifies it
///   and puts it in place of the running program's file → null. On any failure nothing is
///   replaced and the same rid may be tried again.
/// - download, install: granted but not offered; they reject.
class UpdaterPlugin final : public Plugin {
  public:
    explicit UpdaterPlugin(UpdaterOverrides overrides = {});
    ~UpdaterPlugin() override;
    std::string_view name() const override { return "updater"; }
    void setup(AppHandle& app) override;
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;

    struct State;

  private:
    void check(Invoke invoke, AppHandle& app);
    void download_and_install(Invoke invoke, AppHandle& app);

    UpdaterOverrides overrides_;
    std::shared_ptr<State> state_;
};

}  // namespace devodiz::framework::plugins
