#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace devodiz::agent {

/// The notification history as the stand-in keeps it, with the center's tasks, rules and
/// counters. Single-threaded, like the whole agent.
class NotificationStore {
  public:
    /// A flood of notifications drops the oldest records rather than grow the agent without
    /// end; well above the thousand records the center's benchmark seeds.
    static constexpr std::size_t k_max_records = 5000;

    NotificationStore();

    /// Stores `fields` as a new record, newest first: a fresh id unless `fields` names one,
    /// `timestamp` now and `is_read` false unless given. Returns the stored record.
    const nlohmann::json& add(nlohmann::json fields);

    /// The newest `limit` records (all when none is given), newest first.
    nlohmann::json history(std::optional<std::size_t> limit) const;

    /// Marks the record whose id reads `id` (a text id, or a number written in decimal) read;
    /// false when there is none.
    bool mark_read(const std::string& id);
    void mark_all_read();
    void clear();
    /// True when every id in `ids` names a stored record.
    bool knows_all(const nlohmann::json& ids) const;

    nlohmann::json tasks = nlohmann::json::array();
    nlohmann::json rules;
    std::uint64_t summaries = 0;

    nlohmann::json analytics() const;

  private:
    std::deque<nlohmann::json> records_;  // oldest first
    std::uint64_t next_id_ = 1;
    std::uint64_t processed_ = 0;
    std::uint64_t critical_ = 0;
};

/// The text an id is compared by: a text id as it is, any other JSON value as its JSON text.
std::string id_text(const nlohmann::json& id);

}  // namespace devodiz::agent
