#!/usr/bin/env bash
# The example's client fails without a hosting process, and says why; it succeeds with one. Runs in a sandbox, which
# ends the server.
set -euo pipefail
program=$2/bin/remote_echo

if refused=$("$program" 127.0.0.1 2>&1); then
    exit 1
fi
grep -x '.*failed: .* not responding\.' <<<"$refused"
read -r _ < <("$program" serve)
"$program" 127.0.0.1 | grep -x '127.0.0.1 echoed 256 bytes'
