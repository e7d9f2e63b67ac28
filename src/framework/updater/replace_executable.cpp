#include "framework/updater/replace_executable.hpp"

#include "runtime/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace devodiz::framework::updater {
namespace {

std::string os_error(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Removes the half-made file unless the rename has taken it over.
class TempFile {
  public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

  private:
    std::string path_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::expected<std::string, std::string> running_executable_path() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return std::unexpected(os_error("the program's own file could not be found"));
    }
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) {
        path.resize(path.size() - deleted.size());
    }
    return path;
}

std::expected<void, std::string> replace_executable(const std::string& target,
                                                    std::string_view bytes) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        return std::unexpected(os_error("cannot read " + target));
    }
    if (!S_ISREG(old.st_mode)) {
        return std::unexpected(target + " is not a regular file");
    }
    const auto slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    std::string pattern = dir + "." + name + ".update-XXXXXX";
    runtime::UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) {
        return std::unexpected(os_error("cannot write beside " + target));
    }
    TempFile temp(pattern);
    if (!write_all(fd.get(), bytes)) {
        return std::unexpected(os_error("cannot write the new version beside " + target));
    }
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return std::unexpected(os_error("cannot set the permissions of the new version"));
    }
    if (::fsync(fd.get()) != 0) {
        return std::unexpected(os_error("cannot flush the new version to disk"));
    }
    if (!fd.close()) {
        return std::unexpected(os_error("cannot finish writing the new version"));
    }
    if (::rename(temp.path().c_str(), target.c_str()) != 0) {
        return std::unexpected(os_error("cannot put the new version in place of " + target));
    }
    temp.release();
    // The rename itself must reach the disk too, or a crash could bring back the old name.
    runtime::UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd) {
        ::fsync(dir_fd.get());
    }
    return {};
}

}  // namespace devodiz::framework::updater
