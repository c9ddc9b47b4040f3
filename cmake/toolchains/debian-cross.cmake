# Cross-building for another Debian architecture through multiarch: the GNU cross compiler
# of the target's triplet, its libraries from /usr/lib/<triplet>, and qemu's user-mode
# emulator to run what is built. Included by the toolchain file of each architecture, which
# sets the triplet and CMAKE_SYSTEM_PROCESSOR first. qemu's programs are static, and named so up
# to Debian 13 (qemu-user-static); later releases' qemu-user has them under their plain names.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${BOUNCE_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${BOUNCE_TRIPLET})
find_program(BOUNCE_EMULATOR NAMES qemu-${CMAKE_SYSTEM_PROCESSOR}-static
    qemu-${CMAKE_SYSTEM_PROCESSOR})
set(CMAKE_CROSSCOMPILING_EMULATOR ${BOUNCE_EMULATOR})
# pkg-config, which FindGLUT asks first, would otherwise find the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${BOUNCE_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
