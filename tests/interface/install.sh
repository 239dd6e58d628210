#!/bin/bash
# The installed copy is hardened, owes nothing to the build tree, and serves a program built either way.
set -euo pipefail
source=$1 build=$2 prefix=/opt/rized
cd "$(mktemp -d)"

fail() {
    echo "$*"
    exit 1
}

cmake --install "$build" --prefix $prefix >/dev/null
library=$(find $prefix -name librized.so.1)
find $prefix -type f | grep -E 'nqd|quna2|simh|mgmtClient' && fail "a part of the simulator was installed"
grep -rlF "$source/" $prefix && fail "these name the checkout"
[[ $(readlink "${library%.1}") == librized.so.1 && $(readlink "$library") == librized.so.1.* ]] ||
    fail "the soname links are wrong"
diff <(ls "$source/include/rized") <(ls $prefix/include/rized) || fail "the headers differ"

readelf -dlW --dyn-syms "$library" >elf
grep -E 'RPATH|RUNPATH' elf && fail "the library has a search path of its own"
for mark in GNU_RELRO BIND_NOW __stack_chk_fail 'printf_chk'; do
    grep -q $mark elf || fail "the library lacks $mark"
done

# The stand-ins take the closed libraries' place, for the linker and for the loader.
export LD_LIBRARY_PATH=${library%/*}:$build/lib
read -ra flags < <(PKG_CONFIG_PATH=${library%/*}/pkgconfig pkg-config --cflags --libs rized)
# A search path relative to another folder gives the same clean flags.
read -ra relative < <(cd "${library%/*}" && PKG_CONFIG_PATH=pkgconfig pkg-config --cflags --libs rized)
[[ ${relative[*]} == "-I$prefix/include -L${library%/*} -lrized" && ${relative[*]} == "${flags[*]}" ]] ||
    fail "pkg-config gives ${relative[*]}"
# A prefix with a blank comes escaped, as make and the shell's eval take it.
cmake --install "$build" --prefix "/opt/ri zed" >/dev/null
spaced=/opt/ri\ zed${library#"$prefix"}
declare -a spacedFlags
eval "spacedFlags=($(PKG_CONFIG_PATH=${spaced%/*}/pkgconfig pkg-config --cflags --libs rized))"
[[ ${#spacedFlags[@]} == 3 && ${spacedFlags[0]} == "-I/opt/ri zed/include" && ${spacedFlags[1]} == "-L${spaced%/*}" ]] ||
    fail "pkg-config gives ${spacedFlags[*]}"
gcc "$source/examples/inventory.c" "${flags[@]}" -o inventory

cat >CMakeLists.txt <<END
cmake_minimum_required(VERSION 3.25)
project(caller C)
find_package(rized 1 REQUIRED)
add_executable(inventory "$source/examples/inventory.c")
target_link_libraries(inventory rized::rized)
END
cmake -G Ninja -B made -DCMAKE_PREFIX_PATH=$prefix >/dev/null
ninja -C made >/dev/null

for program in ./inventory made/inventory; do
    # Not a pipe into grep -q: ldd would die of the closed pipe, and pipefail would count that as a miss.
    grep -q "librized.so.1 => ${library%/*}/" <<<"$(ldd $program)" || fail "$program does not load the installed copy"
    "$build/bin/simhost" default $program >ports
    grep -q '10:00:00:00:7e:00:01:00' <(tr A-F a-f <ports) || fail "$program did not list the first port"
done
