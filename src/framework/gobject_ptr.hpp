#pragma once

#include <glib-object.h>

#include <utility>

namespace devodiz::framework {

/// Owns one reference to a reference-counted GLib value; `Refs` says how one is adopted, taken
/// and dropped for that kind of value.
template <class T, class Refs>
class GRefPtr {
  public:
    GRefPtr() = default;
    /// Takes over a reference the caller already owns (a "transfer full" return value).
    static GRefPtr adopt(T* p) {
        GRefPtr r;
        r.p_ = p ? Refs::adopt(p) : nullptr;
        return r;
    }
    /// Adds a reference of its own to a borrowed pointer.
    static GRefPtr ref(T* p) {
        GRefPtr r;
        r.p_ = p ? Refs::ref(p) : nullptr;
        return r;
    }
    GRefPtr(const GRefPtr& o) : p_(o.p_ ? Refs::ref(o.p_) : nullptr) {}
    GRefPtr(GRefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    GRefPtr& operator=(GRefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~GRefPtr() { reset(); }

    void reset() {
        if (p_) {
            Refs::unref(std::exchange(p_, nullptr));
        }
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

template <class T>
struct GObjectRefs {
    static T* adopt(T* p) { return p; }
    static T* ref(T* p) { return static_cast<T*>(g_object_ref(p)); }
    static void unref(T* p) { g_object_unref(p); }
};

/// A floating GVariant (a new one) is made full on adoption, and a full one (a call's reply) is
/// taken as it is, so the owner holds exactly one full reference either way.
struct GVariantRefs {
    static GVariant* adopt(GVariant* p) { return g_variant_take_ref(p); }
    static GVariant* ref(GVariant* p) { return g_variant_ref(p); }
    static void unref(GVariant* p) { g_variant_unref(p); }
};

/// Owns one strong reference to a GObject.
template <class T>
using GObjectPtr = GRefPtr<T, GObjectRefs<T>>;

/// Owns one reference to a GVariant.
using GVariantPtr = GRefPtr<GVariant, GVariantRefs>;

struct GBytesRefs {
    static GBytes* adopt(GBytes* p) { return p; }
    static GBytes* ref(GBytes* p) { return g_bytes_ref(p); }
    static void unref(GBytes* p) { g_bytes_unref(p); }
};

/// Owns one reference to a GBytes.
using GBytesPtr = GRefPtr<GBytes, GBytesRefs>;

/// A reference-counted value with reference functions of its own (a WebKit user script); the
/// header that declares them names the wrapper.
template <class Script, Script* (*Ref)(Script*), void (*Unref)(Script*)>
struct BoxedRefs {
    static Script* adopt(Script* p) { return p; }
    static Script* ref(Script* p) { return Ref(p); }
    static void unref(Script* p) { Unref(p); }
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
