#include "voice/runtime_symbols.hpp"

#include "text/utf8_text.hpp"

namespace devodiz::voice {

std::expected<void, std::string> all_bound(
    std::initializer_list<std::expected<void, std::string>> results) {
    for (const auto& bound : results) {
        if (!bound) {
            return std::unexpected(bound.error());
        }
    }
    return {};
}

std::string model_file_text(const std::filesystem::path& model_dir, const std::string& file) {
    return text::utf8_lossy((model_dir / file).native());
}

}  // namespace devodiz::voice
