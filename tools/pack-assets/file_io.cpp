#include "file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace devodiz::pack_assets {

namespace fs = std::filesystem;

std::expected<std::vector<std::uint8_t>, std::string> read_file(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    if (!in) {
        return std::unexpected("cannot open \"" + path.string() + "\": " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>{in},
                                    std::istreambuf_iterator<char>{}};
    if (in.bad()) {
        return std::unexpected("cannot read \"" + path.string() + "\"");
    }
    return bytes;
}

std::expected<bool, std::string> write_if_changed(const fs::path& path,
                                                  std::span<const std::uint8_t> content) {
    std::error_code error;
    if (fs::is_regular_file(path, error) && fs::file_size(path, error) == content.size()) {
        if (auto existing = read_file(path); existing && std::ranges::equal(*existing, content)) {
            return false;
        }
    }
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out{temporary, std::ios::binary | std::ios::trunc};
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return std::unexpected("cannot write \"" + temporary.string() + "\"");
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return std::unexpected("cannot replace \"" + path.string() + "\": " + error.message());
    }
    return true;
}

std::expected<bool, std::string> write_if_changed(const fs::path& path, std::string_view content) {
    return write_if_changed(
        path, std::span{reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
}

}  // namespace devodiz::pack_assets
