// FAULT.EXE: divides by zero. The stub must take the processor's
// exception, say so on one line and end the program with status 255, so
// that a faulting program leaves no machine hung.
#include <cstdint>
#include <cstdio>

int main() {
    std::printf("fault: dividing by zero\n");
    std::fflush(stdout);
    // In assembly, since the compiler may assume no division by zero.
    uint32_t quotient, remainder;
    asm volatile("divl %2" : "=a"(quotient), "=d"(remainder) : "r"(0u), "a"(1u), "d"(0u));
    std::printf("fault: the division gave %u\n", unsigned(quotient));
    return 0;
}
