#!/bin/bash
# Each public header compiles by itself as C11 and as C++, and rized.h includes it.
set -euo pipefail
cd "$1/include"

for header in rized/*.h; do
    gcc -x c -std=c11 -Wall -Wextra -Wstrict-prototypes -Werror -fsyntax-only -I. - <<<"#include <$header>"
    g++ -x c++ -std=c++11 -Wall -Wextra -Werror -fsyntax-only -I. - <<<"#include <$header>"
    [[ $header == rized/rized.h ]] || grep -q "<$header>" rized/rized.h || { echo "rized.h lacks $header" && exit 1; }
done
