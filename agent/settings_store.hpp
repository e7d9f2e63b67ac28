#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <string>

namespace devodiz::agent {

/// The assistant's settings (key → value), kept in a JSON state file private to this user.
class SettingsStore {
  public:
    /// Reads `file` when it exists. A file that cannot be parsed is kept as it is: the store
    /// starts empty, refuses to save over it and says why in `load_error`.
    explicit SettingsStore(std::filesystem::path file);

    const nlohmann::json& settings() const { return settings_; }
    const std::string& load_error() const { return load_error_; }

    /// Merges `changes` (an object) into the settings and writes the file atomically with mode
    /// 0600. On failure nothing is changed, in memory or on disk.
    std::expected<void, std::string> merge(const nlohmann::json& changes);

  private:
    std::filesystem::path file_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::string load_error_;
};

}  // namespace devodiz::agent
