#include "notification_store.hpp"

#include <algorithm>
#include <chrono>

namespace devodiz::agent {
namespace {

using nlohmann::json;

std::int64_t whole_seconds_now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// What a fresh agent sorts by: a few keywords and two contextual rules, one of them off.
json default_rules() {
    return {{"level_1",
             {{"spam_keywords", {"unsubscribe", "limited offer"}},
              {"critical_keywords", {"urgent", "security"}},
              {"blocked_apps", json::array()}}},
            {"level_3_contextual",
             {{{"id", "meetings"}, {"description", "Raise meeting changes"}, {"enabled", true}},
              {{"id", "digest"},
               {"description", "Fold newsletters into a digest"},
               {"enabled", false}}}}};
}

}  // namespace

std::string id_text(const json& id) {
    return id.is_string() ? id.get<std::string>() : id.dump();
}

NotificationStore::NotificationStore() : rules(default_rules()) {}

const json& NotificationStore::add(json fields) {
    if (!fields.contains("id") || fields["id"].is_null()) {
        fields["id"] = next_id_++;
    }
    if (!fields.contains("timestamp") || !fields["timestamp"].is_number()) {
        fields["timestamp"] = whole_seconds_now();
    }
    if (!fields.contains("is_read") || !fields["is_read"].is_boolean()) {
        fields["is_read"] = false;
    }
    ++processed_;
    if (fields.value("priority", json()) == "critical") {
        ++critical_;
    }
    records_.push_back(std::move(fields));
    if (records_.size() > k_max_records) {
        records_.pop_front();
    }
    return records_.back();
}

json NotificationStore::history(std::optional<std::size_t> limit) const {
    const std::size_t count = std::min(limit.value_or(records_.size()), records_.size());
    json out = json::array();
    for (auto it = records_.rbegin(); it != records_.rbegin() + static_cast<long>(count); ++it) {
        out.push_back(*it);
    }
    return out;
}

bool NotificationStore::mark_read(const std::string& id) {
    bool found = false;
    for (auto& record : records_) {
        if (id_text(record["id"]) == id) {
            record["is_read"] = true;
            found = true;
        }
    }
    return found;
}

void NotificationStore::mark_all_read() {
    for (auto& record : records_) {
        record["is_read"] = true;
    }
}

void NotificationStore::clear() {
    records_.clear();
}

bool NotificationStore::knows_all(const json& ids) const {
    return std::ranges::all_of(ids, [&](const json& id) {
        return std::ranges::any_of(
            records_, [&](const json& record) { return id_text(record["id"]) == id_text(id); });
    });
}

json NotificationStore::analytics() const {
    return {{"total_processed", processed_},
            {"spam_suppressed", 0},
            {"critical_elevated", critical_},
            {"llm_synthesized", summaries}};
}

}  // namespace devodiz::agent
