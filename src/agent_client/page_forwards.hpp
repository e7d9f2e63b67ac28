#pragma once

#include "agent_client/agent_exchange.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devodiz::agent_client {

/// The agent forwards each web view's page has running, so that a page that is left (it
/// navigates, reloads or its view closes) takes them with it: their connections close at once
/// instead of waiting on an agent that may never answer, for a page that is gone. Thread-safe;
/// interruptions run after the lock is released.
class PageForwards {
  public:
    /// A running forward's place in the table; leaving it forgets the forward.
    class Membership {
      public:
        Membership() = default;
        Membership(PageForwards* owner, std::uint64_t key) : owner_(owner), key_(key) {}
        Membership(Membership&& other) noexcept;
        Membership& operator=(Membership&& other) noexcept;
        Membership(const Membership&) = delete;
        Membership& operator=(const Membership&) = delete;
        ~Membership() { reset(); }
        void reset();

      private:
        PageForwards* owner_ = nullptr;  // not owned; outlives every forward
        std::uint64_t key_ = 0;
    };

    /// A forward that the page of view `page` asked for starts; `interrupt` ends it when that
    /// page is left while the membership lasts.
    Membership join(const std::string& page, std::shared_ptr<ExchangeInterrupt> interrupt);

    /// The page of view `page` is left: every forward it started is interrupted.
    void page_left(const std::string& page);

    /// Forwards running now.
    std::size_t size() const;

  private:
    struct Running {
        std::string page;
        std::shared_ptr<ExchangeInterrupt> interrupt;
    };
    void remove(std::uint64_t key);

    mutable std::mutex mutex_;
    std::map<std::uint64_t, Running> running_;
    std::uint64_t next_key_ = 1;
};

}  // namespace devodiz::agent_client
