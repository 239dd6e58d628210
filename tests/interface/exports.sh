#!/bin/bash
# The library exports what its headers declare and nothing else, and needs only the libraries that it should.
set -euo pipefail
library=$2/lib/librized.so

declared() {
    gcc -x c -E -P -I"$1/include" - <<<'#include <rized/rized.h>' | tr '\n' ' ' |
        grep -oP 'visibility\("default"\)\)\)[^(\[;]*?\K\w+(?=\s*[(\[;])' | sort -u
}

exported() {
    nm -D --defined-only "$library" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort
}

diff <(declared "$1") <(exported)
diff <(echo 260) <(exported | grep -c '^LRM_')
diff <(printf '%s\n' libHBAAPI.so.2 libnqd.so.10 libpam.so.0 libquna2.so) \
    <(objdump -p "$library" | awk '$1 == "NEEDED" { print $2 }' | grep -vE '^(lib(c|m|gcc_s|stdc\+\+)\.so|ld-)' | LC_ALL=C sort)
