// The compiler's C++ configuration, less what a Linux C library has and
// newlib on DOS has not: futexes, threads, timespec_get.
#pragma once
#include_next <bits/c++config.h>
#undef _GLIBCXX_HAVE_LINUX_FUTEX
#undef _GLIBCXX_HAS_GTHREADS
#undef _GLIBCXX_HAVE_TIMESPEC_GET
#undef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
#undef _GLIBCXX_USE_PTHREAD_MUTEX_CLOCKLOCK
#undef _GLIBCXX_USE_PTHREAD_RWLOCK_CLOCKLOCK
