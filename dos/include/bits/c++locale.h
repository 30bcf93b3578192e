// The C++ locale model: the plain C locale, as newlib has it, in place of
// the Linux C library's locale objects the compiler was configured with.
#pragma once
#include <clocale>
#include <cstdarg>
#include <cstdio>
#define _GLIBCXX_NUM_CATEGORIES 0
namespace std _GLIBCXX_VISIBILITY(default) {
_GLIBCXX_BEGIN_NAMESPACE_VERSION
typedef int *__c_locale;
inline int __convert_from_v(const __c_locale &, char *__out, const int __size, const char *__fmt, ...) {
    va_list __args;
    va_start(__args, __fmt);
    const int __ret = __builtin_vsnprintf(__out, __size, __fmt, __args);
    va_end(__args);
    return __ret;
}
_GLIBCXX_END_NAMESPACE_VERSION
}  // namespace std
