#include "framework/plugins/updater_plugin.hpp"

#include "framework/app.hpp"
#include "framework/channel.hpp"
#include "framework/plugins/plugin_commands.hpp"
#include "framework/updater/https_download.hpp"
#include "framework/updater/minisign_verify.hpp"
#include "framework/updater/replace_executable.hpp"
#include "framework/updater/semver.hpp"
#include "framework/updater/signed_version.hpp"
#include "framework/updater/update_info.hpp"
#include "net/http_client.hpp"
#include "runtime/runtime.hpp"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace devodiz::framework::plugins {

using nlohmann::json;

namespace {

constexpr std::uint64_t k_max_answer_bytes = 1024 * 1024;           // the endpoint's JSON
constexpr std::uint64_t k_max_artifact_bytes = 1024 * 1024 * 1024;  // one program file

struct PendingUpdate {
    updater::UpdateInfo info;
    bool installing = false;
};

}  // namespace

struct UpdaterPlugin::State {
    // Set once in setup, read-only afterwards.
    std::vector<std::string> endpoints;
    std::string pubkey;  // the manifest's Base64 text
    std::string ca_file;
    std::string current_version;
    std::string platform;

    std::mutex mutex;
    std::uint64_t next_rid = 1;                      // guarded by mutex
    std::map<std::uint64_t, PendingUpdate> pending;  // guarded by mutex
};

namespace {

// Asks each endpoint in turn; the first usable answer decides.
std::expected<std::optional<updater::UpdateInfo>, std::string> ask_endpoints(
    const UpdaterPlugin::State& state) {
    if (state.pubkey.empty()) {
        return std::unexpected("the updater has no public key, so no update could be verified");
    }
    if (auto key = updater::decode_manifest_pubkey(state.pubkey); !key) {
        return std::unexpected(key.error());
    }
    if (state.endpoints.empty()) {
        return std::unexpected("the updater has no endpoint");
    }
    auto current = updater::parse_semver(state.current_version);
    if (!current) {
        return std::unexpected("the installed version " + current.error());
    }
    std::string last_error;
    for (const auto& endpoint : state.endpoints) {
        auto answer = updater::download_https(endpoint, {.ca_file = state.ca_file,
                                                         .max_bytes = k_max_answer_bytes,
                                                         .on_start = {},
                                                         .on_chunk = {}});
        if (!answer) {
            last_error = answer.error();
            continue;
        }
        auto info = updater::parse_update_info(*answer, state.platform);
        if (!info) {
            last_error = info.error();
            continue;
        }
        auto offered = updater::parse_semver(info->version);
        if (!offered) {
            last_error = "the offered version " + offered.error();
            continue;
        }
        if (updater::compare_semver(*offered, *current) <= 0) {
            return std::nullopt;  // only a newer version is an update
        }
        return std::optional<updater::UpdateInfo>(std::move(*info));
    }
    return std::unexpected(last_error);
}

// Download, signature check, replacement; runs on a worker.
std::expected<void, std::string> install(const UpdaterPlugin::State& state,
                                         const updater::UpdateInfo& info, const Channel& progress) {
    auto target = updater::running_executable_path();
    if (!target) {
        return std::unexpected(target.error());
    }
    auto key_file = updater::decode_manifest_pubkey(state.pubkey);
    if (!key_file) {
        return std::unexpected(key_file.error());
    }
    updater::DownloadOptions options{
        .ca_file = state.ca_file,
        .max_bytes = k_max_artifact_bytes,
        .on_start =
            [&progress](std::optional<std::uint64_t> length) {
                progress.send({{"event", "Started"},
                               {"data", {{"contentLength", length ? json(*length) : json()}}}});
            },
        .on_chunk =
            [&progress](std::size_t n) {
                progress.send({{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
            },
    };
    auto bytes = updater::download_https(info.url, options);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    progress.send({{"event", "Finished"}});
    // Nothing is written before the bytes are known to come from the key's holder.
    auto comment = updater::verify_minisign(*key_file, info.signature_file, *bytes);
    if (!comment) {
        return std::unexpected("the update's signature is not valid (" + comment.error() +
                               "); nothing was installed");
    }
    if (auto same = updater::check_signed_version(*comment, info.version, state.platform); !same) {
        return std::unexpected(same.error());
    }
    return updater::replace_executable(*target, *bytes);
}

}  // namespace

UpdaterPlugin::UpdaterPlugin(UpdaterOverrides overrides)
    : overrides_(std::move(overrides)), state_(std::make_shared<State>()) {
    net::HttpClient::init_library();
}

UpdaterPlugin::~UpdaterPlugin() = default;

void UpdaterPlugin::setup(AppHandle& app) {
    const auto& ctx = app.context();
    const json settings = ctx.config.plugins.value("updater", json::object());
    if (auto list = settings.find("endpoints"); list != settings.end() && list->is_array()) {
        for (const auto& url : *list) {
            if (url.is_string()) {
                state_->endpoints.push_back(url.get<std::string>());
            }
        }
    }
    state_->pubkey = settings.value("pubkey", "");
    if (overrides_.endpoint) {
        state_->endpoints.clear();
        if (!overrides_.endpoint->empty()) {
            state_->endpoints.push_back(*overrides_.endpoint);
        }
    }
    if (overrides_.pubkey) {
        state_->pubkey = *overrides_.pubkey;
    }
    state_->ca_file = overrides_.ca_file;
    state_->current_version = ctx.package.version;
    state_->platform = updater::current_platform();
}

void UpdaterPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    using Run = void (*)(UpdaterPlugin&, std::string_view, Invoke, AppHandle&);
    static constexpr auto refuse = [](UpdaterPlugin&, std::string_view command, Invoke invoke,
                                      AppHandle&) {
        invoke.resolver.reject("the updater command `" + std::string(command) +
                               "` is not offered; use `download_and_install`");
    };
    static constexpr PluginCommand<Run> k_commands[] = {
        {"check", [](UpdaterPlugin& self, std::string_view, Invoke invoke,
                     AppHandle& app) { self.check(std::move(invoke), app); }},
        {"download_and_install",
         [](UpdaterPlugin& self, std::string_view, Invoke invoke, AppHandle& app) {
             self.download_and_install(std::move(invoke), app);
         }},
        {"download", refuse},
        {"install", refuse},
    };
    static_assert(plugin_names_unique(k_commands));
    const auto* row = find_plugin_command(k_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    row->run(*this, command, std::move(invoke), app);
}

void UpdaterPlugin::check(Invoke invoke, AppHandle& app) {
    auto work = [state = state_, resolver = invoke.resolver] {
        auto found = ask_endpoints(*state);
        if (!found) {
            resolver.reject(found.error());
            return;
        }
        if (!*found) {
            resolver.resolve(nullptr);
            return;
        }
        const updater::UpdateInfo& info = **found;
        json answer = {{"version", info.version},
                       {"currentVersion", state->current_version},
                       {"date", info.pub_date.empty() ? json() : json(info.pub_date)},
                       {"body", info.notes.empty() ? json() : json(info.notes)}};
        {
            std::lock_guard lock(state->mutex);
            const std::uint64_t rid = state->next_rid++;
            answer["rid"] = rid;
            state->pending[rid] = PendingUpdate{info, false};
        }
        resolver.resolve(answer);
    };
    if (auto queued = app.runtime().post_blocking(runtime::Lane::updater, std::move(work));
        !queued) {
        invoke.resolver.reject(queued.error());
    }
}

void UpdaterPlugin::download_and_install(Invoke invoke, AppHandle& app) {
    auto rid_arg = invoke.args.find("rid");
    if (rid_arg == invoke.args.end() || !rid_arg->is_number_unsigned()) {
        invoke.resolver.reject(
            "invalid args `rid` for command `download_and_install`: expected an update id");
        return;
    }
    auto channel = Channel::from_arg(invoke.args.value("onEvent", json()), app.delivery(),
                                     invoke.webview_label);
    if (!channel) {
        invoke.resolver.reject("invalid args `onEvent` for command `download_and_install`: " +
                               channel.error());
        return;
    }
    const auto rid = rid_arg->get<std::uint64_t>();
    updater::UpdateInfo info;
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->pending.find(rid);
        if (it == state_->pending.end()) {
            invoke.resolver.reject("the update " + std::to_string(rid) + " does not exist");
            return;
        }
        if (it->second.installing) {
            invoke.resolver.reject("this update is already being installed");
            return;
        }
        it->second.installing = true;
        info = it->second.info;
    }
    auto work = [state = state_, rid, info = std::move(info), progress = *channel,
                 resolver = invoke.resolver] {
        auto done = install(*state, info, progress);
        {
            std::lock_guard lock(state->mutex);
            if (auto it = state->pending.find(rid); it != state->pending.end()) {
                it->second.installing = false;
            }
        }
        if (!done) {
            resolver.reject(done.error());
            return;
        }
        resolver.resolve(nullptr);
    };
    if (auto queued = app.runtime().post_blocking(runtime::Lane::updater, std::move(work));
        !queued) {
        std::lock_guard lock(state_->mutex);
        if (auto it = state_->pending.find(rid); it != state_->pending.end()) {
            it->second.installing = false;
        }
        invoke.resolver.reject(queued.error());
    }
}

}  // namespace devodiz::framework::plugins
