#include "framework/plugins/fs_operations.hpp"

#include "runtime/unique_fd.hpp"
#include "runtime/work_limits.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

namespace devodiz::framework::plugins::fs {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

std::unexpected<std::string> failed(const std::string& what, const std::string& path,
                                    const std::string& reason) {
    return std::unexpected("failed to " + what + " " + path + ": " + reason);
}

constexpr std::size_t k_read_step = 64 * 1024;  // bytes

json millis(const struct timespec& t) {
    if (t.tv_sec == 0 && t.tv_nsec == 0) {
        return nullptr;
    }
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

Result read_dir(const std::string& path) {
    std::error_code ec;
    stdfs::directory_iterator it(path, ec);
    if (ec) {
        return failed("read the directory", path, ec.message());
    }
    json entries = json::array();
    for (; it != stdfs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return failed("read the directory", path, ec.message());
        }
        std::error_code e2;
        const bool link = it->is_symlink(e2);
        const bool dir = it->is_directory(e2);
        const bool file = it->is_regular_file(e2);
        entries.push_back({{"name", it->path().filename().string()},
                           {"isDirectory", dir},
                           {"isFile", file},
                           {"isSymlink", link}});
    }
    if (ec) {
        return failed("read the directory", path, ec.message());
    }
    return entries;
}

std::expected<void, std::string> read_in_steps(const std::string& path,
                                               const std::function<void(std::size_t)>& sized,
                                               const std::function<void(std::string_view)>& piece) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    runtime::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        return failed("read the file", path, std::strerror(errno));
    }
    struct ::stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return failed("read the file", path, std::strerror(errno));
    }
    // Only a regular file has an end to read up to: a FIFO, a device such as /dev/zero or a
    // socket may give bytes for ever, or none.
    if (S_ISDIR(st.st_mode)) {
        return failed("read the file", path, "it is a directory");
    }
    if (!S_ISREG(st.st_mode)) {
        return failed("read the file", path, "it is not a regular file");
    }
    const auto too_large = [&](std::uint64_t size) {
        return failed("read the file", path,
                      "it is " + std::to_string(size) + " bytes, more than the limit of " +
                          std::to_string(runtime::k_file_read_limit) + " bytes (" +
                          runtime::k_file_read_limit_text + ")");
    };
    if (static_cast<std::uint64_t>(st.st_size) > runtime::k_file_read_limit) {
        return too_large(static_cast<std::uint64_t>(st.st_size));
    }
    sized(static_cast<std::size_t>(st.st_size));
    // The file may grow while it is read: it is read on to its end, up to the limit.
    std::string step(k_read_step, '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), step.data(), step.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failed("read the file", path, std::strerror(errno));
        }
        if (n == 0) {
            return {};
        }
        filled += static_cast<std::size_t>(n);
        if (filled > runtime::k_file_read_limit) {
            return too_large(filled);
        }
        piece(std::string_view(step.data(), static_cast<std::size_t>(n)));
    }
}

std::expected<std::string, std::string> read_bytes(const std::string& path) {
    std::string bytes;
    auto read = read_in_steps(
        path, [&](std::size_t size) { bytes.reserve(size); },
        [&](std::string_view piece) { bytes.append(piece); });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return bytes;
}

Result stat(const std::string& path) {
    struct ::stat st {};
    struct ::stat lst {};
    if (::stat(path.c_str(), &st) != 0) {
        return failed("get information about", path, std::strerror(errno));
    }
    const bool link = ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    return json{{"isFile", S_ISREG(st.st_mode)},
                {"isDirectory", S_ISDIR(st.st_mode)},
                {"isSymlink", link},
                {"size", static_cast<std::uint64_t>(st.st_size)},
                {"mtime", millis(st.st_mtim)},
                {"atime", millis(st.st_atim)},
                {"birthtime", nullptr},
                {"readonly", (st.st_mode & S_IWUSR) == 0},
                {"mode", st.st_mode},
                {"uid", st.st_uid},
                {"gid", st.st_gid},
                {"nlink", st.st_nlink},
                {"ino", st.st_ino},
                {"dev", st.st_dev}};
}

Result write_bytes(const std::string& path, const std::string& bytes, bool append) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) {
        return failed("write", path, std::strerror(errno));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return failed("write", path, "write error");
    }
    return nullptr;
}

Result mkdir(const std::string& path, bool recursive) {
    std::error_code ec;
    if (recursive) {
        stdfs::create_directories(path, ec);
    } else if (!stdfs::create_directory(path, ec) && !ec) {
        return failed("create the directory", path, "it exists");
    }
    if (ec) {
        return failed("create the directory", path, ec.message());
    }
    return nullptr;
}

Result remove(const std::string& path, bool recursive) {
    std::error_code ec;
    if (!stdfs::exists(stdfs::symlink_status(path, ec))) {
        return failed("remove", path, "no such file or directory");
    }
    if (recursive) {
        stdfs::remove_all(path, ec);
    } else {
        stdfs::remove(path, ec);
    }
    if (ec) {
        return failed("remove", path, ec.message());
    }
    return nullptr;
}

Result rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    stdfs::rename(from, to, ec);
    if (ec) {
        return failed("rename", from, ec.message());
    }
    return nullptr;
}

Result copy_file(const std::string& from, const std::string& to) {
    std::error_code ec;
    stdfs::copy_file(from, to, stdfs::copy_options::overwrite_existing, ec);
    if (ec) {
        return failed("copy", from, ec.message());
    }
    return nullptr;
}

}  // namespace devodiz::framework::plugins::fs
