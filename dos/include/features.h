// The compiler's C++ headers were configured for a Linux C library and ask
// for its feature header first; newlib has its own, and is no version of
// that library.
#pragma once
#include <sys/features.h>
#define __GLIBC_PREREQ(major, minor) 0
