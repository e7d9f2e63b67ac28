#include "dbus_interceptor/forward_queue.hpp"

#include "dbus_interceptor/forward_limits.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>

#include <cstdio>
#include <exception>

namespace devodiz::dbus_interceptor {
namespace asio = boost::asio;

std::shared_ptr<ForwardQueue> ForwardQueue::create(asio::any_io_executor executor,
                                                   Deliver deliver) {
    return std::shared_ptr<ForwardQueue>(new ForwardQueue(std::move(executor), std::move(deliver)));
}

ForwardQueue::ForwardQueue(asio::any_io_executor executor, Deliver deliver)
    : strand_(asio::make_strand(std::move(executor))), deliver_(std::move(deliver)) {}

void ForwardQueue::submit(std::string record_text) {
    asio::post(strand_, [self = shared_from_this(), record = std::move(record_text)]() mutable {
        if (self->waiting_.size() >= k_waiting_forwards) {
            self->waiting_.pop_front();
            if (!self->dropping_) {
                self->dropping_ = true;
                std::fprintf(stderr,
                             "The agent is not taking notifications; dropping the oldest "
                             "waiting ones (more than %zu wait).\n",
                             k_waiting_forwards);
            }
        }
        self->waiting_.push_back(std::move(record));
        self->start_next();
    });
}

void ForwardQueue::start_next() {
    if (forwarding_ || waiting_.empty()) {
        return;
    }
    std::string record = std::move(waiting_.front());
    waiting_.pop_front();
    if (waiting_.empty()) {
        dropping_ = false;  // the burst is over
    }
    forwarding_ = true;
    auto ended = [self = shared_from_this()](std::exception_ptr failure) {
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "A notification forward failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "A notification forward failed.\n");
            }
        }
        asio::post(self->strand_, [self] {
            self->forwarding_ = false;
            self->start_next();
        });
    };
    asio::co_spawn(strand_, deliver_(std::move(record)), std::move(ended));
}

}  // namespace devodiz::dbus_interceptor
