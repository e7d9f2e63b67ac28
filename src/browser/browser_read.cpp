#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/main_thread_call.hpp"
#include "browser/pending_reads.hpp"

#include <chrono>

namespace devodiz::browser {

constexpr std::chrono::milliseconds k_read_timeout{6000};

boost::asio::awaitable<bridge::CommandResult> browser_read(bridge::CommandCall call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        co_return std::unexpected(std::string(ok.error()));
    }
    auto reads = call.app.state<PendingReads>();
    if (!reads) {
        co_return std::unexpected(std::string(k_unavailable_text));
    }
    const std::uint64_t id = new_read_id();
    auto executor = co_await boost::asio::this_coro::executor;
    // The read is registered before the page hears of it, so no answer can come too early.
    auto step = [app = call.app, label, id, reads,
                 executor]() -> std::shared_ptr<PendingReads::Slot> {
        auto open = find_browser_view(app, label);
        if (!open) {
            return nullptr;
        }
        auto slot = reads->add(executor, id, label);
        evaluate_in_page_world(
            *open->view, "window.__tarni && window.__tarni.read(" + std::to_string(id) + ");");
        return slot;
    };
    auto slot = co_await on_main_thread(std::move(step));
    if (!slot) {
        co_return std::unexpected(std::string(k_not_open_text));
    }
    auto text = co_await reads->wait(std::move(slot), k_read_timeout);
    if (!text) {
        co_return std::unexpected(std::string("read timed out (page may still be loading)"));
    }
    co_return nlohmann::ordered_json(std::move(*text));
}

}  // namespace devodiz::browser
