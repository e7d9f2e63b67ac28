#include "commands/linux_native/network_manager/activation_tracker.hpp"

#include "commands/linux_native/network_manager/nm_access.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

constexpr int k_need_auth_polls = 4;  // NEED_AUTH samples in a row that mean a wrong password

}  // namespace

void ActivationTracker::device_state_announced(std::uint32_t state) {
    if (state == nm::k_state_failed) {
        announced_failed_ = true;
    }
}

void ActivationTracker::activation_state_announced(std::uint32_t state) {
    if (state == nm::k_active_deactivated) {
        announced_deactivated_ = true;
    }
}

ActivationOutcome ActivationTracker::poll(const ActivationSample& sample) {
    if (announced_failed_ || announced_deactivated_ || sample.activation_gone ||
        sample.activation_state == nm::k_active_deactivated) {
        return ActivationOutcome::failed;
    }
    if (!sample.device_state) {
        return ActivationOutcome::pending;
    }
    switch (*sample.device_state) {
        case nm::k_state_need_auth:
            return ++need_auth_run_ >= k_need_auth_polls ? ActivationOutcome::wrong_password
                                                         : ActivationOutcome::pending;
        case nm::k_state_failed:
            return ActivationOutcome::failed;
        case nm::k_state_activated:
            if (sample.device_activation == own_activation_) {
                return ActivationOutcome::connected;
            }
            break;  // activated on another connection: not this call's success
        default:
            break;
    }
    need_auth_run_ = 0;
    return ActivationOutcome::pending;
}

}  // namespace devodiz::commands::linux_native::network_manager
