// The four addresses of one web service: worldwide and China, development and production.
#pragma once

#include <string>

namespace pellora {

struct UrlPack {
  std::string WwDevUrl;
  std::string WwProdUrl;
  std::string CnDevUrl;
  std::string CnProdUrl;
};

}  // namespace pellora
