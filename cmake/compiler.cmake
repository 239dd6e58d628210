# Language, warnings, hardening and sanitizers: the same for the library, the simulator and the tests.
set(CMAKE_C_STANDARD 11)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(RIZED_SANITIZERS "" CACHE STRING "The value of -fsanitize, if any")
set(RIZED_LINK_OPTIONS "LINKER:-z,defs;LINKER:--no-undefined-version" CACHE STRING "Extra options for linking librized.so")

add_compile_options(
    -Wall -Wextra -Wshadow -Wformat=2 -Wcast-align -Wundef -Wvla -Werror
    -Wno-format-nonliteral -Wno-missing-field-initializers
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
    -fstack-protector-strong)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside std::string and std::vector; the sanitizers look for the real thing.
    add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()

# An index outside a span, an array or a vector stops the program in every configuration.
add_compile_definitions(_GLIBCXX_ASSERTIONS)

if(RIZED_SANITIZERS)
    add_compile_options(-fsanitize=${RIZED_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${RIZED_SANITIZERS})
else()
    add_compile_options($<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2>)
endif()

set(RIZED_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <condition_variable> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <span> <string> <string_view> <thread> <unordered_map> <vector>)

# Most of a small file's compile time goes into the headers of the standard library.
function(rized_precompile target)
    list(TRANSFORM ARGN REPLACE ">$" "$<ANGLE-R>")
    list(TRANSFORM ARGN REPLACE "^.+$" "$<$<COMPILE_LANGUAGE:CXX>:\\0>")
    target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
