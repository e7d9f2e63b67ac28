#include "bridge/decoded_args.hpp"

#include <stdexcept>
#include <type_traits>

namespace devodiz::bridge {

using nlohmann::json;

template <class T>
const T& DecodedArgs::get(std::string_view key) const {
    for (const auto& [k, v] : values_) {
        if (k == key) {
            if (const T* p = std::get_if<T>(&v)) {
                return *p;
            }
            throw std::logic_error("the argument `" + std::string(key) +
                                   "` was read with the wrong type");
        }
    }
    throw std::logic_error("the command has no argument `" + std::string(key) + "`");
}

// Every alternative of ArgValue, so that the accessors of the header link.
template const std::string& DecodedArgs::get(std::string_view) const;
template const std::optional<std::string>& DecodedArgs::get(std::string_view) const;
template const bool& DecodedArgs::get(std::string_view) const;
template const std::uint32_t& DecodedArgs::get(std::string_view) const;
template const std::uint16_t& DecodedArgs::get(std::string_view) const;
template const std::int32_t& DecodedArgs::get(std::string_view) const;
template const float& DecodedArgs::get(std::string_view) const;
template const double& DecodedArgs::get(std::string_view) const;
template const json& DecodedArgs::get(std::string_view) const;
template const framework::Channel& DecodedArgs::get(std::string_view) const;

json DecodedArgs::describe() const {
    json out = json::object();
    for (const auto& [key, value] : values_) {
        out[std::string(key)] = std::visit(
            [](const auto& v) -> json {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, framework::Channel>) {
                    return "channel:" + std::to_string(v.id());
                } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
                    return v ? json(*v) : json(nullptr);
                } else {
                    return json(v);
                }
            },
            value);
    }
    return out;
}

}  // namespace devodiz::bridge
