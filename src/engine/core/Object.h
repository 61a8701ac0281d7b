// Base of everything that lives in a scene and can be destroyed while others still refer to it.
// `Ref<T>` is the weak handle of DESIGN: it reads as none once its target is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "engine/core/ObjectPool.h"

namespace engine {

class Object {
 public:
  Object() = default;
  virtual ~Object() {
    if (flag_ != nullptr) *flag_ = false;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects and components live in the object pool (see ObjectPool.h). Deleting through a base calls
  // the sized form with the size of the object's own type (the destructor is virtual).
  static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
  static void operator delete(void* slot, std::size_t size) noexcept { ObjectPool::Free(slot, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* slot, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(slot, align);
  }
  static void* operator new(std::size_t /*size*/, void* where) noexcept { return where; }
  static void operator delete(void* /*slot*/, void* /*where*/) noexcept {}

  // A handle that outlives the object; reads false once the object is gone. The flag is made on the
  // first request: most objects of a world are never the target of a weak handle, and a world holds
  // hundreds of thousands of them.
  std::shared_ptr<const bool> AliveFlag() const {
    if (flag_ == nullptr) flag_ = std::make_shared<bool>(!dead_);
    return flag_;
  }

 protected:
  // Marks the object dead before its destructor runs (destruction requested, callbacks running).
  void MarkDead() {
    dead_ = true;
    if (flag_ != nullptr) *flag_ = false;
  }
  bool IsAlive() const { return !dead_; }

 private:
  mutable std::shared_ptr<bool> flag_;
  bool dead_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : target_(target), alive_(target != nullptr ? target->AliveFlag() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : target_(other.Get()), alive_(target_ != nullptr ? target_->AliveFlag() : nullptr) {}

  T* Get() const { return alive_ != nullptr && *alive_ ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

}  // namespace engine
