// One thread: the compiler's C++ headers take the single-threaded model,
// not the Linux threads they were configured with.
#pragma once
#include <bits/gthr-single.h>
