// The host's keyboard, clock and console as public calls, for programs
// built on the library: they need no door of their own to the host.
#include <cstdarg>

#include "hgl/core/arguments.h"
#include "hgl/hgl.h"
#include "hgl/video/platform.h"

using namespace hgl;

int hg_wait_key(void) { return wait_key(); }

int hg_key_pressed(void) { return key_pressed(); }

void hg_wait_ms(unsigned long ms) { wait_ms(ms); }

int64_t hg_calendar_time(void) { return calendar_time(); }

int hg_console_printf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int n = console_vprintf(text_or_empty(format), ap);
    va_end(ap);
    return n;
}
