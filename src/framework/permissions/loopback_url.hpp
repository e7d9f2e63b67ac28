#pragma once

#include <string_view>

namespace devodiz::framework::permissions {

/// True when `url` reaches only this machine: a network URL (http, https, ws, wss, ftp) whose
/// host is localhost, 127.0.0.0/8 or ::1, or any URL of a scheme that reaches no network at
/// all (app, asset, data, blob, about). False for every other address and for text that does
/// not parse as a URL.
bool stays_on_loopback(std::string_view url);

}  // namespace devodiz::framework::permissions
