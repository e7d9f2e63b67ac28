#pragma once

#include "server/api_service.hpp"

#include <memory>

namespace devodiz::fuzz {

/// The shell API as the fuzz targets serve it: the real route table, and in place of the device
/// commands one that answers its arguments back (or, for `audio_set_sink`, fails), so that every
/// answer kind of the request handler is reached without a device.
std::shared_ptr<const server::ApiService> fuzz_api_service();

}  // namespace devodiz::fuzz
