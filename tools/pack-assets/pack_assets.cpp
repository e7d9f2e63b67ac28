// pack-assets: turns the front end's build output into an asset table linked into the program.
//
//   pack-assets [--name NAME] [--quality Q] [--window BITS] [--depfile FILE --depfile-target PATH]
//               <dist-dir> <out-dir>
//
// Writes <out-dir>/assets.bin (the Brotli streams, one per file, back to back),
// <out-dir>/assets_blob.S (places assets.bin between two symbols) and <out-dir>/assets_index.cpp
// (the records, a perfect-hash table and the script hash list). A file whose content would not
// change is not rewritten, so a re-run with the same input rebuilds nothing downstream.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "blob_assembly.hpp"
#include "brotli_compress.hpp"
#include "depfile.hpp"
#include "dist_scan.hpp"
#include "file_io.hpp"
#include "index_source.hpp"
#include "perfect_hash.hpp"
#include "script_hash.hpp"

namespace {

namespace fs = std::filesystem;
using namespace devodiz::pack_assets;

// Quality 9 with a 4 MiB window compresses a 7 MB script in about 4 s; quality 11 makes it about
// 10 % smaller but takes about 18 s, and the interface's whole build output (about 26 MB) would
// then cost most of a minute on a two-core machine at every front-end change.
constexpr BrotliSettings k_default_brotli{.quality = 9, .window_bits = 22};

struct Options {
    std::string table_name = "app";
    BrotliSettings brotli = k_default_brotli;
    fs::path dist;
    fs::path out;
    std::optional<fs::path> depfile;
    std::optional<fs::path> depfile_target;
};

constexpr std::string_view k_usage =
    "usage: pack-assets [--name NAME] [--quality 0-11] [--window 10-24]\n"
    "                   [--depfile FILE --depfile-target PATH] <dist-dir> <out-dir>";

bool is_identifier(std::string_view text) {
    if (text.empty() || (text.front() >= '0' && text.front() <= '9')) {
        return false;
    }
    return std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::expected<int, std::string> parse_int_in(std::string_view option, std::string_view text,
                                             int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::unexpected(std::string{option} + " wants a whole number from " +
                               std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                               std::string{text} + "\"");
    }
    return value;
}

std::expected<Options, std::string> parse_options(std::span<char* const> args) {
    Options options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            return std::unexpected(std::string{arg} + " needs a value");
        }
        const std::string_view value = args[++i];
        if (arg == "--name") {
            if (!is_identifier(value)) {
                return std::unexpected("the table name \"" + std::string{value} +
                                       "\" is not made of letters, digits and '_'");
            }
            options.table_name = value;
        } else if (arg == "--quality") {
            auto quality = parse_int_in(arg, value, BROTLI_MIN_QUALITY, BROTLI_MAX_QUALITY);
            if (!quality) {
                return std::unexpected(quality.error());
            }
            options.brotli.quality = *quality;
        } else if (arg == "--window") {
            auto window = parse_int_in(arg, value, BROTLI_MIN_WINDOW_BITS, BROTLI_MAX_WINDOW_BITS);
            if (!window) {
                return std::unexpected(window.error());
            }
            options.brotli.window_bits = *window;
        } else if (arg == "--depfile") {
            options.depfile = fs::path{value};
        } else if (arg == "--depfile-target") {
            options.depfile_target = fs::path{value};
        } else {
            return std::unexpected("unknown option " + std::string{arg});
        }
    }
    if (positional.size() != 2) {
        return std::unexpected("expected <dist-dir> <out-dir>, got " +
                               std::to_string(positional.size()) + " paths");
    }
    if (options.depfile.has_value() != options.depfile_target.has_value()) {
        return std::unexpected("--depfile and --depfile-target go together");
    }
    options.dist = positional[0];
    options.out = positional[1];
    return options;
}

struct PackedFile {
    std::vector<std::uint8_t> stream;
    std::size_t original_size;               // bytes
    std::optional<std::string> script_hash;  // for JavaScript files
};

std::expected<PackedFile, std::string> pack_file(const DistFile& file, BrotliSettings brotli) {
    auto bytes = read_file(file.path);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    auto stream = brotli_compress(*bytes, brotli);
    if (!stream) {
        return std::unexpected(file.path.string() + ": " + stream.error());
    }
    return PackedFile{
        .stream = std::move(*stream),
        .original_size = bytes->size(),
        .script_hash =
            is_script_key(file.key) ? std::optional{script_source_hash(*bytes)} : std::nullopt,
    };
}

// Compresses on every core; the largest files go first so that one of them does not start last.
std::vector<std::expected<PackedFile, std::string>> pack_files(std::span<const DistFile> files,
                                                               BrotliSettings brotli) {
    std::vector<std::size_t> order(files.size());
    std::vector<std::uintmax_t> sizes(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        order[i] = i;
        std::error_code error;
        sizes[i] = fs::file_size(files[i].path, error);
    }
    std::ranges::stable_sort(order, std::ranges::greater{},
                             [&](std::size_t i) { return sizes[i]; });

    std::vector<std::expected<PackedFile, std::string>> results(
        files.size(), std::unexpected(std::string{"not packed"}));
    std::atomic<std::size_t> next{0};
    const std::size_t worker_count =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, files.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t w = 0; w < worker_count; ++w) {
            workers.emplace_back([&] {
                for (std::size_t n = next++; n < order.size(); n = next++) {
                    results[order[n]] = pack_file(files[order[n]], brotli);
                }
            });
        }
    }
    return results;
}

std::expected<void, std::string> write_output(const fs::path& path, auto&& content,
                                              std::vector<std::string>& written) {
    auto result = write_if_changed(path, content);
    if (!result) {
        return std::unexpected(result.error());
    }
    if (*result) {
        written.push_back(path.filename().string());
    }
    return {};
}

std::expected<void, std::string> run(const Options& options) {
    if (sodium_init() < 0) {
        return std::unexpected("libsodium could not start");
    }
    auto listing = scan_dist(options.dist);
    if (!listing) {
        return std::unexpected(listing.error());
    }
    const std::vector<DistFile>& files = listing->files;
    auto packed = pack_files(files, options.brotli);

    std::vector<std::uint8_t> blob;
    std::vector<PackedEntry> entries;
    std::vector<std::string> script_hashes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!packed[i]) {
            return std::unexpected(packed[i].error());
        }
        entries.push_back(PackedEntry{files[i].key, blob.size(), packed[i]->stream.size(),
                                      packed[i]->original_size});
        blob.insert(blob.end(), packed[i]->stream.begin(), packed[i]->stream.end());
        if (packed[i]->script_hash) {
            script_hashes.push_back(std::move(*packed[i]->script_hash));
        }
    }

    std::vector<std::string_view> keys;
    for (const PackedEntry& entry : entries) {
        keys.push_back(entry.key);
    }
    auto hash = build_perfect_hash(keys);
    if (!hash) {
        return std::unexpected(hash.error());
    }

    std::error_code error;
    fs::create_directories(options.out, error);
    if (error) {
        return std::unexpected("cannot create the output directory \"" + options.out.string() +
                               "\": " + error.message());
    }
    const fs::path blob_path = fs::absolute(options.out / "assets.bin");
    std::vector<std::string> written;
    const std::string index = render_index(IndexContent{
        .table_name = options.table_name,
        .entries = entries,
        .hash = *hash,
        .script_hashes = script_hashes,
    });
    for (auto step : {
             write_output(blob_path, std::span<const std::uint8_t>{blob}, written),
             write_output(options.out / "assets_blob.S",
                          render_blob_assembly(options.table_name, blob_path, blob), written),
             write_output(options.out / "assets_index.cpp", index, written),
         }) {
        if (!step) {
            return step;
        }
    }
    if (options.depfile) {
        std::vector<fs::path> inputs = listing->directories;
        for (const DistFile& file : files) {
            inputs.push_back(file.path);
        }
        auto step = write_output(*options.depfile, render_depfile(*options.depfile_target, inputs),
                                 written);
        if (!step) {
            return step;
        }
    }

    std::size_t original_total = 0;
    for (const PackedEntry& entry : entries) {
        original_total += entry.original_size;
    }
    std::string changes = "nothing changed";
    if (!written.empty()) {
        changes = "wrote";
        for (const std::string& name : written) {
            changes += " " + name;
        }
    }
    std::printf(
        "pack-assets: table \"%s\": %zu entries, %zu bytes packed into %zu, %zu buckets; %s\n",
        options.table_name.c_str(), entries.size(), original_total, blob.size(), hash->seeds.size(),
        changes.c_str());
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    auto options =
        parse_options(std::span<char* const>{argv + 1, static_cast<std::size_t>(argc - 1)});
    if (!options) {
        std::fprintf(stderr, "pack-assets: %s\n%s\n", options.error().c_str(), k_usage.data());
        return 2;
    }
    if (auto result = run(*options); !result) {
        std::fprintf(stderr, "pack-assets: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}
