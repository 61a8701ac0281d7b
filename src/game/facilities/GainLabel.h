// The floating "+amount" label that facilities show when they pay out: taken from the pool at a place,
// played, and given back to the pool when its animations end.
#pragma once

namespace engine {
class ObjectTemplate;
class Transform;
}  // namespace engine

namespace pellora {

class CurrencySOImpl;

// Nothing shows without a template, a place or a pool.
void ShowGainLabel(const engine::ObjectTemplate* labelTemplate, const engine::Transform* at, int amount,
                   CurrencySOImpl* currency);

}  // namespace pellora
