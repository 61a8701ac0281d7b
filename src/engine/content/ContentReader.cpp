/*
 * Parses a content file in one pass, without building a JSON tree of the whole, into the sections,
 * objects and components of a ContentFile. ReadContentText runs RapidJSON over the text; its
 * events reach Handler, where a key only notes what comes next and Value, led by the frame on top
 * of a stack, decides where a scalar or container goes. Close undoes what the container's start
 * pushed. Wrong kinds of value are mostly recorded rather than refused, so that the caller can
 * name the problem; a handler method that returns false ends the parse.
 */
#include "engine/content/ContentReader.h"

#include <cmath>
#include <cstring>

#include "engine/content/RapidJson.h"

namespace engine::content {
namespace {

using Json = nlohmann::json;
using Kind = ContentFile::Kind;

// What a string made of escapes may hold that is not UTF-8: a surrogate half written as \uDC00 comes
// out of the reader as the three bytes ED B0 80, which the JSON library refuses.
bool HasEncodedSurrogate(const char* text, std::size_t length) {
  const char* end = text + length;
  for (const char* p = text; p != end;) {
    const void* found = std::memchr(p, 0xED, static_cast<std::size_t>(end - p));
    if (found == nullptr) return false;
    p = static_cast<const char*>(found) + 1;
    // Valid characters led by ED end at U+D7FF, the bytes ED 9F BF, and surrogates begin at ED A0
    // 80, so the second byte alone decides. ED cannot stand inside another character, whose later
    // bytes run from 80 to BF.
    if (p != end && static_cast<unsigned char>(*p) >= 0xA0) return true;
  }
  return false;
}

// One set serves both the file's own keys and an object's, so a key can be known and still be out
// of place: "name" at the top of a file is reported as an unknown section.
enum class Member : std::uint8_t {
  kOther,
  kName,
  kPrefab,
  kActive,
  kTag,
  kLayer,
  kPosition,
  kRotation,
  kScale,
  kComponents,
  kChildren,
  kTemplates,
  kAssets,
  kComment,
};

// Choosing by length first means a key is compared with four candidates at most, and often with
// none.
Member KeyOf(std::string_view key) {
  switch (key.size()) {
    case 3:
      return key == "tag" ? Member::kTag : Member::kOther;
    case 4:
      return key == "name" ? Member::kName : Member::kOther;
    case 5:
      return key == "layer" ? Member::kLayer : key == "scale" ? Member::kScale : Member::kOther;
    case 6:
      return key == "prefab" ? Member::kPrefab : key == "active" ? Member::kActive : key == "assets" ? Member::kAssets : Member::kOther;
    case 8:
      return key == "position" ? Member::kPosition
             : key == "rotation" ? Member::kRotation
             : key == "children" ? Member::kChildren
             : key == "$comment" ? Member::kComment
                                 : Member::kOther;
    case 9:
      return key == "templates" ? Member::kTemplates : Member::kOther;
    case 10:
      return key == "components" ? Member::kComponents : Member::kOther;
    default:
      return Member::kOther;
  }
}

// The reader's events turned into the file's parts. Each frame of the stack is a place in the file
// that knows what its values are: the file's sections, a template's objects, their components and
// children; leaf values are captured whole as JSON (Capture) or passed over (Skip).
class Handler {
 public:
  // `escapes`: whether the text holds a \u escape anywhere (else no string needs the surrogate check).
  Handler(ContentFile& out, int maxNesting, bool escapes) : out_(out), maxNesting_(maxNesting), escapes_(escapes) {
    // This frame is not popped by Close, since each container pushes its own above it;
    // frames_.back() therefore has a frame to return throughout the parse.
    frames_.push_back({Frame::kRoot});
  }

  bool Null() { return Scalar(Json()); }
  bool Bool(bool b) { return Scalar(Json(b)); }
  bool Int(int i) { return Scalar(Json(static_cast<Json::number_integer_t>(i))); }
  bool Uint(unsigned u) { return Scalar(Json(static_cast<Json::number_unsigned_t>(u))); }
  bool Int64(std::int64_t i) { return Scalar(Json(static_cast<Json::number_integer_t>(i))); }
  bool Uint64(std::uint64_t u) { return Scalar(Json(static_cast<Json::number_unsigned_t>(u))); }
  bool Double(double d) {
    // The JSON library refuses a number beyond the range of a double; the reader may make it infinite
    // or not a number.
    if (!std::isfinite(d)) return false;
    return Scalar(Json(d));
  }
  // The reader calls this only when told to pass numbers as strings, which ReadContentText does
  // not ask for.
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (escapes_ && HasEncodedSurrogate(text, length)) return false;
    return Scalar(Json(std::string(text, length)));
  }
  // Prepares the place for the value that follows. Repeated keys differ by frame: in a capture the
  // later value replaces the earlier one, while a component keeps both members in the order read.
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (escapes_ && HasEncodedSurrogate(text, length)) return false;
    Frame& top = frames_.back();
    switch (top.type) {
      case Frame::kCapture:
        // Adds the member as null, or finds it again if the key is repeated. The pointer is used
        // by the very next value, before another member can be added.
        pendingSlot_ = &captureStack_.back()->get_ref<Json::object_t&>()[std::string(text, length)];
        return true;
      case Frame::kSkip:
        return true;
      case Frame::kComponent:
        // The null is a placeholder that the kComponent case of Value fills through
        // members.back().
        Objects()[static_cast<std::size_t>(top.object)].componentList.back().members.emplace_back(
            std::string(text, length), Json());
        return true;
      case Frame::kFile:
        key_ = KeyOf(std::string_view(text, length));
        if (key_ == Member::kOther) pendingName_.assign(text, length);
        return true;
      default:  // kObject
        key_ = KeyOf(std::string_view(text, length));
        return true;
    }
  }
  // Open comes first, so a container past the limit leaves nothing half built.
  bool StartObject() { return Open() && Container(true); }
  bool StartArray() { return Open() && Container(false); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

 private:
  // One place in the file that is still open. Most containers have a frame of their own, but a
  // single kCapture or kSkip frame covers a whole subtree.
  struct Frame {
    enum Type : std::uint8_t {
      kRoot,
      kFile,
      kTemplates,
      kAssets,
      kObject,
      kComponents,
      kComponent,
      kChildren,
      kVector,
      kCapture,
      kSkip
    };
    Frame(Type t, int objectIndex = -1, int open = 0) : type(t), object(objectIndex), depth(open) {}
    Type type;
    int object = -1;  // kObject, kComponents, kChildren: the object's index in its template
    int depth = 0;    // kSkip: containers open inside it
    ContentFile::Vector* vector = nullptr;  // kVector: where the numbers go
    // Held as JSON rather than floats, so that a vector which turns out malformed can be handed on
    // exactly as it was written.
    Json numbers[3];
    int count = 0;
  };

  // The template being read is the last one. Its objects lie flat in reading order, a parent
  // before its children, so whatever follows an open object descends from it. Frames keep indices
  // because adding an object may move the others.
  std::vector<ContentFile::Object>& Objects() { return out_.templates.back().objects; }

  bool Open() {
    // The extra one is the file's own object: with a limit of 512 the 513th open container passes
    // and the 514th stops the parse.
    if (++open_ > maxNesting_ + 1) {
      out_.tooDeep = true;
      return false;
    }
    return true;
  }

  // Where the next value of the frame on top goes, for a scalar or the start of a container.
  bool Scalar(Json&& value) { return Value(&value, false, false); }
  bool Container(bool isObject) { return Value(nullptr, true, isObject); }

  void Skip(bool container) {
    // A scalar is passed over by doing nothing. A container counts itself as open: for {"a": [1]}
    // depth goes 1, 2, 1, 0, and the frame goes with the last.
    if (container) frames_.push_back({Frame::kSkip, -1, 1});
  }

  // Captures a value whole into `slot`.
  void Capture(Json& slot, Json* scalar, bool isObject) {
    // A scalar is complete at once and needs no frame.
    if (scalar != nullptr) {
      slot = std::move(*scalar);
      return;
    }
    slot = isObject ? Json::object() : Json::array();
    // The slot's address must hold until the capture ends; it does, because meanwhile values are
    // added only inside the slot and not to the list that holds it.
    captureStack_.assign(1, &slot);
    frames_.push_back({Frame::kCapture});
  }

  // The slot for the next value inside a capture.
  Json* CaptureSlot() {
    // Growing this array may move its items, but the ones already there are closed and
    // captureStack_ holds no pointer to them.
    Json* top = captureStack_.back();
    if (top->is_array()) {
      auto& items = top->get_ref<Json::array_t&>();
      items.emplace_back();
      return &items.back();
    }
    return pendingSlot_;
  }

  void HeaderValue(int index, ContentFile::Present bit, Json ContentFile::Object::*member, Json* scalar,
                   bool isObject) {
    ContentFile::Object& object = Objects()[static_cast<std::size_t>(index)];
    // Set whatever the value is, null included, so a reader of the object can tell an absent key
    // from a badly typed one.
    object.present |= bit;
    Capture(object.*member, scalar, isObject);
  }

  // Ends in one of two forms: `converted` with three floats, or anything else kept in `json`.
  // Resetting both first means a repeated key leaves nothing of the earlier value.
  void VectorValue(ContentFile::Vector& vector, Json* scalar, bool container, bool isObject) {
    vector.present = true;
    vector.converted = false;
    vector.json = Json();
    if (container && !isObject) {
      Frame frame{Frame::kVector};
      // Points into an object of the template, which stays in place because no object is added
      // while the vector is open.
      frame.vector = &vector;
      frames_.push_back(std::move(frame));
      return;
    }
    Capture(vector.json, scalar, isObject);
  }

  // A vector being read turns out not to be three numbers: what was read becomes JSON and the rest is
  // captured onto it.
  void VectorToCapture() {
    Frame& frame = frames_.back();
    Json& json = frame.vector->json;
    json = Json::array();
    // For [1, 2, "x"] this rebuilds [1, 2]; the caller then adds "x" through the capture.
    for (int i = 0; i < frame.count; ++i) json.push_back(std::move(frame.numbers[i]));
    // Replaces the frame instead of pushing one, so that the vector's single closing bracket still
    // matches a single frame.
    frame = Frame{Frame::kCapture};
    captureStack_.assign(1, &json);
  }

  // Takes either a scalar or, with `scalar` null, the start of a container. Pushing a frame may
  // move the others, so no case touches `top` after a push.
  bool Value(Json* scalar, bool container, bool isObject) {
    Frame& top = frames_.back();
    switch (top.type) {
      case Frame::kRoot:
        out_.isObject = container && isObject;
        if (out_.isObject) {
          frames_.push_back({Frame::kFile});
        } else {
          // The rest is still parsed, so a file such as [1, 2] comes out as valid but not an
          // object, and the caller can say which.
          Skip(container);
        }
        return true;

      case Frame::kFile:
        switch (key_) {
          case Member::kTemplates:
            out_.templatesKind = container && !isObject ? Kind::Array : Kind::Other;
            // A second "templates" replaces the first, even when it is not an array.
            out_.templates.clear();
            if (out_.templatesKind == Kind::Array) {
              frames_.push_back({Frame::kTemplates});
            } else {
              Skip(container);
            }
            return true;
          case Member::kAssets:
            out_.assetsKind = container && !isObject ? Kind::Array : Kind::Other;
            out_.assets.clear();
            if (out_.assetsKind == Kind::Array) {
              frames_.push_back({Frame::kAssets});
            } else {
              Skip(container);
            }
            return true;
          case Member::kComment:
            Skip(container);
            return true;
          default:
            // pendingName_ is filled only for keys KeyOf does not know; for the others it may hold
            // an older name, so KeyName supplies the text.
            out_.unknownSections.push_back(key_ == Member::kOther ? pendingName_ : std::string(KeyName(key_)));
            Skip(container);
            return true;
        }

      case Frame::kTemplates: {
        ContentFile::Template& t = out_.templates.emplace_back();
        // Added even for an entry that is not an object, so every template has a root to look at
        // and isObject tells what was found.
        ContentFile::Object& root = t.objects.emplace_back();
        root.isObject = container && isObject;
        if (root.isObject) {
          frames_.push_back({Frame::kObject, 0});
        } else {
          Skip(container);
        }
        return true;
      }

      case Frame::kAssets:
        Capture(out_.assets.emplace_back(), scalar, isObject);
        return true;

      case Frame::kObject: {
        const int index = top.object;
        switch (key_) {
          case Member::kName:
            HeaderValue(index, ContentFile::kName, &ContentFile::Object::name, scalar, isObject);
            return true;
          case Member::kPrefab:
            HeaderValue(index, ContentFile::kPrefab, &ContentFile::Object::prefab, scalar, isObject);
            return true;
          case Member::kActive:
            HeaderValue(index, ContentFile::kActive, &ContentFile::Object::active, scalar, isObject);
            return true;
          case Member::kTag:
            HeaderValue(index, ContentFile::kTag, &ContentFile::Object::tag, scalar, isObject);
            return true;
          case Member::kLayer:
            HeaderValue(index, ContentFile::kLayer, &ContentFile::Object::layer, scalar, isObject);
            return true;
          case Member::kPosition:
            VectorValue(Objects()[static_cast<std::size_t>(index)].position, scalar, container, isObject);
            return true;
          case Member::kRotation:
            VectorValue(Objects()[static_cast<std::size_t>(index)].rotation, scalar, container, isObject);
            return true;
          case Member::kScale:
            VectorValue(Objects()[static_cast<std::size_t>(index)].scale, scalar, container, isObject);
            return true;
          case Member::kComponents: {
            ContentFile::Object& object = Objects()[static_cast<std::size_t>(index)];
            object.componentList.clear();
            object.components = container && !isObject ? Kind::Array : Kind::Other;
            if (object.components == Kind::Array) {
              frames_.push_back({Frame::kComponents, index});
            } else {
              Skip(container);
            }
            return true;
          }
          case Member::kChildren: {
            // A second "children" replaces the first: what it added (all after the object) goes.
            Objects().resize(static_cast<std::size_t>(index) + 1);
            ContentFile::Object& object = Objects()[static_cast<std::size_t>(index)];
            object.children = container && !isObject ? Kind::Array : Kind::Other;
            if (object.children == Kind::Array) {
              frames_.push_back({Frame::kChildren, index});
            } else {
              Skip(container);
            }
            return true;
          }
          default:
            // Comments and keys that mean nothing in an object end here and leave no record.
            Skip(container);
            return true;
        }
      }

      case Frame::kComponents: {
        ContentFile::Object& object = Objects()[static_cast<std::size_t>(top.object)];
        ContentFile::Component& component = object.componentList.emplace_back();
        component.isObject = container && isObject;
        if (component.isObject) {
          frames_.push_back({Frame::kComponent, top.object});
        } else {
          // An entry that is not an object is kept whole, while an object's members are listed one
          // by one as its keys arrive.
          Capture(component.value, scalar, isObject);
        }
        return true;
      }

      case Frame::kComponent: {
        ContentFile::Object& object = Objects()[static_cast<std::size_t>(top.object)];
        Capture(object.componentList.back().members.back().second, scalar, isObject);
        return true;
      }

      case Frame::kChildren: {
        const int parent = top.object;
        // Parent and depth are taken before the child is added, because adding it may move the
        // parent.
        const int depth = Objects()[static_cast<std::size_t>(parent)].depth + 1;
        ContentFile::Object& child = Objects().emplace_back();
        child.parent = parent;
        child.depth = depth;
        child.isObject = container && isObject;
        if (child.isObject) {
          // The child was just added at the end, so its index is the size less one.
          frames_.push_back({Frame::kObject, static_cast<int>(Objects().size()) - 1});
        } else {
          Skip(container);
        }
        return true;
      }

      case Frame::kVector:
        // A fourth number fails this test as a string or a nested array does: [1, 2, 3, 4] becomes
        // JSON with three items, and the call below appends the 4.
        if (scalar != nullptr && scalar->is_number() && top.count < 3) {
          top.numbers[top.count++] = std::move(*scalar);
          return true;
        }
        VectorToCapture();
        // The frame is a capture by now, so this goes to the case below and cannot come back here.
        return Value(scalar, container, isObject);

      case Frame::kCapture: {
        // Nested containers go onto captureStack_ rather than frames_, so one frame serves the
        // capture at any depth.
        Json* slot = CaptureSlot();
        if (scalar != nullptr) {
          *slot = std::move(*scalar);
        } else {
          *slot = isObject ? Json::object() : Json::array();
          captureStack_.push_back(slot);
        }
        return true;
      }

      case Frame::kSkip:
        if (container) ++top.depth;
        return true;
    }
    return false;
  }

  // Runs once for each container that Open let in, and takes its count back.
  bool Close() {
    --open_;
    Frame& top = frames_.back();
    switch (top.type) {
      case Frame::kCapture:
        captureStack_.pop_back();
        // The frame goes only when the outermost captured container closes.
        if (captureStack_.empty()) frames_.pop_back();
        return true;
      case Frame::kSkip:
        if (--top.depth == 0) frames_.pop_back();
        return true;
      case Frame::kVector:
        if (top.count == 3) {
          top.vector->converted = true;
          // Whole numbers were stored as integers, and get<double> converts them too, so [0, 1,
          // 2.5] works.
          for (int i = 0; i < 3; ++i) top.vector->value[i] = static_cast<float>(top.numbers[i].get<double>());
          frames_.pop_back();
        } else {
          // Too few numbers, as in [] or [1, 2]: kept as JSON. The bracket closing now is the
          // capture's own end, so its frame and its stack are dropped at once.
          VectorToCapture();
          frames_.pop_back();
          captureStack_.clear();
        }
        return true;
      default:
        frames_.pop_back();
        return true;
    }
  }

  // Names the keys that belong to objects, for reporting them as sections. Those the file level
  // handles itself do not get here and share the empty default.
  static const char* KeyName(Member key) {
    switch (key) {
      case Member::kName:
        return "name";
      case Member::kPrefab:
        return "prefab";
      case Member::kActive:
        return "active";
      case Member::kTag:
        return "tag";
      case Member::kLayer:
        return "layer";
      case Member::kPosition:
        return "position";
      case Member::kRotation:
        return "rotation";
      case Member::kScale:
        return "scale";
      case Member::kComponents:
        return "components";
      case Member::kChildren:
        return "children";
      default:
        return "";
    }
  }

  ContentFile& out_;
  int maxNesting_;
  bool escapes_;
  // Containers open at this moment, the file's own included.
  int open_ = 0;
  std::vector<Frame> frames_;
  // The last key read in a file or object frame. Nested objects overwrite it, which does no harm
  // because it is read only when its own value begins.
  Member key_ = Member::kOther;
  std::string pendingName_;  // an unknown section's key
  // Containers open inside the current capture, outermost first; captures do not nest, so one
  // stack is enough.
  std::vector<Json*> captureStack_;
  Json* pendingSlot_ = nullptr;
};

}  // namespace

// Overwrites `text`, which is of no use as JSON afterwards; `out` holds copies and does not depend
// on it. After a failure `out` may keep the parts read so far, so look at tooDeep and valid before
// the rest.
bool ReadContentText(std::string& text, int maxNesting, ContentFile& out) {
  out = ContentFile();
  std::size_t start = 0;
  // Skips a UTF-8 byte order mark, which the parser would take for a bad first value.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  // Searched before parsing, since decoding in place destroys the escapes. An escaped backslash
  // followed by a u matches too, which costs only a needless check.
  Handler handler(out, maxNesting, text.find("\\u", start) != std::string::npos);
  rapidjson::Reader reader;
  // Strings are decoded where they stand in the text (the reader's in-place mode), and checked as UTF-8
  // only when the text is not all ASCII. The reader recurses once per container; the handler stops it
  // past `maxNesting`, before it goes deep.
  rapidjson::InsituStringStream stream(text.data() + start);
  // Full precision rounds decimals to the nearest double, at some cost in speed.
  constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag;
  const rapidjson::ParseResult result =
      IsAscii(text.data() + start, text.size() - start)
          ? reader.Parse<kFlags>(stream, handler)
          : reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, handler);
  // A zero byte ends the text for this reader as for the JSON library: what follows it is not read.
  out.valid = !result.IsError() && !out.tooDeep;
  return out.valid;
}

}  // namespace engine::content
