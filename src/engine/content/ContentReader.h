// Reads a content file in one pass over its text, without a document of the whole file: each template's
// objects come out as a flat list with their header values (the few common forms already converted),
// each component as its list of members (small JSON values), each data asset as a JSON value. ContentDatabase checks what was
// read; a template's first build turns its list into its build plan (TemplatePlan) with CompileTemplate.
//
// The text is read as the JSON library reads it: the same numbers to the bit, invalid UTF-8 and broken
// or trailing text refused, a byte-order mark skipped, the end at a zero byte, the last of two equal keys
// kept. Nesting deeper
// than `maxNesting` containers below the root stops the reading (`tooDeep`), before anything recurses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/TemplatePlan.h"
#include "engine/content/TypeRegistry.h"

namespace engine::content {

struct ContentFile {
  // How a member of the file's object (or of an object of a template) was authored.
  enum class Kind : std::uint8_t { Absent, Array, Other };

  // A vector authored as a header value: three numbers are converted as read; anything else is kept
  // as JSON for the header's reader to report.
  struct Vector {
    bool present = false;
    bool converted = false;
    glm::vec3 value{0};
    nlohmann::json json;
  };
  // One component as authored: its members in file order (an object), or the value that stands where
  // an object should.
  struct Component {
    bool isObject = true;
    std::vector<std::pair<std::string, nlohmann::json>> members;
    nlohmann::json value;
  };
  // One object of a template as authored, before its checks.
  struct Object {
    int parent = -1;
    int depth = 0;  // objects above it in the template
    bool isObject = true;
    std::uint8_t present = 0;  // bits of the header values below that the object has
    nlohmann::json name, prefab, active, tag, layer;
    Vector position, rotation, scale;
    Kind components = Kind::Absent;
    Kind children = Kind::Absent;
    std::vector<Component> componentList;
  };
  enum Present : std::uint8_t { kName = 1, kPrefab = 2, kActive = 4, kTag = 8, kLayer = 16 };
  struct Template {
    std::vector<Object> objects;  // [0] is the root; not an object when the element was none
  };

  bool tooDeep = false;
  bool valid = false;   // the whole text is one JSON value
  bool isObject = false;  // ... and an object
  std::vector<std::string> unknownSections;
  Kind templatesKind = Kind::Absent;
  Kind assetsKind = Kind::Absent;
  std::vector<Template> templates;
  std::vector<nlohmann::json> assets;
};

// Reads `text` into `out`; false when it is not valid JSON or nests too deep (see `out.tooDeep`). The
// text is used as the reader's scratch space: it is not kept as it was.
bool ReadContentText(std::string& text, int maxNesting, ContentFile& out);

// The build plan of one template as read, with the checks and messages of building (faults are kept in
// the plan, not reported) and the types registered now; takes the template's values out of `read`.
TemplatePlan CompileTemplate(ContentFile::Template& read, const TypeRegistry& registry, const std::string& file,
                             const class ContentDatabase& database);

}  // namespace engine::content
