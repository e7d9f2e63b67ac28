#include "runtime/runtime_dir.hpp"

#include "runtime/unique_fd.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace devodiz::runtime {

std::string runtime_dir_for(const char* xdg_runtime_dir, uid_t uid) {
    if (xdg_runtime_dir != nullptr && *xdg_runtime_dir != '\0' &&
        g_utf8_validate(xdg_runtime_dir, -1, nullptr)) {
        struct stat st {};
        if (::stat(xdg_runtime_dir, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::string dir(xdg_runtime_dir);
            if (dir.back() != '/') {
                dir += '/';
            }
            return dir + "tarni";
        }
    }
    return "/tmp/tarni-" + std::to_string(uid);
}

const std::string& runtime_dir_path() {
    static const std::string path = runtime_dir_for(std::getenv("XDG_RUNTIME_DIR"), ::getuid());
    return path;
}

const std::string& agent_sock_path() {
    static const std::string path = runtime_dir_path() + "/tarni.sock";
    return path;
}

const std::string& shell_sock_path() {
    static const std::string path = runtime_dir_path() + "/shell.sock";
    return path;
}

namespace {

/// The directory at `dir`, opened without following a link so that every check (and a mode
/// change) applies to the very directory that was checked; refused unless it is a real
/// directory of this process's user.
std::expected<UniqueFd, std::string> open_own_directory(const std::string& dir, struct stat& st) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR) {
            return std::unexpected("it is not a real directory");
        }
        return std::unexpected(std::string("cannot open it: ") + std::strerror(error));
    }
    if (::fstat(fd.get(), &st) != 0) {
        return std::unexpected(std::string("cannot examine it: ") + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return std::unexpected("it is not a real directory");
    }
    if (st.st_uid != ::geteuid()) {
        return std::unexpected("it belongs to user " + std::to_string(st.st_uid));
    }
    return fd;
}

}  // namespace

std::expected<void, std::string> prepare_runtime_dir(const std::string& dir) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ignored);
    // Mode 0700 from the first moment: there is no window in which others may enter.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(std::string("cannot create it: ") + std::strerror(errno));
    }
    struct stat st {};
    auto fd = open_own_directory(dir, st);
    if (!fd) {
        return std::unexpected(fd.error());
    }
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd->get(), 0700) != 0 && (st.st_mode & 077) != 0) {
        return std::unexpected(std::string("cannot make it private: ") + std::strerror(errno));
    }
    return {};
}

std::expected<void, std::string> check_runtime_dir(const std::string& dir) {
    struct stat st {};
    // A directory that is simply gone is the connection's own failure (no agent there yet).
    if (::lstat(dir.c_str(), &st) != 0 && errno == ENOENT) {
        return {};
    }
    auto fd = open_own_directory(dir, st);
    if (!fd) {
        return std::unexpected(fd.error());
    }
    if ((st.st_mode & 022) != 0) {
        return std::unexpected("others may write into it");
    }
    return {};
}

const std::expected<void, std::string>& ensure_runtime_dir() {
    static const std::expected<void, std::string> result = [] {
        auto prepared = prepare_runtime_dir(runtime_dir_path());
        if (!prepared) {
            std::fprintf(stderr,
                         "Refusing the runtime directory %s (%s); the shell API stays off and the "
                         "agent is not contacted.\n",
                         runtime_dir_path().c_str(), prepared.error().c_str());
        }
        return prepared;
    }();
    return result;
}

bool runtime_dir_trusted() {
    return ensure_runtime_dir().has_value();
}

void remove_stale_socket(const std::string& socket_path) {
    ::unlink(socket_path.c_str());
}

}  // namespace devodiz::runtime
