// Records kept for reuse: Take() hands out a free record or makes one more, Give() takes it back. Each
// record is an allocation of its own, so it never moves while handed out, and none is freed before the
// pool; once as many records have been made as were ever out at one time, neither call allocates. Not
// locked: a pool shared between threads is guarded by its owner.
#pragma once

#include <memory>
#include <vector>

namespace engine {

template <typename T>
class RecordPool {
 public:
  // A record as it was last given back (a new one default-constructed): the caller sets what it uses.
  T& Take() {
    if (!free_.empty()) {
      T* record = free_.back();
      free_.pop_back();
      return *record;
    }
    all_.push_back(std::make_unique<T>());
    free_.reserve(all_.size());  // giving every record back never allocates
    return *all_.back();
  }
  void Give(T& record) { free_.push_back(&record); }

 private:
  std::vector<std::unique_ptr<T>> all_;  // every record made
  std::vector<T*> free_;
};

}  // namespace engine
