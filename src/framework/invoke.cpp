#include "framework/invoke.hpp"

#include "runtime/main_thread.hpp"

#include <atomic>

namespace devodiz::framework {

struct Resolver::State {
    explicit State(Deliver d) : deliver(std::move(d)) {}
    ~State() {
        if (!done.exchange(true)) {
            runtime::run_on_main(
                [d = std::move(deliver)] { d(false, "The command ended without an answer"); });
        }
    }
    void settle(bool ok, std::string text) {
        if (done.exchange(true)) {
            return;
        }
        runtime::run_on_main(
            [d = deliver, ok, text = std::move(text)]() mutable { d(ok, std::move(text)); });
    }
    Deliver deliver;
    std::atomic<bool> done{false};
};

Resolver::Resolver(Deliver deliver) : state_(std::make_shared<State>(std::move(deliver))) {}

void Resolver::resolve(const nlohmann::json& value) const {
    // Serialise on the calling thread so the main thread only hands text over.
    std::string text;
    try {
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        state_->settle(false,
                       std::string("The command's answer could not be serialised: ") + e.what());
        return;
    }
    state_->settle(true, std::move(text));
}

void Resolver::resolve_ordered(const nlohmann::ordered_json& value) const {
    std::string text;
    try {
        text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
        state_->settle(false,
                       std::string("The command's answer could not be serialised: ") + e.what());
        return;
    }
    state_->settle(true, std::move(text));
}

void Resolver::resolve_text(std::string json_text) const {
    state_->settle(true, std::move(json_text));
}

void Resolver::reject(std::string message) const {
    state_->settle(false, std::move(message));
}

bool Resolver::settled() const {
    return state_->done.load();
}

}  // namespace devodiz::framework
