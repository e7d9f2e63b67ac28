#include "testing/dispatch_probe.hpp"

#include "runtime/main_thread.hpp"

namespace devodiz::testing {

nlohmann::json DispatchProbe::answer(const lib::CommandSpec& table_entry,
                                     const lib::CommandCall& call, const lib::InterceptMark& mark) {
    runs.fetch_add(1);
    if (!mark.tag.empty()) {
        std::lock_guard lock(tagged_mutex_);
        ++tagged_[mark.tag];
    }
    return {{"command", std::string(table_entry.name)},
            {"mode", table_entry.mode == lib::CommandMode::Sync ? "S" : "A"},
            {"mainThread", runtime::is_main_thread()},
            {"args", call.args.describe()}};
}

lib::InterceptMark DispatchProbe::mark(const nlohmann::json& raw_args) const {
    lib::InterceptMark mark;
    if (!raw_args.is_object()) {
        return mark;
    }
    if (auto it = raw_args.find("__probeDelayMs");
        it != raw_args.end() && it->is_number_unsigned()) {
        mark.delay = std::chrono::milliseconds(it->get<std::uint64_t>());
    }
    if (auto it = raw_args.find("__probeTag"); it != raw_args.end() && it->is_string()) {
        mark.tag = it->get<std::string>();
    }
    return mark;
}

nlohmann::json DispatchProbe::tagged_runs() const {
    std::lock_guard lock(tagged_mutex_);
    return nlohmann::json(tagged_);
}

}  // namespace devodiz::testing
