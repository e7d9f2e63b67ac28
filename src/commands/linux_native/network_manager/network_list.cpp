#include "commands/linux_native/network_manager/network_list.hpp"

#include <algorithm>

namespace devodiz::commands::linux_native::network_manager {

void NetworkList::add(bool active, std::string ssid, std::uint8_t strength, std::string security) {
    const auto found = position_.find(ssid);
    if (found == position_.end()) {
        position_.emplace(ssid, entries_.size());
        entries_.push_back(Entry{active, std::move(ssid), strength, std::move(security)});
        return;
    }
    Entry& kept = entries_[found->second];
    if (active || (!kept.active && strength > kept.strength)) {
        kept = Entry{active, std::move(ssid), strength, std::move(security)};
    }
}

nlohmann::json NetworkList::sorted_entries() const {
    std::vector<const Entry*> order;
    order.reserve(entries_.size());
    for (const auto& entry : entries_) {
        order.push_back(&entry);
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->active != b->active) {
            return a->active;
        }
        return a->strength > b->strength;
    });
    nlohmann::json networks = nlohmann::json::array();
    for (const Entry* entry : order) {
        networks.push_back({{"active", entry->active},
                            {"security", entry->security},
                            {"signal", std::to_string(entry->strength)},
                            {"ssid", entry->ssid}});
    }
    return networks;
}

}  // namespace devodiz::commands::linux_native::network_manager
