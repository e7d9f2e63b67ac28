#!/usr/bin/env bash
# browser_read on a 10,000-node page in the real shell under headless sway, and the memory of
# five open browser views. Needs a test build:
#   bench/browser_read.sh [build/<dir>]
# Prints one JSON object: read round trips (the page waits 150 ms before it builds the
# snapshot), the part past that delay, and resident memory of the shell and WebKit's processes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
e2e=$root/tests/e2e
fixtures=("$e2e"/fixtures/browser/*)
export SHELL_BIN=$build/shell TARNI_AGENT_MANAGED=1 BROWSER_BENCH=1
# Containers often cannot start WebKit's bubblewrap sandbox; benchmarks only, never the product.
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
"$root/scripts/with-sway" node "$e2e/browser_scenario.mjs" "$e2e/lib/webdriver.mjs" \
  "$e2e/lib/png.mjs" "${fixtures[@]}" | tail -1 |
  node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const r=JSON.parse(s);if(r.errors.length){console.error(r.errors.join("\n"));process.exit(1)}console.log(JSON.stringify(r.bench,null,2))})'
