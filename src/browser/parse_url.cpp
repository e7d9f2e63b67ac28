#include "browser/parse_url.hpp"

#include "browser/url_parts.hpp"
#include "text/percent_encode.hpp"
#include "text/white_space.hpp"

namespace devodiz::browser {
namespace {

// The schemes a browser page may show: web pages only. Everything else (script URLs, data,
// blobs, the application's own pages, local files through "file:" or "asset:") never reaches a
// browser view, so nothing a page or the agent asks for can swap a web page for the user's
// files and read them back.
bool is_web_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

}  // namespace

std::string web_search_url(std::string_view query) {
    return std::string(k_search_origin) + "/?q=" + text::percent_encode(query);
}

std::expected<std::string, std::string> parse_url(std::string_view text) {
    const std::string_view trimmed = text::trim_white_space(text);
    std::string candidate;
    if (trimmed.find("://") != std::string_view::npos) {
        candidate = trimmed;
    } else if (trimmed.find(' ') != std::string_view::npos) {
        candidate = web_search_url(trimmed);
    } else if (trimmed.find('.') != std::string_view::npos || trimmed == "localhost" ||
               trimmed.starts_with("localhost:")) {
        candidate = "https://" + std::string(trimmed);
    } else {
        candidate = web_search_url(trimmed);
    }
    auto url = parse_absolute_url(candidate);
    if (!url) {
        return std::unexpected("bad url: " + url.error());
    }
    if (!is_web_scheme(url->scheme)) {
        return std::unexpected("bad url: the scheme `" + url->scheme +
                               "` cannot be shown in the browser");
    }
    return std::move(url->href);
}

}  // namespace devodiz::browser
