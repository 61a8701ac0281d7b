// Random version-4 UUIDs in their 36-character lower-case form with hyphens (8-4-4-4-12 hexadecimal
// digits), for identifiers that must not collide across installations.
#pragma once

#include <string>
#include <string_view>

namespace engine::platform {

std::string RandomUuidV4();
// The same 36 characters written to `out` (no terminating zero), for a caller that keeps its buffer.
void WriteRandomUuidV4(char* out);
// Whether `text` is a UUID in that form (any version).
bool IsCanonicalUuid(std::string_view text);

}  // namespace engine::platform
