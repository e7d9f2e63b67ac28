// A command call as the interface's bridge hands it to the dispatcher: a name, then a NUL byte,
// then the JSON object of arguments (as the bridge message carries it). The name is matched
// against the table and the arguments decoded by its entry; a decoded call reads back every
// argument with the type the table gives, a refused one says which key and why.
#include "lib/command_args.hpp"
#include "lib/command_table.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace devodiz;

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void read_back(const lib::DecodedArgs& args, const lib::ArgSpec& arg) {
    switch (arg.type) {
        case lib::ArgType::Text:
            (void)args.text(arg.key);
            break;
        case lib::ArgType::OptionalText:
            (void)args.optional_text(arg.key);
            break;
        case lib::ArgType::Bool:
            (void)args.boolean(arg.key);
            break;
        case lib::ArgType::U32:
            (void)args.u32(arg.key);
            break;
        case lib::ArgType::U16:
            (void)args.u16(arg.key);
            break;
        case lib::ArgType::I32:
            (void)args.i32(arg.key);
            break;
        case lib::ArgType::F32:
            (void)args.f32(arg.key);
            break;
        case lib::ArgType::F64:
            (void)args.f64(arg.key);
            break;
        case lib::ArgType::Json:
            (void)args.value(arg.key);
            break;
        case lib::ArgType::Channel:
            (void)args.channel(arg.key);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view name = input.substr(0, nul);
    const std::string_view args_text =
        nul == std::string_view::npos ? std::string_view("{}") : input.substr(nul + 1);

    const lib::CommandSpec* spec = lib::find_command_spec(name);
    if (!spec) {
        return 0;
    }
    check(spec->name == name);
    const nlohmann::json args = nlohmann::json::parse(args_text, nullptr, false);
    if (args.is_discarded() || !args.is_object()) {
        return 0;  // the bridge refuses such a message before dispatch
    }
    auto decoded = lib::decode_command_args(*spec, args, {});
    if (!decoded) {
        check(decoded.error().starts_with("invalid args `"));
        check(decoded.error().find("` for command `" + std::string(name) + "`: ") !=
              std::string::npos);
        return 0;
    }
    for (const lib::ArgSpec& arg : spec->args) {
        read_back(*decoded, arg);
    }
    (void)decoded->describe().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
