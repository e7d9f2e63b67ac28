#include "framework/plugins/fs_plugin.hpp"

#include "framework/app.hpp"
#include "framework/plugins/fs_operations.hpp"
#include "framework/plugins/plugin_args.hpp"
#include "framework/plugins/plugin_commands.hpp"
#include "runtime/runtime.hpp"

#include <exception>
#include <new>

namespace devodiz::framework::plugins {
namespace {

using nlohmann::json;
using Work = fs::Result (*)(const AppHandle&, const Invoke&);

fs::Result read_dir(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_path(app, invoke, "path", "read_dir");
    return path ? fs::read_dir(*path) : std::unexpected(path.error());
}

// The answer of `read_file`, its JSON text made at once: the Base64 string of the bytes. The
// file is read a step at a time straight into the text, which is reserved for the whole file
// first, so a read holds its text and one step of bytes, never the bytes whole beside it.
std::expected<std::string, std::string> read_file_text(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_path(app, invoke, "path", "read_file");
    if (!path) {
        return std::unexpected(path.error());
    }
    std::string text;
    Base64Appender encoder(text);
    auto read = fs::read_in_steps(
        *path,
        [&](std::size_t size) {
            text.reserve(Base64Appender::most_for(size) + 2);
            text.push_back('"');
        },
        [&](std::string_view piece) { encoder.add(piece); });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    encoder.finish();
    text.push_back('"');
    return text;
}

fs::Result read_text_file(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_path(app, invoke, "path", "read_text_file");
    if (!path) {
        return std::unexpected(path.error());
    }
    auto bytes = fs::read_bytes(*path);
    // The answer is serialised with invalid UTF-8 replaced, so any file gives valid text.
    return bytes ? fs::Result(json(std::move(*bytes))) : std::unexpected(bytes.error());
}

fs::Result stat(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_entry(app, invoke, "path", "stat");
    return path ? fs::stat(*path) : std::unexpected(path.error());
}

fs::Result write_file(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_entry(app, invoke, "path", "write_file");
    if (!path) {
        return std::unexpected(path.error());
    }
    std::string bytes;
    if (auto data = invoke.args.find("data"); data != invoke.args.end() && data->is_string()) {
        auto decoded = base64_decode(data->get_ref<const std::string&>());
        if (!decoded) {
            return std::unexpected(
                "invalid args `data` for command `write_file`: expected Base64 text");
        }
        bytes = std::move(*decoded);
    } else if (auto text = invoke.args.find("text");
               text != invoke.args.end() && text->is_string()) {
        bytes = text->get<std::string>();
    } else {
        return std::unexpected(
            "invalid args `data` for command `write_file`: command write_file missing required "
            "key data");
    }
    return fs::write_bytes(*path, bytes, option_flag(invoke.args, "options", "append"));
}

fs::Result mkdir(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_entry(app, invoke, "path", "mkdir");
    return path ? fs::mkdir(*path, option_flag(invoke.args, "options", "recursive"))
                : std::unexpected(path.error());
}

fs::Result remove(const AppHandle& app, const Invoke& invoke) {
    auto path = scoped_entry(app, invoke, "path", "remove");
    return path ? fs::remove(*path, option_flag(invoke.args, "options", "recursive"))
                : std::unexpected(path.error());
}

fs::Result rename(const AppHandle& app, const Invoke& invoke) {
    auto from = scoped_entry(app, invoke, "oldPath", "rename");
    if (!from) {
        return std::unexpected(from.error());
    }
    auto to = scoped_entry(app, invoke, "newPath", "rename");
    return to ? fs::rename(*from, *to) : std::unexpected(to.error());
}

fs::Result copy_file(const AppHandle& app, const Invoke& invoke) {
    auto from = scoped_path(app, invoke, "fromPath", "copy_file");
    if (!from) {
        return std::unexpected(from.error());
    }
    auto to = scoped_entry(app, invoke, "toPath", "copy_file");
    return to ? fs::copy_file(*from, *to) : std::unexpected(to.error());
}

// `read_file` has no work of its own here: it answers its text itself (`read_file_text`).
constexpr PluginCommand<Work> k_operations[] = {
    {"read_dir", read_dir},   {"read_file", nullptr},     {"read_text_file", read_text_file},
    {"stat", stat},           {"write_file", write_file}, {"write", write_file},
    {"mkdir", mkdir},         {"remove", remove},         {"rename", rename},
    {"copy_file", copy_file},
};
static_assert(plugin_names_unique(k_operations));

}  // namespace

void FsPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    const auto* operation = find_plugin_command(k_operations, command);
    if (!operation) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    Resolver resolver = invoke.resolver;
    auto job = [work = operation->run, app, invoke = std::move(invoke)] {
        // Nothing may leave a pool job: a failure of any kind (memory, the library) becomes the
        // call's rejection.
        std::string failure;
        try {
            if (work == nullptr) {
                auto text = read_file_text(app, invoke);
                if (text) {
                    invoke.resolver.resolve_text(std::move(*text));
                } else {
                    invoke.resolver.reject(text.error());
                }
                return;
            }
            auto result = work(app, invoke);
            if (result) {
                invoke.resolver.resolve(*result);
            } else {
                invoke.resolver.reject(result.error());
            }
            return;
        } catch (const std::bad_alloc&) {
            failure = "not enough memory";
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an unknown failure";
        }
        invoke.resolver.reject("the file operation failed: " + failure);
    };
    if (auto queued = app.runtime().post_blocking(runtime::Lane::files, std::move(job)); !queued) {
        resolver.reject(queued.error());
    }
}

}  // namespace devodiz::framework::plugins
