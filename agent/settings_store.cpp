#include "settings_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace devodiz::agent {
namespace {

std::expected<void, std::string> write_private_file(const std::filesystem::path& file,
                                                    const std::string& text) {
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return std::unexpected("cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return std::unexpected("cannot write " + temp.string() + ": " + reason);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return std::unexpected("cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return std::unexpected("cannot replace " + file.string() + ": " + reason);
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) {
        return;  // no file yet: empty settings
    }
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("settings") ||
        !parsed["settings"].is_object()) {
        load_error_ = "the state file " + file_.string() + " is not a settings object";
        return;
    }
    settings_ = std::move(parsed["settings"]);
}

std::expected<void, std::string> SettingsStore::merge(const nlohmann::json& changes) {
    if (!changes.is_object()) {
        return std::unexpected("\"settings\" must be an object");
    }
    if (!load_error_.empty()) {
        // Writing now would replace a file we could not read, and lose what it holds.
        return std::unexpected(load_error_ + "; fix or remove it first");
    }
    nlohmann::json merged = settings_;
    merged.update(changes);
    const std::string text = nlohmann::json{{"settings", merged}}.dump(2) + "\n";
    if (auto ok = write_private_file(file_, text); !ok) {
        return ok;
    }
    settings_ = std::move(merged);
    return {};
}

}  // namespace devodiz::agent
