#!/usr/bin/env bash
# The example's client fails without a hosting process, and succeeds with one. Runs in a sandbox, which ends the server.
set -euo pipefail
program=$2/bin/remote_echo

if "$program" 127.0.0.1; then
    exit 1
fi
read -r _ < <("$program" serve)
"$program" 127.0.0.1 | grep -x '127.0.0.1 echoed 256 bytes'
