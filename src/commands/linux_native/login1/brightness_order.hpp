#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devodiz::commands::linux_native::login1 {

/// Keeps the brightness changes of each backlight in the order they were asked for. The writes
/// themselves run on worker threads (sysfs, or a bus connection of their own to logind) and can
/// overtake one another; a slider's last position must be the level that stays. Each change
/// takes a ticket when it is asked for; a write runs only while no later ticket of the device
/// has been tried. An older change that comes late is dropped: the newer one has replaced it.
/// Any thread.
class BrightnessOrder {
  public:
    using Ticket = std::uint64_t;

    /// The ticket of a change asked for now; later calls give larger tickets.
    Ticket ask();

    /// Claims the next write to `device` for `ticket`: false when a change asked for after it
    /// has been tried on the device already. A try counts whether or not it succeeded. For
    /// writes that take microseconds and run one at a time (the sysfs attribute).
    bool claim(const std::string& device, Ticket ticket);

    /// Claims as `claim` does and runs `write`, never beside another `write_in_order` of the
    /// device, so that writes which wait on a peer (logind) reach it in order too; false when
    /// it was dropped.
    bool write_in_order(const std::string& device, Ticket ticket,
                        const std::function<void()>& write);

  private:
    struct Device {
        std::mutex writing;     // held for the whole of one `write_in_order`
        Ticket last_tried = 0;  // guarded by the order's mutex_
    };

    std::shared_ptr<Device> device(const std::string& name);

    std::mutex mutex_;
    Ticket next_ = 1;                                         // guarded by mutex_
    std::map<std::string, std::shared_ptr<Device>> devices_;  // guarded by mutex_
};

/// The order of the process: there is one backlight per machine, whoever asks.
BrightnessOrder& brightness_order();

}  // namespace devodiz::commands::linux_native::login1
