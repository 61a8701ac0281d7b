// Base of everything that lives in a scene and can be destroyed while others still refer to it.
// `Ref<T>` is the weak handle of DESIGN: it reads as none once its target is destroyed.
#pragma once

#include <memory>

namespace engine {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A handle that outlives the object; reads false once the object is gone.
  std::shared_ptr<const bool> AliveFlag() const { return alive_; }

 protected:
  // Marks the object dead before its destructor runs (destruction requested, callbacks running).
  void MarkDead() { *alive_ = false; }
  bool IsAlive() const { return *alive_; }

 private:
  std::shared_ptr<bool> alive_;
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
