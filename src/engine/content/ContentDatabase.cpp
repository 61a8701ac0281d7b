#include "engine/content/ContentDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::content {

bool IsReservedKey(const std::string& key) {
  return key == "type" || key == "name" || key == "enabled" || key == "$comment";
}

namespace {
constexpr int kMaxNesting = 512;

// The document reader of the JSON library, stopping at the first container nested more than `limit`
// levels below the root (rather than reading all of it and measuring afterwards).
class DepthLimitedDocument {
 public:
  DepthLimitedDocument(Json& root, int limit) : dom_(root, false), limit_(limit) {}

  bool tooDeep = false;
  bool errored() const { return dom_.is_errored(); }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& k) { return dom_.key(k); }
  bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
  bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
  bool end_object() {
    --open_;
    return dom_.end_object();
  }
  bool end_array() {
    --open_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    return dom_.parse_error(position, token, e);
  }

 private:
  // The root is level 0: `limit` containers may enclose a value, not more.
  bool Open() {
    if (++open_ > limit_ + 1) {
      tooDeep = true;
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int limit_;
  int open_ = 0;
};

bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  Log::Error("[Content] " + message);
  return false;
}
}  // namespace

bool ContentDatabase::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot open the file");
  // Read in one piece into a string of the file's size: a world file is megabytes.
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return Fail(error, path + ": cannot read the file");
  return LoadText(text, path, error);
}

bool ContentDatabase::LoadText(const std::string& text, const std::string& fileName, std::string* error) {
  // Copying and building a tree recurse once per level: a file nested deeper than any authored content
  // is refused before either runs out of stack.
  Json doc;
  DepthLimitedDocument reader(doc, kMaxNesting);
  const bool parsed = Json::sax_parse(text, &reader);
  if (reader.tooDeep) {
    return Fail(error, fileName + ": nests more than " + std::to_string(kMaxNesting) + " levels deep");
  }
  if (!parsed || reader.errored()) return Fail(error, fileName + ": not valid JSON");
  if (!doc.is_object()) return Fail(error, fileName + ": a content file must be a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "templates" && it.key() != "assets" && it.key() != "$comment") {
      return Fail(error, fileName + ": unknown section '" + it.key() + "'");
    }
  }

  // Check names first, so that a bad file leaves the database as it was.
  std::vector<std::pair<std::string, Json*>> templates;
  std::vector<std::tuple<std::string, const TypeRegistry::Type*, const Json*>> assets;
  std::set<std::string> seen;
  if (auto t = doc.find("templates"); t != doc.end()) {
    if (!t->is_array()) return Fail(error, fileName + ": 'templates' must be an array");
    for (Json& node : *t) {
      if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        return Fail(error, fileName + ": every template needs a \"name\"");
      }
      std::string name = node["name"].get<std::string>();
      if (templates_.count(name) != 0 || !seen.insert("t:" + name).second) {
        return Fail(error, fileName + ": " + name + ": a template of that name exists already");
      }
      templates.emplace_back(name, &node);
    }
  }
  if (auto a = doc.find("assets"); a != doc.end()) {
    if (!a->is_array()) return Fail(error, fileName + ": 'assets' must be an array");
    for (const Json& node : *a) {
      if (!node.is_object() || !node.contains("name") || !node["name"].is_string() || !node.contains("type") ||
          !node["type"].is_string()) {
        return Fail(error, fileName + ": every asset needs a \"type\" and a \"name\"");
      }
      std::string name = node["name"].get<std::string>();
      const TypeRegistry::Type* type = registry_.FindAsset(node["type"].get<std::string>());
      if (type == nullptr) {
        return Fail(error, fileName + ": " + name + ": unknown asset type '" + node["type"].get<std::string>() + "'");
      }
      if (assets_.count(name) != 0 || !seen.insert("a:" + name).second) {
        return Fail(error, fileName + ": " + name + ": an asset of that name exists already");
      }
      assets.emplace_back(name, type, &node);
    }
  }

  // Templates are registered before assets are read, so that assets may link them.
  std::vector<std::string> addedTemplates;
  // The template takes its tree out of the document (a world's tree is tens of megabytes in memory).
  for (auto& [name, node] : templates) {
    templates_[name] = std::make_unique<ContentTemplate>(name, fileName, std::move(*node), *this);
    addedTemplates.push_back(name);
  }
  std::vector<std::string> addedAssets;
  for (auto& [name, type, node] : assets) {
    std::unique_ptr<Object> created = type->create();
    std::unique_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(created.release()));
    asset->SetName(name);
    assets_[name] = std::move(asset);
    addedAssets.push_back(name);
  }
  ReadContext ctx;
  ctx.file = fileName;
  ctx.database = this;
  for (auto& [name, type, node] : assets) {
    ctx.objectPath = name;
    if (!type->read(*node, *assets_[name], ctx)) {
      for (const auto& n : addedAssets) assets_.erase(n);
      for (const auto& n : addedTemplates) templates_.erase(n);
      return Fail(error, ctx.error);
    }
  }
  for (const auto& n : addedAssets) assetOrder_.push_back(assets_[n].get());
  return true;
}

bool ContentDatabase::LoadFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(error, folder + ": no such content folder");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (!LoadFile(file, error)) return false;
  }
  return true;
}

const ContentTemplate* ContentDatabase::FindTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

DataAsset* ContentDatabase::FindAsset(const std::string& name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

bool ContentDatabase::ValidateTemplates(Scene& scratch, std::string* error) const {
  for (const auto& [name, t] : templates_) {
    bool active = true;
    std::string why;
    GameObject* root = t->Build(scratch, nullptr, active, why, 0);
    if (root == nullptr) return Fail(error, why);
    scratch.runtime().DestroyImmediate(root);
  }
  return true;
}

}  // namespace engine::content
