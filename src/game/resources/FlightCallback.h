// What runs when a flight of icons lands: a copyable function object with no arguments, like
// std::function<void()>, but kept inline in a room of kSize bytes instead of on the heap. Flights are
// started all game long with callbacks that capture a handle or two (a Ref is 24 bytes, more than
// std::function keeps inline), so that each would otherwise cost an allocation. A callable larger than
// the room is kept on the heap, as std::function keeps it.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace pellora {

class FlightCallback {
 public:
  static constexpr std::size_t kSize = 64;

  FlightCallback() = default;
  FlightCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class F, class T = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<T, FlightCallback> && std::is_invocable_r_v<void, T&>>>
  FlightCallback(F&& callable) {  // NOLINT(google-explicit-constructor)
    static_assert(std::is_copy_constructible_v<T>);
    if constexpr (std::is_same_v<T, std::function<void()>> || std::is_pointer_v<T>) {
      if (!callable) return;  // an empty function is no callback
    }
    if constexpr (kInline<T>) {
      ::new (static_cast<void*>(room_)) T(std::forward<F>(callable));
      ops_ = &kOps<T>;
    } else {
      ::new (static_cast<void*>(room_)) T*(new T(std::forward<F>(callable)));
      ops_ = &kHeapOps<T>;
    }
  }

  FlightCallback(const FlightCallback& other) : ops_(other.ops_) {
    if (ops_ != nullptr) ops_->copy(other.room_, room_);
  }
  FlightCallback(FlightCallback&& other) noexcept : ops_(other.ops_) {
    if (ops_ != nullptr) {
      ops_->move(other.room_, room_);
      other.ops_ = nullptr;
    }
  }
  FlightCallback& operator=(const FlightCallback& other) {
    if (this != &other) {
      FlightCallback copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  FlightCallback& operator=(FlightCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.ops_ != nullptr) {
        other.ops_->move(other.room_, room_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
      }
    }
    return *this;
  }
  FlightCallback& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~FlightCallback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty callback throws std::bad_function_call, as std::function does.
  void operator()() const {
    if (ops_ == nullptr) throw std::bad_function_call();
    ops_->call(const_cast<unsigned char*>(room_));
  }

 private:
  struct Ops {
    void (*call)(void* callable);
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to);  // leaves `from` destroyed
    void (*destroy)(void* callable);
  };
  template <class T>
  static constexpr bool kInline =
      sizeof(T) <= kSize && alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;
  template <class T>
  static constexpr Ops kOps = {
      [](void* callable) { (*static_cast<T*>(callable))(); },
      [](const void* from, void* to) { ::new (to) T(*static_cast<const T*>(from)); },
      [](void* from, void* to) {
        ::new (to) T(std::move(*static_cast<T*>(from)));
        static_cast<T*>(from)->~T();
      },
      [](void* callable) { static_cast<T*>(callable)->~T(); },
  };
  // Too large for the room: the room holds a pointer to it.
  template <class T>
  static constexpr Ops kHeapOps = {
      [](void* room) { (**static_cast<T**>(room))(); },
      [](const void* from, void* to) { ::new (to) T*(new T(**static_cast<T* const*>(from))); },
      [](void* from, void* to) { ::new (to) T*(*static_cast<T**>(from)); },
      [](void* room) { delete *static_cast<T**>(room); },
  };

  void Reset() {
    if (ops_ != nullptr) {
      ops_->destroy(room_);
      ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char room_[kSize];
  const Ops* ops_ = nullptr;
};

}  // namespace pellora
