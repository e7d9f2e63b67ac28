#include "framework/plugins/path_plugin.hpp"

#include "framework/app.hpp"
#include "framework/plugins/plugin_args.hpp"
#include "framework/plugins/plugin_commands.hpp"

#include <glib.h>
#include <unistd.h>

#include <vector>

namespace devodiz::framework::plugins {
namespace {

using nlohmann::json;

std::string special(GUserDirectory dir, const char* fallback) {
    const char* p = g_get_user_special_dir(dir);
    return p ? p : std::string(g_get_home_dir()) + "/" + fallback;
}

std::string executable_dir() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) {
        return "/";
    }
    buf.resize(static_cast<std::size_t>(n));
    return buf.substr(0, buf.rfind('/'));
}

std::expected<std::vector<std::string>, std::string> paths_arg(const json& args,
                                                               std::string_view command) {
    auto it = args.find("paths");
    if (it == args.end() || !it->is_array()) {
        return std::unexpected("invalid args `paths` for command `" + std::string(command) +
                               "`: expected a list of texts");
    }
    std::vector<std::string> out;
    for (const auto& p : *it) {
        if (!p.is_string()) {
            return std::unexpected("invalid args `paths` for command `" + std::string(command) +
                                   "`: expected a list of texts");
        }
        out.push_back(p.get<std::string>());
    }
    return out;
}

std::string basename_of(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirname_of(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string extname_of(const std::string& path) {
    const std::string base = basename_of(path);
    const auto dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : base.substr(dot + 1);
}

std::string join_all(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (p.empty()) {
            continue;
        }
        if (!out.empty() && out.back() != '/') {
            out += '/';
        }
        out += p;
    }
    return normalize_path(out);
}

json basename_command(const std::string& path, const json& args) {
    std::string base = basename_of(path);
    if (auto ext = args.find("ext"); ext != args.end() && ext->is_string()) {
        const std::string& e = ext->get_ref<const std::string&>();
        if (!e.empty() && base.size() > e.size() && base.ends_with(e)) {
            base.resize(base.size() - e.size());
        }
    }
    return base;
}

using PathCommand = PluginCommand<json (*)(const std::string& path, const json& args)>;
constexpr PathCommand k_path_commands[] = {
    {"basename", basename_command},
    {"dirname", [](const std::string& path, const json&) -> json { return dirname_of(path); }},
    {"extname", [](const std::string& path, const json&) -> json { return extname_of(path); }},
    {"is_absolute",
     [](const std::string& path, const json&) -> json { return path.starts_with("/"); }},
    {"normalize",
     [](const std::string& path, const json&) -> json { return normalize_path(path); }},
};
static_assert(plugin_names_unique(k_path_commands));

std::expected<json, std::string> run(std::string_view command, const json& args,
                                     const AppHandle& app) {
    if (command == "resolve_directory") {
        auto dir = args.find("directory");
        if (dir == args.end() || !dir->is_number_integer()) {
            return std::unexpected(
                "invalid args `directory` for command `resolve_directory`: expected a number");
        }
        auto base = base_directory(dir->get<int>(), app.context().config.identifier);
        if (!base) {
            return std::unexpected("unknown base directory " + dir->dump());
        }
        if (auto sub = args.find("path");
            sub != args.end() && sub->is_string() && !sub->get_ref<const std::string&>().empty()) {
            return join_all({*base, sub->get<std::string>()});
        }
        return *base;
    }
    if (command == "join" || command == "resolve") {
        auto parts = paths_arg(args, command);
        if (!parts) {
            return std::unexpected(parts.error());
        }
        if (command == "resolve") {
            // The last absolute part starts the result; a relative start is the working dir.
            std::vector<std::string> from;
            for (const auto& p : *parts) {
                if (p.starts_with("/")) {
                    from.clear();
                }
                from.push_back(p);
            }
            if (from.empty() || !from.front().starts_with("/")) {
                std::unique_ptr<char, decltype(&g_free)> cwd(g_get_current_dir(), &g_free);
                from.insert(from.begin(), cwd.get());
            }
            return join_all(from);
        }
        return join_all(*parts);
    }
    // The rest take one path, checked before the command is looked up.
    auto path = text_arg(args, "path", command);
    if (!path) {
        return std::unexpected(path.error());
    }
    const auto* row = find_plugin_command(k_path_commands, command);
    if (!row) {
        return std::unexpected(plugin_command_missing("path", command));
    }
    return row->run(*path, args);
}

}  // namespace

std::string normalize_path(std::string_view path) {
    const bool absolute = path.starts_with("/");
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.emplace_back("..");
            }
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i ? "/" : "") + parts[i];
    }
    return out.empty() ? "." : out;
}

std::optional<std::string> base_directory(int number, const std::string& identifier) {
    const std::string home = g_get_home_dir();
    const std::string data = g_get_user_data_dir();
    const std::string config = g_get_user_config_dir();
    const std::string cache = g_get_user_cache_dir();
    switch (number) {
        case 1:
            return special(G_USER_DIRECTORY_MUSIC, "Music");
        case 2:
            return cache;
        case 3:
            return config;
        case 4:
            return data;
        case 5:
            return data;
        case 6:
            return special(G_USER_DIRECTORY_DOCUMENTS, "Documents");
        case 7:
            return special(G_USER_DIRECTORY_DOWNLOAD, "Downloads");
        case 8:
            return special(G_USER_DIRECTORY_PICTURES, "Pictures");
        case 9:
            return special(G_USER_DIRECTORY_PUBLIC_SHARE, "Public");
        case 10:
            return special(G_USER_DIRECTORY_VIDEOS, "Videos");
        case 11:
            return executable_dir();
        case 12:
            return std::string(g_get_tmp_dir());
        case 13:
            return config + "/" + identifier;
        case 14:
            return data + "/" + identifier;
        case 15:
            return data + "/" + identifier;
        case 16:
            return cache + "/" + identifier;
        case 17:
            return data + "/" + identifier + "/logs";
        case 18:
            return special(G_USER_DIRECTORY_DESKTOP, "Desktop");
        case 19:
            return home + "/.local/bin";
        case 20:
            return data + "/fonts";
        case 21:
            return home;
        case 22:
            return std::string(g_get_user_runtime_dir());
        case 23:
            return special(G_USER_DIRECTORY_TEMPLATES, "Templates");
        default:
            return std::nullopt;
    }
}

void PathPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    auto result = run(command, invoke.args, app);
    if (result) {
        invoke.resolver.resolve(*result);
    } else {
        invoke.resolver.reject(result.error());
    }
}

}  // namespace devodiz::framework::plugins
