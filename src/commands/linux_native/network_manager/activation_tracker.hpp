#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace devodiz::commands::linux_native::network_manager {

/// How a Wi-Fi activation stands after one poll of `connect_wifi`.
enum class ActivationOutcome {
    pending,         // keep polling
    connected,       // the device is activated on this call's own activation
    failed,          // NetworkManager gave up on it (FAILED, deactivated, or gone)
    wrong_password,  // the device asked for secrets four polls in a row
};

/// What one poll read of the device and of this call's activation.
struct ActivationSample {
    std::optional<std::uint32_t> device_state;      // none: the read failed
    std::optional<std::string> device_activation;   // the device's `ActiveConnection`
    std::optional<std::uint32_t> activation_state;  // this call's activation's `State`
    bool activation_gone = false;                   // NetworkManager no longer has it
};

/// Decides the outcome of one activation from the device state sampled every poll and the states
/// NetworkManager announced in between.
///
/// Sampling alone misses short states: NetworkManager may pass through NEED_AUTH and FAILED within
/// one poll interval and fall back to the previous network, whose ACTIVATED the next sample would
/// read as success. So an announced FAILED is failure, ACTIVATED counts only when the device's
/// active connection is this call's own, and this call's activation reaching DEACTIVATED or
/// vanishing is failure too. The wrong-password run counts samples only, as before.
class ActivationTracker {
  public:
    explicit ActivationTracker(std::string own_activation)
        : own_activation_(std::move(own_activation)) {}

    /// A device state NetworkManager announced since the last poll.
    void device_state_announced(std::uint32_t state);
    /// A state that this call's activation announced.
    void activation_state_announced(std::uint32_t state);

    /// Takes the announcements made since the last poll, then this poll's sample.
    ActivationOutcome poll(const ActivationSample& sample);

    /// NEED_AUTH samples in a row so far.
    int need_auth_run() const { return need_auth_run_; }

  private:
    std::string own_activation_;
    bool announced_failed_ = false;
    bool announced_deactivated_ = false;
    int need_auth_run_ = 0;
};

}  // namespace devodiz::commands::linux_native::network_manager
