#pragma once

#include <glib-object.h>

#include <utility>

namespace devodiz::framework {

/// Owns one strong reference to a GObject.
template <class T>
class GObjectPtr {
  public:
    GObjectPtr() = default;
    /// Takes over a reference the caller already owns (a "transfer full" return value).
    static GObjectPtr adopt(T* p) {
        GObjectPtr r;
        r.p_ = p;
        return r;
    }
    /// Adds a reference of its own to a borrowed pointer.
    static GObjectPtr ref(T* p) {
        GObjectPtr r;
        r.p_ = p ? static_cast<T*>(g_object_ref(p)) : nullptr;
        return r;
    }
    GObjectPtr(const GObjectPtr& o) : p_(o.p_ ? static_cast<T*>(g_object_ref(o.p_)) : nullptr) {}
    GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~GObjectPtr() { reset(); }

    void reset() {
        if (p_) {
            g_object_unref(std::exchange(p_, nullptr));
        }
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

/// Owns one reference to a GVariant; a floating one is sunk on adoption.
class GVariantPtr {
  public:
    GVariantPtr() = default;
    static GVariantPtr adopt(GVariant* p) {
        GVariantPtr r;
        r.p_ = p ? g_variant_ref_sink(p) : nullptr;
        return r;
    }
    GVariantPtr(const GVariantPtr& o) : p_(o.p_ ? g_variant_ref(o.p_) : nullptr) {}
    GVariantPtr(GVariantPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    GVariantPtr& operator=(GVariantPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~GVariantPtr() { reset(); }

    void reset() {
        if (p_) {
            g_variant_unref(std::exchange(p_, nullptr));
        }
    }
    GVariant* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    GVariant* p_ = nullptr;
};

/// Owns a g_malloc'ed C string.
class GCharPtr {
  public:
    explicit GCharPtr(char* p = nullptr) : p_(p) {}
    GCharPtr(const GCharPtr&) = delete;
    GCharPtr& operator=(const GCharPtr&) = delete;
    GCharPtr(GCharPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~GCharPtr() { g_free(p_); }
    const char* get() const { return p_; }

  private:
    char* p_;
};

/// Owns a GError.
class GErrorPtr {
  public:
    GErrorPtr() = default;
    GErrorPtr(const GErrorPtr&) = delete;
    GErrorPtr& operator=(const GErrorPtr&) = delete;
    ~GErrorPtr() {
        if (e_) {
            g_error_free(e_);
        }
    }
    GError** out() { return &e_; }
    GError* get() const { return e_; }
    const char* message() const { return e_ ? e_->message : "unknown error"; }
    explicit operator bool() const { return e_ != nullptr; }

  private:
    GError* e_ = nullptr;
};

}  // namespace devodiz::framework
