#include "depfile.hpp"

namespace devodiz::pack_assets {

namespace {

std::string escaped(const std::filesystem::path& path) {
    std::string text;
    for (const char c : path.string()) {
        if (c == ' ' || c == '#' || c == '\\') {
            text.push_back('\\');
        } else if (c == '$') {
            text.push_back('$');
        }
        text.push_back(c);
    }
    return text;
}

}  // namespace

std::string render_depfile(const std::filesystem::path& target,
                           std::span<const std::filesystem::path> inputs) {
    std::string text = escaped(target) + ":";
    for (const std::filesystem::path& input : inputs) {
        text += " \\\n  " + escaped(input);
    }
    text += "\n";
    return text;
}

}  // namespace devodiz::pack_assets
