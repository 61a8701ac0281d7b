/*
 * Filters the kit's messages against one process-wide level before handing them to the engine log;
 * the prefixed string is built only once a message passes.
 */
#include "game/kits/ads/Debugger.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace pellora {
namespace {
// NONE keeps Info and Log silent until SetLogLevel runs; being atomic, it can be read without a
// lock.
std::atomic<KitLogLevel> level{KitLogLevel::NONE};
}  // namespace

void Debugger::SetLogLevel(KitLogLevel l) {
  level = l;
}

KitLogLevel Debugger::GetLogLevel() {
  return level;
}

void Debugger::Info(std::string_view message) {
  if (level == KitLogLevel::NONE) return;
  engine::Log::Info("[Ads-kit Info] " + std::string(message));
}

void Debugger::Log(std::string_view message) {
  if (level != KitLogLevel::LOG) return;
  engine::Log::Info("[Ads-kit Log] " + std::string(message));
}

void Debugger::Error(std::string_view message) {
  engine::Log::Error("[Ads-kit Log] " + std::string(message));
}

}  // namespace pellora
