# A big-endian 64-bit target whose programs run here under qemu. ./dev unpacks the sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

cmake_path(SET RIZED_SYSROOT NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L ${RIZED_SYSROOT})

foreach(directory usr/lib usr/lib/s390x-linux-gnu lib/s390x-linux-gnu)
    add_link_options(-L${RIZED_SYSROOT}/${directory} LINKER:-rpath-link,${RIZED_SYSROOT}/${directory})
endforeach()
