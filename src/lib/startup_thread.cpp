#include "lib/startup_thread.hpp"

#include <pthread.h>

#include <cstring>

namespace devodiz::lib {
namespace {

/// Owns an initialised pthread attribute object.
class ThreadAttr {
  public:
    ThreadAttr() { ok_ = ::pthread_attr_init(&attr_) == 0; }
    ~ThreadAttr() {
        if (ok_) {
            ::pthread_attr_destroy(&attr_);
        }
    }
    ThreadAttr(const ThreadAttr&) = delete;
    ThreadAttr& operator=(const ThreadAttr&) = delete;
    bool ok() const { return ok_; }
    pthread_attr_t* get() { return &attr_; }

  private:
    pthread_attr_t attr_{};
    bool ok_ = false;
};

void* trampoline(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_size,
                                                          const std::function<void()>& work) {
    ThreadAttr attr;
    if (!attr.ok() || ::pthread_attr_setstacksize(attr.get(), stack_size) != 0) {
        return std::unexpected("unable to create thread with 8MiB stack");
    }
    pthread_t thread{};
    if (::pthread_create(&thread, attr.get(), &trampoline,
                         const_cast<std::function<void()>*>(&work)) != 0) {
        return std::unexpected("unable to create thread with 8MiB stack");
    }
    ::pthread_join(thread, nullptr);
    return {};
}

}  // namespace devodiz::lib
