// A multicast event. The handler list is copied on write: raising takes a snapshot, so a handler may add or
// remove handlers (itself included) while the event is raised; the change applies from the next raise.
// Subscriptions return a token; removing by token is exact.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    EventToken token = ++lastToken_;
    next->push_back({token, std::move(handler)});
    handlers_ = std::move(next);
    return token;
  }

  // Returns whether a handler was removed.
  bool Remove(EventToken token) {
    if (!handlers_) return false;
    auto next = std::make_shared<List>();
    next->reserve(handlers_->size());
    bool removed = false;
    for (const auto& entry : *handlers_) {
      if (entry.token == token) {
        removed = true;
      } else {
        next->push_back(entry);
      }
    }
    if (removed) handlers_ = next->empty() ? nullptr : std::move(next);
    return removed;
  }

  void Clear() { handlers_.reset(); }
  bool Empty() const { return !handlers_; }
  std::size_t Count() const { return handlers_ ? handlers_->size() : 0; }

  // An event without handlers is not raised.
  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = handlers_;
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.handler(args...);
  }

  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> handlers_;
  EventToken lastToken_ = 0;
};

}  // namespace engine
