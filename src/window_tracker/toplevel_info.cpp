#include "window_tracker/toplevel_info.hpp"

namespace devodiz::window_tracker::imp {

nlohmann::ordered_json toplevel_json(const ToplevelInfo& info) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = info.id;
    object["title"] = info.title;
    object["app_id"] = info.app_id;
    object["minimized"] = info.minimized;
    object["activated"] = info.activated;
    return object;
}

nlohmann::ordered_json toplevel_list_json(std::span<const ToplevelInfo> list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ToplevelInfo& info : list) {
        array.push_back(toplevel_json(info));
    }
    return array;
}

}  // namespace devodiz::window_tracker::imp
