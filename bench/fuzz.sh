#!/usr/bin/env bash
# Long fuzzing runs of the parsers that outside input reaches: the CI step (scripts/run-fuzz)
# with as much time as asked, per target. New inputs that widen coverage collect under
# build/fuzz*/work/<target>; a finding's input lands in build/fuzz*/findings/.
#   bench/fuzz.sh [SECONDS [TARGET...]]    (default: 600 s per target; all targets)
# Not run by ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
exec "$root/scripts/run-fuzz" "$seconds" "$@"
