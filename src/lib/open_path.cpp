#include "lib/host_registry.hpp"

#include "runtime/child_process.hpp"

namespace devodiz::lib {

bridge::CommandResult open_path(const bridge::CommandCall& call) {
    auto opener = runtime::Child::spawn({.argv = {"xdg-open", call.args.text("path")},
                                         .in = runtime::Stdio::Inherit,
                                         .out = runtime::Stdio::Inherit,
                                         .err = runtime::Stdio::Inherit});
    if (!opener) {
        return std::unexpected(opener.error().message);
    }
    runtime::reap_in_background(call.app.runtime(), std::move(*opener));
    return nullptr;
}

}  // namespace devodiz::lib
