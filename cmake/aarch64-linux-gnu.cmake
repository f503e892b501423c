# Cross-building for 64-bit ARM phones' processor with Debian's cross compiler
# (crossbuild-essential-arm64) against an arm64 Debian tree (scripts/cross-arm64 makes it
# with debootstrap and passes it as ZN_ARM64_SYSROOT). The libraries, headers and
# pkg-config files all come from that tree, never from the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT ZN_ARM64_SYSROOT)
  set(ZN_ARM64_SYSROOT "$ENV{ZN_ARM64_SYSROOT}")
endif()
# CMake reads this file again for its compiler checks and re-runs: pass the tree along.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZN_ARM64_SYSROOT)
if(NOT ZN_ARM64_SYSROOT)
  message(FATAL_ERROR "set ZN_ARM64_SYSROOT to the arm64 Debian tree (scripts/cross-arm64 makes one)")
endif()
set(CMAKE_SYSROOT "${ZN_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${ZN_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZN_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${ZN_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZN_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test and tool binaries run under user-mode emulation, finding the arm64 loader and
# libraries in the tree.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${ZN_ARM64_SYSROOT}")
