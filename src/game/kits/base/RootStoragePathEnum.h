// The folders a Storage file can live under.
#pragma once

namespace pellora {

enum class RootStoragePathEnum {
  DataPath = 0,        // the application's own folder (next to the program)
  Persistent = 1,      // the persistent data folder, where saves live
  StreamingAsset = 2,  // content shipped with the application
  Cache = 3,           // the temporary cache folder
};

}  // namespace pellora
