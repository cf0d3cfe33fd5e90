# Cross build for 64-bit ARM Linux (a phone's processor) with Debian's cross compiler; the arm64
# libraries come from Debian's multiarch (/usr/lib/aarch64-linux-gnu), the programs run on this
# machine under qemu-user. qemu gets no -L: the cross sysroot's loader would then take the
# multiarch libc through the host's cache, and a program that starts a thread would hang.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
find_program(KRODWELL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRODWELL_QEMU_AARCH64})

# pkg-config must see the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
