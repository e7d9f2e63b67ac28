#pragma once

#include <boost/asio/any_io_executor.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace devodiz::server {

/// One open connection as the table sees it.
class ConnectionSlot : public std::enable_shared_from_this<ConnectionSlot> {
  public:
    explicit ConnectionSlot(boost::asio::any_io_executor strand) : strand_(std::move(strand)) {}

    /// Whether the connection waits for a request with nothing of one received and nothing left
    /// to send; any thread may read it, the connection sets it.
    void set_idle(bool idle);
    bool idle() const { return idle_.load(std::memory_order_relaxed); }
    std::int64_t idle_since() const { return idle_since_.load(std::memory_order_relaxed); }

    /// What ends the connection, set by whoever owns its socket at the moment and cleared before
    /// that owner lets go of it; both on the connection's strand.
    void set_closer(std::function<void()> closer) { closer_ = std::move(closer); }
    /// Asks the connection to end: runs its closer on its strand, now or once it is set.
    void request_close();

  private:
    friend class ConnectionTable;
    friend class ScopedCloser;

    boost::asio::any_io_executor strand_;
    std::atomic<bool> idle_{true};
    std::atomic<std::int64_t> idle_since_{0};                        // steady clock, ns
    std::function<void()> closer_;                                   // on the strand only
    bool close_requested_ = false;                                   // on the strand only
    bool evicted_ = false;                                           // under the table's mutex
    std::list<std::shared_ptr<ConnectionSlot>>::iterator position_;  // under the table's mutex
};

/// The open connections, so that a connection beyond the cap can close the one that matters
/// least. Shared by the listener and every connection; any thread.
class ConnectionTable {
  public:
    explicit ConnectionTable(std::size_t capacity) : capacity_(capacity) {}

    /// Admits a new connection served on `strand`. When the table is full it first asks the
    /// longest idle connection to close, or the oldest connection when none is idle.
    std::shared_ptr<ConnectionSlot> admit(boost::asio::any_io_executor strand);
    /// The connection has ended.
    void leave(const std::shared_ptr<ConnectionSlot>& slot);

    std::size_t size() const;

    std::size_t capacity() const { return capacity_; }

  private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<std::shared_ptr<ConnectionSlot>> slots_;  // oldest first
    std::size_t counted_ = 0;                           // not evicted
};

/// Keeps a connection in the table for as long as it lives.
class TableMembership {
  public:
    TableMembership(std::shared_ptr<ConnectionTable> table, std::shared_ptr<ConnectionSlot> slot)
        : table_(std::move(table)), slot_(std::move(slot)) {}
    ~TableMembership() { table_->leave(slot_); }
    ConnectionSlot& slot() const { return *slot_; }
    TableMembership(const TableMembership&) = delete;
    TableMembership& operator=(const TableMembership&) = delete;

  private:
    std::shared_ptr<ConnectionTable> table_;
    std::shared_ptr<ConnectionSlot> slot_;
};

/// Sets a connection's closer for a scope and clears it at the end of it.
class ScopedCloser {
  public:
    ScopedCloser(ConnectionSlot& slot, std::function<void()> closer);
    ~ScopedCloser() { slot_.set_closer({}); }
    ScopedCloser(const ScopedCloser&) = delete;
    ScopedCloser& operator=(const ScopedCloser&) = delete;

  private:
    ConnectionSlot& slot_;
};

}  // namespace devodiz::server
