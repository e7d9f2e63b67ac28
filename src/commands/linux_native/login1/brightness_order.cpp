#include "commands/linux_native/login1/brightness_order.hpp"

namespace devodiz::commands::linux_native::login1 {

BrightnessOrder::Ticket BrightnessOrder::ask() {
    const std::scoped_lock lock(mutex_);
    return next_++;
}

std::shared_ptr<BrightnessOrder::Device> BrightnessOrder::device(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    auto& slot = devices_[name];
    if (!slot) {
        slot = std::make_shared<Device>();
    }
    return slot;
}

bool BrightnessOrder::claim(const std::string& name, Ticket ticket) {
    const auto state = device(name);
    const std::scoped_lock lock(mutex_);
    if (ticket < state->last_tried) {
        return false;
    }
    state->last_tried = ticket;
    return true;
}

bool BrightnessOrder::write_in_order(const std::string& name, Ticket ticket,
                                     const std::function<void()>& write) {
    const auto state = device(name);
    const std::scoped_lock writing(state->writing);
    if (!claim(name, ticket)) {
        return false;
    }
    write();
    return true;
}

BrightnessOrder& brightness_order() {
    static BrightnessOrder order;
    return order;
}

}  // namespace devodiz::commands::linux_native::login1
