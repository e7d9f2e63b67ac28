#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::updater {

/// What the update endpoint offers for this machine. The endpoint answers with JSON:
///   {"version": "0.1.11", "notes": "…", "pub_date": "2026-12-16T00:00:00Z",
///    "platforms": {"linux-x86_64": {"url": "https://…", "signature": "<Base64>"}}}
/// `notes` and `pub_date` may be absent; `signature` is the whole minisign signature file of
/// the artifact as Base64 text; `url` must be an https URL.
struct UpdateInfo {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature_file;  // decoded: the minisign signature file's text
};

/// The platform key of the running machine, "linux-" followed by its architecture.
std::string current_platform();

/// Reads the endpoint's answer for `platform`; the error says what is missing or malformed.
std::expected<UpdateInfo, std::string> parse_update_info(std::string_view json_text,
                                                         std::string_view platform);

}  // namespace devodiz::framework::updater
