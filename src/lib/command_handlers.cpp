#include "lib/command_handlers.hpp"

#include "lib/command_table.hpp"

namespace devodiz::lib {

void CommandHandlers::add(std::string_view name, SyncHandler handler) {
    add_slot(name, HandlerSlot(std::in_place_type<SyncHandler>, std::move(handler)));
}

void CommandHandlers::add(std::string_view name, AsyncHandler handler) {
    add_slot(name, HandlerSlot(std::in_place_type<AsyncHandler>, std::move(handler)));
}

void CommandHandlers::add(std::span<const commands::CommandRow> rows) {
    for (const auto& row : rows) {
        std::visit([&](auto run) { add(row.name, run); }, row.run);
    }
}

void CommandHandlers::add_slot(std::string_view name, HandlerSlot slot) {
    const CommandSpec* table_entry = find_command_spec(name);
    std::string why;
    if (!table_entry) {
        why = "is not a command of the table";
    } else if (table_entry->device) {
        why = "is a device command, served from the device command table";
    } else if (table_entry->mode == CommandMode::Async &&
               std::holds_alternative<SyncHandler>(slot)) {
        why = "is asynchronous and needs an asynchronous handler";
    } else if (slots_.contains(name)) {
        why = "has a handler already";
    }
    if (!why.empty()) {
        problems_.push_back("The command " + std::string(name) + " " + why + ".");
        return;
    }
    slots_.emplace(std::string(name), std::move(slot));
}

const HandlerSlot* CommandHandlers::find(std::string_view name) const {
    auto it = slots_.find(name);
    return it == slots_.end() ? nullptr : &it->second;
}

}  // namespace devodiz::lib
