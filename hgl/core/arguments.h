// What the public calls make of arguments they cannot take as they come:
// sums of ints that leave the int range, and null texts.
#pragma once

#include <cstdint>

namespace hgl {

// An int argument from a sum of ints, saturated instead of wrapped.
constexpr int clamped(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int(v); }

// A null text is the empty text.
constexpr const char *text_or_empty(const char *text) { return text ? text : ""; }

}  // namespace hgl
