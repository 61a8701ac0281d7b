// rapidjson's reader (header only: the native and the browser builds compile it alike), included
// through here. Its stack adds to a null pointer before its first allocation (internal::Stack::Reserve
// in 1.1.0), which every compiler handles as intended but clang's pointer-overflow check reports: that
// one check is left out of the library's own functions.
#pragma once

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
