#!/usr/bin/env bash
# The shell API server against a reference nginx, side by side: h2load on Unix sockets with the
# same request body, h2c with prior knowledge (-c 8 -m 8) and HTTP/1.1 (--h1 -c 8), on
# /audio/set_sink (answered without a device). The shell API side is the test server, which runs
# the shell's own server, routes and command with the runtime-directory checks; only the GTK
# application around it is missing.
#   bench/shell_api.sh [BUILD_DIR]    (default: build/test; needs DEVODIZ_TEST_BUILD=ON)
# Needs h2load (apt nghttp2-client) and nginx (apt nginx-light). Not run by ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
server=$build/tests/integration/server/shell_api_test_server
reference=${NGINX_REFERENCE:-$root/../shared/bench/nginx-reference.sh}
h2_requests=${H2_REQUESTS:-200000}
h1_requests=${H1_REQUESTS:-100000}

[[ -x $server ]] || { echo "missing $server: build the target shell_api_test_server" >&2; exit 1; }
[[ -f $reference ]] || { echo "missing $reference" >&2; exit 1; }
command -v h2load >/dev/null || { echo "h2load is not installed (nghttp2-client)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/shell-api-bench.XXXXXX")
server_pid=""
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -f $work/nginx/nginx.pid ]] && sh "$reference" stop "$work/nginx" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

body=$work/body.json
printf '{"sink_id":""}' >"$body"

# With enough cores the load generator gets a core of its own, away from both servers, so
# neither server competes with it for CPU.
servers_on=() client_on=()
cores=$(nproc)
if ((cores >= 4)); then
  servers_on=(taskset -c "0-$((cores - 2))")
  client_on=(taskset -c "$((cores - 1))")
fi

mkdir -p "$work/xdg"
XDG_RUNTIME_DIR=$work/xdg "${servers_on[@]}" "$server" 2>"$work/server.log" &
server_pid=$!
"${servers_on[@]}" sh "$reference" start "$work/nginx"
shell_sock=$work/xdg/tarni/shell.sock
for _ in $(seq 100); do
  [[ -S $shell_sock && -S $work/nginx/h1.sock && -S $work/nginx/h2.sock ]] && break
  sleep 0.05
done

# Prints "<requests/s> <failed+errored>" for one h2load run.
measure() {
  local out
  out=$("${client_on[@]}" h2load "$@" -d "$body" 2>&1) || { echo "$out" >&2; return 1; }
  local rps bad
  rps=$(sed -n 's/^finished in .*, \([0-9.]*\) req\/s.*/\1/p' <<<"$out")
  bad=$(sed -n 's/^requests: .* \([0-9]*\) failed, \([0-9]*\) errored.*/\1 \2/p' <<<"$out" |
    awk '{print $1 + $2}')
  local status
  status=$(sed -n 's/^status codes: \(.*\)$/\1/p' <<<"$out")
  echo "$rps $bad $status" | tr -s ' '
}

report() {
  local name=$1 shell=$2 nginx=$3
  read -r shell_rps shell_bad shell_codes <<<"$shell"
  read -r nginx_rps nginx_bad nginx_codes <<<"$nginx"
  printf '%-8s shell API %10.0f req/s (%s bad)   nginx %10.0f req/s (%s bad)   ratio %.2f\n' \
    "$name" "$shell_rps" "$shell_bad" "$nginx_rps" "$nginx_bad" \
    "$(awk -v a="$shell_rps" -v b="$nginx_rps" 'BEGIN { print a / b }')"
}

url=http://localhost/audio/set_sink
h2_args=(-n "$h2_requests" -c 8 -m 8)
h1_args=(--h1 -n "$h1_requests" -c 8)
# A short warm-up of both, then the measured runs.
h2load -B "unix:$shell_sock" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null
h2load -B "unix:$work/nginx/h2.sock" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null

# Alternating rounds, best figure of each side: other load on the machine hits both alike.
best() {  # best "<rps> <bad> <codes>" of two
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
    if (b == "" || x[1] + 0 >= y[1] + 0) { r = x[1]; c = a } else { r = y[1]; c = b }
    sub(/^[^ ]* [^ ]* /, "", c); print r, x[2] + y[2], c }'
}
shell_h2="" nginx_h2="" shell_h1="" nginx_h1=""
for _ in $(seq "${ROUNDS:-3}"); do
  shell_h2=$(best "$(measure -B "unix:$shell_sock" "${h2_args[@]}" "$url")" "$shell_h2")
  nginx_h2=$(best "$(measure -B "unix:$work/nginx/h2.sock" "${h2_args[@]}" "$url")" "$nginx_h2")
  shell_h1=$(best "$(measure -B "unix:$shell_sock" "${h1_args[@]}" "$url")" "$shell_h1")
  nginx_h1=$(best "$(measure -B "unix:$work/nginx/h1.sock" "${h1_args[@]}" "$url")" "$nginx_h1")
done

echo "POST /audio/set_sink, body $(cat "$body"), $cores cores, best of ${ROUNDS:-3} rounds"
report "h2c" "$shell_h2" "$nginx_h2"
report "HTTP/1.1" "$shell_h1" "$nginx_h1"
if [[ -s $work/server.log ]]; then
  echo "the shell API server logged:" >&2
  cat "$work/server.log" >&2
fi
