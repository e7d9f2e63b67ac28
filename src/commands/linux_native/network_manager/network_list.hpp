#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace devodiz::commands::linux_native::network_manager {

/// The Wi-Fi network entries of `list_networks`: one per SSID text, built from access points in
/// NetworkManager's order.
class NetworkList {
  public:
    /// Merges one access point. A new SSID appends an entry. For a known SSID the entry is
    /// replaced, in place, when this access point is the active one, or when the entry held is not
    /// active and this one is strictly stronger; so the network in use keeps `active` true
    /// whatever stronger access point of its name follows.
    void add(bool active, std::string ssid, std::uint8_t strength, std::string security);

    std::size_t size() const { return entries_.size(); }

    /// The entries, active first, then by falling strength, ties in order of first appearance;
    /// each {active, security, signal (decimal text), ssid}.
    nlohmann::json sorted_entries() const;

  private:
    struct Entry {
        bool active;
        std::string ssid;
        std::uint8_t strength;
        std::string security;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> position_;  // SSID text -> index in entries_
};

}  // namespace devodiz::commands::linux_native::network_manager
