#!/usr/bin/env bash
# The shell API server against a reference nginx, side by side: h2load on Unix sockets with the
# same request body, h2c with prior knowledge (-c 8 -m 8) and HTTP/1.1 (--h1 -c 8), on
# /audio/set_sink (answered without a device). Two shell API sides, each printed against nginx:
#   test server  the shell's own server, routes and command with the runtime-directory checks,
#                without the GTK application around it;
#   real shell   the test build's shell on a private Xvfb display with a session bus of its own
#                (as the Xvfb end-to-end suites start it; no agent beside it).
#   bench/shell_api.sh [BUILD_DIR]    (default: build/test; needs DEVODIZ_TEST_BUILD=ON)
#   SIDES="server shell" (default), ROUNDS=3, H2_REQUESTS, H1_REQUESTS
# The cores are those this script may run on (taskset -c 2-7 bench/shell_api.sh): the load
# generator gets the last, the servers the others. Needs h2load (apt nghttp2-client), nginx (apt
# nginx-light) and, for the real shell, Xvfb. Not run by ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
server=$build/tests/integration/server/shell_api_test_server
shell=$build/shell
reference=${NGINX_REFERENCE:-}
for candidate in "$root/../shared/bench/nginx-reference.sh" "$root/../../shared/bench/nginx-reference.sh"; do
  [[ -n $reference ]] && break
  [[ -f $candidate ]] && reference=$candidate
done
h2_requests=${H2_REQUESTS:-200000}
h1_requests=${H1_REQUESTS:-100000}
sides=${SIDES:-server shell}

for side in $sides; do
  case $side in
    server) [[ -x $server ]] || { echo "missing $server: build shell_api_test_server" >&2; exit 1; } ;;
    shell) [[ -x $shell ]] || { echo "missing $shell: build the shell" >&2; exit 1; } ;;
    *) echo "unknown side $side (server, shell)" >&2; exit 2 ;;
  esac
done
[[ -f $reference ]] || { echo "no nginx reference script: set NGINX_REFERENCE" >&2; exit 1; }
command -v h2load >/dev/null || { echo "h2load is not installed (nghttp2-client)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/shell-api-bench.XXXXXX")
side_pid=""
stop_side() {
  if [[ -n $side_pid ]]; then
    # The real shell runs in a process group of its own (with Xvfb and its bus).
    kill -TERM -- "-$side_pid" 2>/dev/null || kill -TERM "$side_pid" 2>/dev/null || true
    wait "$side_pid" 2>/dev/null || true
    side_pid=""
  fi
}
cleanup() {
  stop_side
  [[ -f $work/nginx/nginx.pid ]] && sh "$reference" stop "$work/nginx" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

body=$work/body.json
printf '{"sink_id":""}' >"$body"

# The cores this script may use (its affinity, not every core of the machine): the load
# generator gets the last of them, so it never competes with the servers for CPU.
cpus=()
while IFS= read -r range; do
  if [[ $range == *-* ]]; then
    for ((c = ${range%-*}; c <= ${range#*-}; c++)); do cpus+=("$c"); done
  else
    cpus+=("$range")
  fi
done < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr ',' '\n')
servers_on=() client_on=()
if ((${#cpus[@]} >= 4)); then
  servers_on=(taskset -c "$(IFS=,; echo "${cpus[*]:0:${#cpus[@]}-1}")")
  client_on=(taskset -c "${cpus[-1]}")
fi

"${servers_on[@]}" sh "$reference" start "$work/nginx"

wait_for_socket() {
  for _ in $(seq 400); do
    [[ -S $1 ]] && return 0
    [[ -n $side_pid ]] && ! kill -0 "$side_pid" 2>/dev/null && break
    sleep 0.05
  done
  echo "no socket at $1" >&2
  cat "$work/side.log" >&2 || true
  return 1
}

# Starts one shell API side with its own runtime directory; sets shell_sock.
start_side() {
  local side=$1 home=$work/$1
  mkdir -p "$home/xdg" "$home/data" "$home/config" "$home/cache"
  chmod 700 "$home/xdg"
  shell_sock=$home/xdg/tarni/shell.sock
  case $side in
    server)
      XDG_RUNTIME_DIR=$home/xdg setsid "${servers_on[@]}" "$server" 2>"$work/side.log" &
      ;;
    shell)
      env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" \
        XDG_RUNTIME_DIR="$home/xdg" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" TARNI_AGENT_MANAGED=1 \
        WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 \
        setsid "${servers_on[@]}" "$root/scripts/with-xvfb" dbus-run-session -- "$shell" \
        >/dev/null 2>"$work/side.log" &
      ;;
  esac
  side_pid=$!
  wait_for_socket "$shell_sock"
  # The shell's first answers come while its page still loads; let it settle.
  [[ $side == shell ]] && sleep "${SHELL_SETTLE:-5}"
  return 0
}

# Prints "<requests/s> <failed+errored> <status codes>" for one h2load run.
measure() {
  local out
  out=$("${client_on[@]}" h2load "$@" -d "$body" 2>&1) || { echo "$out" >&2; return 1; }
  local rps bad status
  rps=$(sed -n 's/^finished in .*, \([0-9.]*\) req\/s.*/\1/p' <<<"$out")
  bad=$(sed -n 's/^requests: .* \([0-9]*\) failed, \([0-9]*\) errored.*/\1 \2/p' <<<"$out" |
    awk '{print $1 + $2}')
  status=$(sed -n 's/^status codes: \(.*\)$/\1/p' <<<"$out")
  echo "$rps $bad $status" | tr -s ' '
}

# The better "<rps> <bad> <codes>" of two, the failures of both added up.
best() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
    if (b == "" || x[1] + 0 >= y[1] + 0) { r = x[1]; c = a } else { r = y[1]; c = b }
    sub(/^[^ ]* [^ ]* /, "", c); print r, x[2] + y[2], c }'
}

report() {
  local name=$1 shell_side=$2 nginx=$3
  read -r shell_rps shell_bad _ <<<"$shell_side"
  read -r nginx_rps nginx_bad _ <<<"$nginx"
  printf '%-24s %10.0f req/s (%s bad)   nginx %10.0f req/s (%s bad)   ratio %.2f\n' \
    "$name" "$shell_rps" "$shell_bad" "$nginx_rps" "$nginx_bad" \
    "$(awk -v a="$shell_rps" -v b="$nginx_rps" 'BEGIN { print a / b }')"
}

url=http://localhost/audio/set_sink
h2_args=(-n "$h2_requests" -c 8 -m 8)
h1_args=(--h1 -n "$h1_requests" -c 8)
h2load -B "unix:$work/nginx/h2.sock" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null

echo "POST /audio/set_sink, body $(cat "$body"), servers on cores ${servers_on[2]:-any}," \
  "h2load on ${client_on[2]:-any}, best of ${ROUNDS:-3} rounds;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
for side in $sides; do
  start_side "$side"
  h2load -B "unix:$shell_sock" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null
  # Alternating rounds, best figure of each: other load on the machine hits both alike.
  shell_h2="" nginx_h2="" shell_h1="" nginx_h1=""
  for _ in $(seq "${ROUNDS:-3}"); do
    shell_h2=$(best "$(measure -B "unix:$shell_sock" "${h2_args[@]}" "$url")" "$shell_h2")
    nginx_h2=$(best "$(measure -B "unix:$work/nginx/h2.sock" "${h2_args[@]}" "$url")" "$nginx_h2")
    shell_h1=$(best "$(measure -B "unix:$shell_sock" "${h1_args[@]}" "$url")" "$shell_h1")
    nginx_h1=$(best "$(measure -B "unix:$work/nginx/h1.sock" "${h1_args[@]}" "$url")" "$nginx_h1")
  done
  label=$([[ $side == server ]] && echo "test server" || echo "real shell")
  report "h2c, $label" "$shell_h2" "$nginx_h2"
  report "HTTP/1.1, $label" "$shell_h1" "$nginx_h1"
  stop_side
  if [[ $side == server && -s $work/side.log ]]; then
    echo "the test server logged:" >&2
    cat "$work/side.log" >&2
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
