// What the self-updater reads from the network: the endpoint's JSON answer, and the minisign
// signature file it carries for the download. The input is a signature file, a NUL byte, then
// an endpoint answer. The signature file is checked against the test key pair's artifact (so a
// well-formed one reaches every step of the check), read as a public key file too, and the
// endpoint's answer is parsed for this machine with its version and signature checked in turn.
#include "framework/updater/minisign_verify.hpp"
#include "framework/updater/semver.hpp"
#include "framework/updater/update_info.hpp"

#include <fstream>
#include <sstream>

using namespace devodiz::framework::updater;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DEVODIZ_FIXTURES_DIR) + "/minisign/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Fixtures {
    std::string key = fixture("key.pub");
    std::string signature = fixture("artifact.bin.minisig");
    std::string artifact = fixture("artifact.bin");
};

const Fixtures& fixtures() {
    static const Fixtures f;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixtures& f = fixtures();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view signature_file = input.substr(0, nul);
    const std::string_view endpoint =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    (void)verify_minisign(f.key, signature_file, f.artifact);
    (void)verify_minisign(signature_file, f.signature, f.artifact);
    (void)decode_manifest_pubkey(signature_file);

    auto info = parse_update_info(endpoint, "linux-x86_64");
    if (info) {
        if (auto version = parse_semver(info->version)) {
            (void)compare_semver(*version, parse_semver("0.1.10").value());
        }
        (void)verify_minisign(f.key, info->signature_file, f.artifact);
    }
    return 0;
}
