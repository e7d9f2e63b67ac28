#include "framework/asset_response.hpp"

#include "framework/byte_ranges.hpp"
#include "framework/mime_type.hpp"
#include "framework/permissions/canonical_path.hpp"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>

namespace devodiz::framework {
namespace {

AssetResponse status_only(int status, std::string text) {
    AssetResponse r;
    r.status = status;
    r.body = std::move(text);
    return r;
}

std::optional<std::string> decode(std::string_view request_path) {
    const std::string raw(request_path);
    std::unique_ptr<char, decltype(&g_free)> text(g_uri_unescape_string(raw.c_str(), nullptr),
                                                  &g_free);
    if (!text) {
        return std::nullopt;
    }
    std::string path(text.get());
    // "/%2Fhome%2Fu" decodes to "//home/u": the first "/" belongs to the URL.
    if (path.starts_with("/")) {
        path.erase(0, 1);
    }
    if (!path.starts_with("/")) {
        path.insert(0, "/");
    }
    return path;
}

bool has_parent_component(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        if (path.substr(start, slash - start) == "..") {
            return true;
        }
        start = slash + 1;
    }
    return false;
}

std::optional<std::string> read_span(const std::string& file, std::uint64_t offset,
                                     std::uint64_t length) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    if (static_cast<std::uint64_t>(in.gcount()) != length) {
        return std::nullopt;
    }
    return bytes;
}

std::string content_range(const ByteRange& r, std::uint64_t size) {
    return "bytes " + std::to_string(r.first) + "-" + std::to_string(r.last) + "/" +
           std::to_string(size);
}

ByteRange capped(ByteRange r) {
    if (r.length() > k_max_range_in_memory) {
        r.last = r.first + k_max_range_in_memory - 1;
    }
    return r;
}

AssetResponse serve(const permissions::PermissionAuthority& authority,
                    std::string_view request_path, std::string_view range_header,
                    std::string_view boundary) {
    auto path = decode(request_path);
    if (!path) {
        return status_only(403, "the path is not valid");
    }
    if (has_parent_component(*path)) {
        std::fprintf(stderr,
                     "cannot traverse directory, rewrite the path without the use of `../`\n");
        return status_only(403, "forbidden path");
    }
    auto canonical = permissions::canonical_path(*path);
    if (!canonical || !authority.asset_allows(*canonical)) {
        return status_only(403, "forbidden path");
    }
    struct stat st {};
    if (::stat(canonical->c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? status_only(404, "not found")
                                                   : status_only(500, "the file cannot be read");
    }
    if (!S_ISREG(st.st_mode)) {
        return status_only(500, "not a file");
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    auto head = read_span(*canonical, 0, size < 512 ? size : 512);
    if (!head) {
        return status_only(500, "the file cannot be read");
    }
    const std::string mime = mime_type_for(
        *canonical, std::span(reinterpret_cast<const std::uint8_t*>(head->data()), head->size()));

    AssetResponse r;
    r.mime = mime;
    r.headers = {{"Accept-Ranges", "bytes"}};
    auto ranges = range_header.empty() ? std::nullopt : parse_byte_ranges(range_header, size);
    if (!ranges) {
        r.file = *canonical;
        r.length = size;
        return r;
    }
    const std::vector<ByteRange> parts = ranges_to_serve(std::move(*ranges), size);
    if (parts.empty()) {
        r.status = 416;
        r.mime = "text/plain";
        r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return r;
    }
    if (parts.size() == 1) {
        r.status = 206;
        const ByteRange& only = parts.front();
        if (only.last + 1 == size) {
            // Runs to the end: stream it, however long.
            r.file = *canonical;
            r.offset = only.first;
            r.length = only.length();
            r.headers.emplace_back("Content-Range", content_range(only, size));
            return r;
        }
        const ByteRange part = capped(only);
        auto bytes = read_span(*canonical, part.first, part.length());
        if (!bytes) {
            return status_only(500, "the file cannot be read");
        }
        r.body = std::move(*bytes);
        r.headers.emplace_back("Content-Range", content_range(part, size));
        return r;
    }
    std::uint64_t in_memory = 0;
    for (const ByteRange& part : parts) {
        in_memory += part.length();
    }
    if (in_memory > k_max_range_in_memory) {
        // The parts are read into memory to be framed: past the bound, the whole file is sent
        // instead (streamed), which holds every part the page asked for.
        r.file = *canonical;
        r.length = size;
        return r;
    }
    r.status = 206;
    r.mime = "multipart/byteranges; boundary=" + std::string(boundary);
    for (const ByteRange& part : parts) {
        auto bytes = read_span(*canonical, part.first, part.length());
        if (!bytes) {
            return status_only(500, "the file cannot be read");
        }
        r.body += "--" + std::string(boundary) + "\r\nContent-Type: " + mime +
                  "\r\nContent-Range: " + content_range(part, size) + "\r\n\r\n";
        r.body += *bytes;
        r.body += "\r\n";
    }
    r.body += "--" + std::string(boundary) + "--\r\n";
    return r;
}

}  // namespace

AssetResponse asset_response(const permissions::PermissionAuthority& authority,
                             std::string_view request_path, std::string_view range_header,
                             std::string_view boundary, std::string_view allow_origin) {
    AssetResponse r = serve(authority, request_path, range_header, boundary);
    // Refusals carry the origin too: without it the page sees a failed load, not the status.
    r.headers.insert(r.headers.begin(), {{"Access-Control-Allow-Origin", std::string(allow_origin)},
                                         {"Access-Control-Expose-Headers",
                                          "Content-Range, Accept-Ranges, Content-Length"}});
    // A file shown as a document (an HTML page from the downloads, an SVG) gets an opaque
    // origin and no script: it can neither read other files of the scheme nor send them away.
    // The type is the one sent, so a page cannot pass itself off as an image.
    // The engine's PDF viewer is script of its own in the document; a PDF runs no page script.
    if (!r.mime.starts_with("application/pdf")) {
        r.headers.emplace_back("Content-Security-Policy", std::string(k_asset_document_policy));
    }
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return r;
}

}  // namespace devodiz::framework
