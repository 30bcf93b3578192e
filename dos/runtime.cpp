// The little of the C++ run-time that the programs use: the heap
// operators over malloc, and the library's error calls, which without
// exceptions end the program.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void fatal(const char *what) {
    std::fprintf(stderr, "hgl: %s\n", what);
    std::exit(255);
}

void *allocate(std::size_t n) {
    void *p = std::malloc(n ? n : 1);
    if (!p) fatal("out of memory");
    return p;
}

}  // namespace

void *operator new(std::size_t n) { return allocate(n); }
void *operator new[](std::size_t n) { return allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return std::malloc(n ? n : 1); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace std {
const nothrow_t nothrow{};
void __throw_bad_alloc() { fatal("out of memory"); }
void __throw_bad_array_new_length() { fatal("out of memory"); }
void __throw_length_error(const char *what) { fatal(what); }
void __throw_logic_error(const char *what) { fatal(what); }
void __throw_out_of_range(const char *what) { fatal(what); }
void __throw_out_of_range_fmt(const char *what, ...) { fatal(what); }
void __throw_invalid_argument(const char *what) { fatal(what); }
}  // namespace std

extern "C" void __cxa_pure_virtual() { fatal("pure virtual call"); }
