# Toolchain of the DOS build (scripts/dos): the host's g++ in 32-bit mode
# for a 486, over newlib built for i386 (HGL_DOS_NEWLIB, its install
# prefix), linked at 0 by dos/link.ld and made into MZ executables.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(HGL_DOS ON)

set(HGL_DOS_NEWLIB "" CACHE PATH "Install prefix of newlib for i386-elf")
# try_compile projects see the cache, not this file's variables.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HGL_DOS_NEWLIB)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" gcc_major "${gcc_major}")
execute_process(COMMAND g++ -m32 -print-libgcc-file-name OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -print-file-name=include OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -dumpmachine OUTPUT_VARIABLE triple OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(dos_dir "${CMAKE_CURRENT_LIST_DIR}/../dos" ABSOLUTE)

# The target is not Linux: newlib's headers pick their configuration from
# these, and the compiler's C++ headers see newlib's C headers instead of
# the Linux C library's (dos/include holds what differs).
set(undefs "-U__linux__ -U__linux -Ulinux -U__gnu_linux__ -U__unix__ -U__unix -Uunix")
set(arch "-m32 -march=i486 -fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables")
# Linear address 0 is memory like any other here (the interrupt vectors).
set(arch "${arch} -fno-delete-null-pointer-checks -ffunction-sections -fdata-sections")
set(includes "-nostdinc -isystem ${dos_dir}/include")
set(includes "${includes} -isystem /usr/include/c++/${gcc_major}")
set(includes "${includes} -isystem /usr/include/${triple}/c++/${gcc_major}/32")
set(includes "${includes} -isystem /usr/include/c++/${gcc_major}/backward")
set(includes "${includes} -isystem ${gcc_include} -isystem ${HGL_DOS_NEWLIB}/i386-elf/include")
set(CMAKE_C_FLAGS_INIT "${arch} ${undefs} -nostdinc -isystem ${gcc_include} -isystem ${HGL_DOS_NEWLIB}/i386-elf/include")
set(CMAKE_CXX_FLAGS_INIT "${arch} ${undefs} ${includes} -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit")

# Built for size, with debug information for addr2line on the offsets that
# a processor exception reports (the EXE carries none of it): DOS loads the
# whole image into conventional memory before the stub moves it.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-Os -g -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-Os -g -DNDEBUG" CACHE STRING "")

# Programs: one image from 0 with its relocations kept (-q), libraries in
# one group, since newlib's calls into the host's system calls come last.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -nostdlib -static -Wl,-N,-q,--gc-sections,--build-id=none,--no-warn-rwx-segments,-z,noexecstack -T ${dos_dir}/link.ld")
set(CMAKE_CXX_STANDARD_LIBRARIES "${HGL_DOS_NEWLIB}/i386-elf/lib/libc.a ${HGL_DOS_NEWLIB}/i386-elf/lib/libm.a ${libgcc}")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--start-group <LINK_LIBRARIES> -Wl,--end-group")
