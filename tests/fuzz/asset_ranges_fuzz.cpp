// A request of the local-file scheme: the path after the scope's home directory (percent-encoded
// or not), a line feed, then the `Range` header. Served against a small tree: files in scope,
// a hidden directory, a directory outside the scope, and links into both. Nothing hidden or
// outside is ever served, the answer's status is one of the scheme's, and what is read into
// memory stays within the bound of one answer whatever the ranges ask for.
#include "framework/asset_response.hpp"
#include "framework/byte_ranges.hpp"
#include "lib/permission_sets.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace devodiz;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view k_secret = "SECRET-not-for-pages";
constexpr std::string_view k_boundary = "BOUNDARY";
// Headers of one part of a multi-range answer, at most: boundary, type, range.
constexpr std::size_t k_part_framing = 256;  // bytes

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

struct Tree {
    std::string root;
    std::string home;
    std::string home_url;  // "/" and the home directory percent-encoded
    std::unique_ptr<framework::permissions::PermissionAuthority> authority;
};

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string percent_encoded(std::string_view path) {
    std::string out;
    for (const char c : path) {
        out += c == '/' ? std::string("%2F") : std::string(1, c);
    }
    return out;
}

Tree make_tree() {
    char templ[] = "/tmp/devodiz-fuzz-assets-XXXXXX";
    check(::mkdtemp(templ) != nullptr);
    Tree t;
    t.root = fs::canonical(templ).string();
    t.home = t.root + "/home";
    fs::create_directories(t.home + "/docs/sub");
    fs::create_directories(t.home + "/.hidden");
    fs::create_directories(t.root + "/outside");
    write_file(t.home + "/docs/a.txt", "0123456789abcdefghijklmnopqrstuvwxyz");
    write_file(t.home + "/docs/empty", "");
    std::string media(64 * 1024, '\0');
    for (std::size_t i = 0; i < media.size(); ++i) {
        media[i] = static_cast<char>('a' + i % 26);
    }
    write_file(t.home + "/docs/media.bin", media);
    write_file(t.home + "/.hidden/secret.txt", k_secret);
    write_file(t.root + "/outside/secret.txt", k_secret);
    fs::create_symlink("../.hidden/secret.txt", t.home + "/docs/to_hidden");
    fs::create_symlink(t.root + "/outside/secret.txt", t.home + "/docs/to_outside");
    fs::create_symlink(t.root + "/outside", t.home + "/docs/outside_dir");
    fs::create_symlink("a.txt", t.home + "/docs/to_a");
    fs::create_symlink("loop", t.home + "/docs/loop");
    fs::create_symlink(t.root + "/outside/missing", t.home + "/docs/dangling");
    t.home_url = "/" + percent_encoded(t.home);
    const lib::ScopeDirs dirs{t.home, t.root + "/tmp", t.home + "/.local/share/app"};
    t.authority = std::make_unique<framework::permissions::PermissionAuthority>(
        lib::permission_config(dirs, {"$HOME/**", "$TEMP/**"}));
    return t;
}

const Tree& tree() {
    static const Tree t = make_tree();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(tree().root, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return t;
}

// A served file must lie below the home directory with no hidden component on the way.
bool servable(std::string_view file) {
    const std::string prefix = tree().home + "/";
    if (!file.starts_with(prefix)) {
        return false;
    }
    return std::string(file.substr(prefix.size())).find("/.") == std::string::npos &&
           !file.substr(prefix.size()).starts_with('.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Tree& t = tree();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lf = input.find('\n');
    const std::string path = t.home_url + std::string(input.substr(0, lf));
    const std::string_view range = lf == std::string_view::npos ? "" : input.substr(lf + 1);

    const framework::AssetResponse r =
        framework::asset_response(*t.authority, path, range, k_boundary, "devodiz://localhost");
    switch (r.status) {
        case 200:
        case 206:
            break;
        case 403:
        case 404:
        case 416:
        case 500:
            check(!r.file);
            return 0;
        default:
            check(false);
    }
    if (r.file) {
        check(servable(*r.file));
        check(r.body.empty());
        return 0;
    }
    check(r.body.find(k_secret) == std::string::npos);
    check(r.body.size() <=
          framework::k_max_range_in_memory + (framework::k_max_ranges + 1) * k_part_framing);
    if (r.mime.starts_with("multipart/byteranges")) {
        std::size_t parts = 0;
        const std::string delimiter = "--" + std::string(k_boundary) + "\r\n";
        for (auto at = r.body.find(delimiter); at != std::string::npos;
             at = r.body.find(delimiter, at + 1)) {
            ++parts;
        }
        check(parts >= 2 && parts <= framework::k_max_ranges);
    }
    return 0;
}
