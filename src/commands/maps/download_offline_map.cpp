#include "commands/maps/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/maps/area_locks.hpp"
#include "commands/maps/build_extract_url.hpp"
#include "commands/maps/geocode_bbox.hpp"
#include "commands/maps/map_sources.hpp"
#include "commands/maps/maps_download_result.hpp"
#include "commands/maps/maps_fetch.hpp"
#include "commands/maps/slugify.hpp"
#include "runtime/child_process.hpp"
#include "runtime/runtime.hpp"
#include "runtime/unique_fd.hpp"
#include "text/log_quote.hpp"
#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace devodiz::commands::maps {
namespace {

namespace fs = std::filesystem;
using runtime::system_error_text;

/// The area of the request: `area_name` trimmed; empty when missing or not a text.
std::string area_of(const nlohmann::json& args) {
    return std::string(text::trim_white_space(text_option(args, "area_name")));
}

/// Writes all of `bytes`; the system's text when the file takes them not all.
std::optional<std::string> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0) {
            return std::string("failed to write whole buffer");
        } else if (errno != EINTR) {
            return system_error_text(errno);
        }
    }
    return std::nullopt;
}

/// The download proper, from the directory to the rename; blocking, for the blocking pool.
DeviceResult download(const std::string& area, const std::string& data_dir,
                      std::optional<std::chrono::seconds> stall_time) {
    const fs::path maps_dir = fs::path(data_dir) / "maps";
    if (std::error_code ec; !fs::create_directories(maps_dir, ec) && ec) {
        return err("Could not create maps dir: " + ec.message()).record();
    }
    const MapSources sources = map_sources_from_environment();
    auto client = MapsFetch::create(sources.ca_bundle, stall_time);
    if (!client) {
        return std::unexpected("HTTP client init failed: " + client.error());
    }
    auto bbox = geocode_bbox(*client, sources.geocoder_base, area);
    if (!bbox) {
        return err(bbox.error()).record();
    }
    const auto url = build_extract_url(sources, area, *bbox);
    if (!url) {
        return err("No offline map source configured. Set TARNI_MAPS_EXTRACT_URL or "
                   "PROTOMAPS_API_KEY.")
            .record();
    }
    const std::string slug = slugify(area);
    const fs::path final_path = maps_dir / (slug + ".pmtiles");
    const fs::path partial_path = maps_dir / (slug + ".pmtiles.part");

    // Another download of the same area finishes first: one partial file, one writer.
    AreaLocks::Hold hold(area_locks(), slug);
    runtime::UniqueFd partial;
    std::optional<std::string> open_error;
    std::optional<std::string> write_error;
    auto on_head = [&](long status) {
        if (status < 200 || status > 299) {
            return HeadStep::Stop;  // nothing is touched for a refusal
        }
        partial.reset(::open(partial_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (!partial) {
            open_error = system_error_text(errno);
            return HeadStep::Stop;
        }
        return HeadStep::Read;
    };
    auto on_body = [&](std::string_view piece) -> std::optional<std::string> {
        write_error = write_all(partial.get(), piece);
        return write_error;
    };
    auto answer = client->get(*url, std::string(k_maps_user_agent), on_head, on_body);
    if (!answer) {
        return err("Download request failed: " + answer.error()).record();
    }
    if (open_error) {
        return err("Could not open output file: " + *open_error).record();
    }
    if (answer->status < 200 || answer->status > 299) {
        return err("Extract service returned HTTP " + std::to_string(answer->status) + " " +
                   std::string(reason_phrase(answer->status)))
            .record();
    }
    auto fail_and_remove = [&](std::string message) {
        partial.reset();
        ::unlink(partial_path.c_str());  // its own failure does not matter
        return err(std::move(message)).record();
    };
    if (write_error) {
        return fail_and_remove("Write failed: " + *write_error);
    }
    if (answer->body_error) {
        return fail_and_remove("Download interrupted: " + *answer->body_error);
    }
    // The data is on disk before the rename makes it the area's archive.
    if (::fsync(partial.get()) != 0 || !partial.close()) {
        return fail_and_remove("Flush failed: " + system_error_text(errno));
    }
    if (std::error_code ec; fs::rename(partial_path, final_path, ec), ec) {
        return fail_and_remove("Could not finalize file: " + ec.message());
    }
    return MapsDownloadResult{.success = true,
                              .message = "Downloaded '" + area + "' for offline use.",
                              .path = text::utf8_lossy(final_path.native()),
                              .area = area}
        .record();
}

}  // namespace

// Downloads the offline archive of the area `args.area_name` (trimmed) into
// "<app data>/maps/<slug>.pmtiles": geocodes the name to a bounding box, builds the extract's
// URL from the environment, streams the archive into "<slug>.pmtiles.part" and renames it into
// place, so an older archive of the area stays whole until the new one is complete. Every
// failure is a `MapsDownloadResult` with `success` false and leaves no partial file; only a
// client that cannot be built is an error text. Downloads of one slug run one at a time.
boost::asio::awaitable<DeviceResult> download_offline_map(DeviceContext context,
                                                          nlohmann::json args) {
    const std::string area = area_of(args);
    if (area.empty()) {
        co_return err("No area name provided.").record();
    }
    const auto& data_dir = context.data_dir;
    if (!data_dir) {
        co_return err("Could not resolve app data dir: " + data_dir.error()).record();
    }
    auto work = [area, dir = *data_dir, stall = context.seams.download_stall_time] {
        return download(area, dir, stall);
    };
    try {
        co_return co_await context.runtime.spawn_blocking(runtime::Lane::downloads, work);
    } catch (const runtime::LaneFull& full) {
        co_return err(std::string("Download request failed: ") + full.what()).record();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "A map download of %s failed: %s\n", text::log_quote(area).c_str(),
                     text::log_escape(e.what()).c_str());
        co_return err("Download request failed: background task failed").record();
    }
}

}  // namespace devodiz::commands::maps
