// One random identifier per installation, kept in "installation_id.dat" in the persistent data folder
// and reused on every launch. Every service that needs it builds its own provider; they all read the same
// file, so they agree.
#pragma once

#include <string>

namespace pellora {

class InstallationIdProvider {
 public:
  static constexpr const char* FileName = "/installation_id.dat";
  static constexpr const char* LegacyFileName = "/game_event_iid.dat";

  // Reads the identifier, or creates one and writes it.
  InstallationIdProvider();

  const std::string& GetInstallationId() const { return installationId_; }
  // Whether the identifier came from the legacy file this launch (never: that format is not read).
  bool InstallationIdFromLegacy() const { return installationIdFromLegacy_; }

 private:
  std::string installationId_;
  bool installationIdFromLegacy_ = false;
};

}  // namespace pellora
