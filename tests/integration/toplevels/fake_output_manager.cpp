#include "fake_output_manager.hpp"

#include "wlr-output-management-unstable-v1-server-protocol.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace devodiz::test {
namespace {

// Heads and modes carry their position in the output table as user data: they have no
// requests of their own, and a client may drop its manager object before them.
void* index_data(std::size_t output, std::size_t mode = 0) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(output * 1000 + mode + 1));
}
std::size_t output_of(wl_resource* resource) {
    return (reinterpret_cast<std::uintptr_t>(wl_resource_get_user_data(resource)) - 1) / 1000;
}
std::size_t mode_of(wl_resource* resource) {
    return (reinterpret_cast<std::uintptr_t>(wl_resource_get_user_data(resource)) - 1) % 1000;
}

}  // namespace

struct FakeOutputManager::Binding {
    FakeOutputManager* owner;
    wl_resource* manager = nullptr;
    std::vector<wl_resource*> heads;               // index = output
    std::vector<std::vector<wl_resource*>> modes;  // [output][mode]
};

/// What one configuration says of one head.
struct FakeOutputManager::Settings {
    std::size_t output = 0;
    bool enabled = false;
    std::optional<std::size_t> mode;
    std::optional<FakeOutput::Mode> custom_mode;
    std::optional<std::pair<int, int>> position;
    std::optional<int> transform;
    std::optional<double> scale;
};

struct FakeOutputManager::Configuration {
    FakeOutputManager* owner;
    std::uint32_t serial = 0;
    std::vector<std::shared_ptr<Settings>> heads;
    bool used = false;  // applied or tested once already
};

struct OutputRequests {
    using Manager = FakeOutputManager;

    static std::shared_ptr<Manager::Settings>& settings(wl_resource* resource) {
        return *static_cast<std::shared_ptr<Manager::Settings>*>(
            wl_resource_get_user_data(resource));
    }
    static Manager::Configuration& configuration(wl_resource* resource) {
        return *static_cast<Manager::Configuration*>(wl_resource_get_user_data(resource));
    }

    // zwlr_output_configuration_head_v1
    static void set_mode(wl_client*, wl_resource* r, wl_resource* mode) {
        settings(r)->mode = mode_of(mode);
    }
    static void set_custom_mode(wl_client*, wl_resource* r, int32_t width, int32_t height,
                                int32_t refresh) {
        settings(r)->custom_mode = FakeOutput::Mode{width, height, refresh};
    }
    static void set_position(wl_client*, wl_resource* r, int32_t x, int32_t y) {
        settings(r)->position = std::pair{x, y};
    }
    static void set_transform(wl_client*, wl_resource* r, int32_t transform) {
        settings(r)->transform = transform;
    }
    static void set_scale(wl_client*, wl_resource* r, wl_fixed_t scale) {
        settings(r)->scale = wl_fixed_to_double(scale);
    }

    // zwlr_output_configuration_v1
    static void add(wl_resource* r, wl_resource* head, bool enabled) {
        auto entry = std::make_shared<Manager::Settings>();
        entry->output = output_of(head);
        entry->enabled = enabled;
        configuration(r).heads.push_back(entry);
    }
    static void enable_head(wl_client* client, wl_resource* r, uint32_t id, wl_resource* head) {
        add(r, head, true);
        wl_resource* settings_resource = wl_resource_create(
            client, &zwlr_output_configuration_head_v1_interface, wl_resource_get_version(r), id);
        wl_resource_set_implementation(settings_resource, &k_settings,
                                       new std::shared_ptr(configuration(r).heads.back()),
                                       [](wl_resource* resource) { delete &settings(resource); });
    }
    static void disable_head(wl_client*, wl_resource* r, wl_resource* head) { add(r, head, false); }
    // The result event is sent by `finish`; the object stays until the client destroys it.
    static void apply(wl_client*, wl_resource* r) { configuration(r).owner->finish(r, true); }
    static void test(wl_client*, wl_resource* r) { configuration(r).owner->finish(r, false); }
    static void destroy(wl_client*, wl_resource* r) { wl_resource_destroy(r); }

    // zwlr_output_manager_v1
    static void create_configuration(wl_client* client, wl_resource* r, uint32_t id,
                                     uint32_t serial) {
        auto& binding = *static_cast<Manager::Binding*>(wl_resource_get_user_data(r));
        wl_resource* resource = wl_resource_create(client, &zwlr_output_configuration_v1_interface,
                                                   wl_resource_get_version(r), id);
        wl_resource_set_implementation(resource, &k_configuration,
                                       new Manager::Configuration{binding.owner, serial, {}},
                                       [](wl_resource* res) { delete &configuration(res); });
    }
    static void stop(wl_client*, wl_resource* r) { zwlr_output_manager_v1_send_finished(r); }

    static const struct zwlr_output_configuration_head_v1_interface k_settings;
    static const struct zwlr_output_configuration_v1_interface k_configuration;
    static const struct zwlr_output_manager_v1_interface k_manager;
};

const struct zwlr_output_configuration_head_v1_interface OutputRequests::k_settings = {
    .set_mode = OutputRequests::set_mode,
    .set_custom_mode = OutputRequests::set_custom_mode,
    .set_position = OutputRequests::set_position,
    .set_transform = OutputRequests::set_transform,
    .set_scale = OutputRequests::set_scale,
};

const struct zwlr_output_configuration_v1_interface OutputRequests::k_configuration = {
    .enable_head = OutputRequests::enable_head,
    .disable_head = OutputRequests::disable_head,
    .apply = OutputRequests::apply,
    .test = OutputRequests::test,
    .destroy = OutputRequests::destroy,
};

const struct zwlr_output_manager_v1_interface OutputRequests::k_manager = {
    .create_configuration = OutputRequests::create_configuration,
    .stop = OutputRequests::stop,
};

FakeOutputManager::FakeOutputManager(wl_display* display, std::vector<FakeOutput> outputs,
                                     AppliedSink applied)
    : outputs_(std::move(outputs)), applied_(std::move(applied)) {
    global_ = wl_global_create(display, &zwlr_output_manager_v1_interface, 1, this, bind);
}

FakeOutputManager::~FakeOutputManager() {
    // The display destroys the clients, and with them every resource, before the global.
    wl_global_destroy(global_);
}

void FakeOutputManager::bind(wl_client* client, void* data, std::uint32_t version,
                             std::uint32_t id) {
    auto& self = *static_cast<FakeOutputManager*>(data);
    Binding& binding = self.bindings_.emplace_back(Binding{&self});
    binding.manager = wl_resource_create(client, &zwlr_output_manager_v1_interface,
                                         static_cast<int>(version), id);
    auto forget = [](wl_resource* resource) {
        auto* gone = static_cast<Binding*>(wl_resource_get_user_data(resource));
        gone->owner->bindings_.remove_if([gone](const Binding& b) { return &b == gone; });
    };
    wl_resource_set_implementation(binding.manager, &OutputRequests::k_manager, &binding, forget);
    for (std::size_t i = 0; i < self.outputs_.size(); ++i) {
        const FakeOutput& output = self.outputs_[i];
        wl_resource* head = wl_resource_create(client, &zwlr_output_head_v1_interface,
                                               static_cast<int>(version), 0);
        wl_resource_set_implementation(head, nullptr, index_data(i), nullptr);
        binding.heads.push_back(head);
        zwlr_output_manager_v1_send_head(binding.manager, head);
        zwlr_output_head_v1_send_name(head, output.name.c_str());
        zwlr_output_head_v1_send_description(head, output.description.c_str());
        auto& modes = binding.modes.emplace_back();
        for (std::size_t m = 0; m < output.modes.size(); ++m) {
            wl_resource* mode = wl_resource_create(client, &zwlr_output_mode_v1_interface,
                                                   static_cast<int>(version), 0);
            wl_resource_set_implementation(mode, nullptr, index_data(i, m), nullptr);
            modes.push_back(mode);
            zwlr_output_head_v1_send_mode(head, mode);
            zwlr_output_mode_v1_send_size(mode, output.modes[m].width, output.modes[m].height);
            zwlr_output_mode_v1_send_refresh(mode, output.modes[m].refresh);
            if (output.modes[m].preferred) {
                zwlr_output_mode_v1_send_preferred(mode);
            }
        }
        self.describe(binding, i);
    }
    zwlr_output_manager_v1_send_done(binding.manager, self.serial_);
}

void FakeOutputManager::describe(Binding& binding, std::size_t i) {
    const FakeOutput& output = outputs_[i];
    wl_resource* head = binding.heads[i];
    zwlr_output_head_v1_send_enabled(head, output.enabled ? 1 : 0);
    if (output.enabled) {
        zwlr_output_head_v1_send_current_mode(head, binding.modes[i][output.current_mode]);
        zwlr_output_head_v1_send_position(head, output.x, output.y);
        zwlr_output_head_v1_send_transform(head, output.transform);
        zwlr_output_head_v1_send_scale(head, wl_fixed_from_double(output.scale));
    }
}

void FakeOutputManager::finish(wl_resource* resource, bool apply) {
    Configuration& configuration = OutputRequests::configuration(resource);
    const bool first_use = !configuration.used;
    configuration.used = true;
    auto report = [&](const char* result) {
        if (apply) {
            applied_(result, outputs_);
        }
    };
    if (configuration.serial != serial_) {
        zwlr_output_configuration_v1_send_cancelled(resource);
        report("cancelled");
        return;
    }
    // Resolved against the current table; a refused configuration changes nothing.
    std::vector<FakeOutput> next = outputs_;
    bool valid = first_use;
    std::set<std::size_t> seen;
    for (const auto& entry : configuration.heads) {
        if (entry->output >= next.size() || !seen.insert(entry->output).second) {
            valid = false;
            break;
        }
        FakeOutput& output = next[entry->output];
        output.enabled = entry->enabled;
        if (!entry->enabled) {
            continue;
        }
        if (entry->mode) {
            output.current_mode = *entry->mode;
        } else if (entry->custom_mode) {
            const FakeOutput::Mode& want = *entry->custom_mode;
            bool found = false;
            for (std::size_t m = 0; m < output.modes.size() && !found; ++m) {
                const FakeOutput::Mode& have = output.modes[m];
                if (have.width == want.width && have.height == want.height &&
                    (want.refresh == 0 || have.refresh == want.refresh)) {
                    output.current_mode = m;
                    found = true;
                }
            }
            valid = valid && found;
        }
        if (entry->position) {
            output.x = entry->position->first;
            output.y = entry->position->second;
        }
        if (entry->transform) {
            valid = valid && *entry->transform >= 0 && *entry->transform <= 7;
            output.transform = *entry->transform;
        }
        if (entry->scale) {
            valid = valid && *entry->scale > 0;
            output.scale = *entry->scale;
        }
    }
    if (!valid) {
        zwlr_output_configuration_v1_send_failed(resource);
        report("failed");
        return;
    }
    if (!apply) {
        zwlr_output_configuration_v1_send_succeeded(resource);
        return;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (!(next[i] == outputs_[i])) {
            changed.push_back(i);
        }
    }
    outputs_ = std::move(next);
    ++serial_;
    zwlr_output_configuration_v1_send_succeeded(resource);
    for (Binding& binding : bindings_) {
        for (const std::size_t i : changed) {
            describe(binding, i);
        }
        zwlr_output_manager_v1_send_done(binding.manager, serial_);
    }
    report("succeeded");
}

}  // namespace devodiz::test
