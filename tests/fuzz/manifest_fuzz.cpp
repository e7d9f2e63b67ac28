// The application manifest as the manifest reader takes it, and the local-file scheme's scope
// built from it: a clear error or a configuration, never undefined behaviour.
#include "lib/manifest_reader.hpp"
#include "lib/permission_sets.hpp"

using namespace devodiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = lib::read_manifest(text);
    if (!config) {
        return 0;
    }
    const lib::ScopeDirs dirs{"/home/u", "/tmp", "/home/u/.local/share/" + config->identifier};
    const framework::permissions::PermissionAuthority authority(
        lib::permission_config(dirs, config->asset_protocol_scope));
    for (const char* path : {"/home/u/a.png", "/home/u/.ssh/id", "/usr/share/icons/x.svg", "/"}) {
        (void)authority.asset_allows(path);
    }
    return 0;
}
