#!/usr/bin/env bash
# The shell API server against a reference nginx, side by side: h2load on Unix sockets with the
# same request body, h2c with prior knowledge (-c 8 -m 8) and HTTP/1.1 (--h1 -c 8), on
# /audio/set_sink (answered without a device). For each side it prints requests per second and
# the server's CPU time per request (user + system of the whole server process, all threads,
# over the run). Sides, each printed against nginx:
#   server       the shell's own server, routes and command with the runtime-directory checks,
#                without the GTK application around it;
#   shell        the test build's shell on a private Xvfb display with a session bus of its own
#                (as the Xvfb end-to-end suites start it; no agent beside it);
#   baseline     the test server of another build (BASELINE_BUILD=DIR), to compare two builds;
#   baseline_shell  the shell of another build (BASELINE_BUILD=DIR), started as the shell is.
#   bench/shell_api.sh [BUILD_DIR]    (default: build/test; needs DEVODIZ_TEST_BUILD=ON)
#   SIDES="server shell" (default), ROUNDS=5, CLIENT_THREADS=3, H2_REQUESTS, H1_REQUESTS
# All sides are started first, then every round measures each side and nginx in turn, so a change
# in the machine's load falls on all alike. The client gets the last CLIENT_THREADS cores this
# script may run on (taskset -c 0-7 bench/shell_api.sh), the servers the others; before the rounds
# nginx is measured with 1 to CLIENT_THREADS+1 client threads, to show the client is not the
# limit. Needs h2load (apt nghttp2-client), nginx (apt nginx-light) and, for the real shell,
# Xvfb. Not run by ctest. Goals: HTTP/1.1 at least 1.2x nginx's requests per second with CPU per
# request at most 1.5x nginx's; h2c at least 1.5x nginx's requests per second. Each side's CPU at
# rest is printed too: the real shell's page and toolkit spend some whatever the requests do,
# and that counts in its CPU per request.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
reference=${NGINX_REFERENCE:-}
for candidate in "$root/../shared/bench/nginx-reference.sh" "$root/../../shared/bench/nginx-reference.sh"; do
  [[ -n $reference ]] && break
  [[ -f $candidate ]] && reference=$candidate
done
h2_requests=${H2_REQUESTS:-200000}
h1_requests=${H1_REQUESTS:-100000}
rounds=${ROUNDS:-5}
client_threads=${CLIENT_THREADS:-3}
read -r -a sides <<<"${SIDES:-server shell}"

side_program() {
  case $1 in
    server) echo "$build/tests/integration/server/shell_api_test_server" ;;
    shell) echo "$build/shell" ;;
    baseline) echo "${BASELINE_BUILD:?set BASELINE_BUILD for the baseline side}/tests/integration/server/shell_api_test_server" ;;
    baseline_shell) echo "${BASELINE_BUILD:?set BASELINE_BUILD for the baseline_shell side}/shell" ;;
    *) echo "unknown side $1 (server, shell, baseline, baseline_shell)" >&2; exit 2 ;;
  esac
}
for side in "${sides[@]}"; do
  program=$(side_program "$side")
  [[ -x $program ]] || { echo "missing $program" >&2; exit 1; }
done
[[ -f $reference ]] || { echo "no nginx reference script: set NGINX_REFERENCE" >&2; exit 1; }
command -v h2load >/dev/null || { echo "h2load is not installed (nghttp2-client)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/shell-api-bench.XXXXXX")
declare -A side_pid=() side_sock=() server_pid=()
cleanup() {
  for side in "${!side_pid[@]}"; do
    # Each side runs in a process group of its own (the real shell with Xvfb and its bus).
    kill -TERM -- "-${side_pid[$side]}" 2>/dev/null || kill -TERM "${side_pid[$side]}" 2>/dev/null || true
    wait "${side_pid[$side]}" 2>/dev/null || true
  done
  [[ -f $work/nginx/nginx.pid ]] && sh "$reference" stop "$work/nginx" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

body=$work/body.json
printf '{"sink_id":""}' >"$body"

# The cores this script may use (its affinity, not every core of the machine).
cpus=()
while IFS= read -r range; do
  if [[ $range == *-* ]]; then
    for ((c = ${range%-*}; c <= ${range#*-}; c++)); do cpus+=("$c"); done
  else
    cpus+=("$range")
  fi
done < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr ',' '\n')
servers_on=() client_on=() client_cores=$client_threads
if ((${#cpus[@]} >= client_threads + 2)); then
  servers_list=$(IFS=,; echo "${cpus[*]:0:${#cpus[@]}-client_threads}")
  client_list=$(IFS=,; echo "${cpus[*]: -client_threads}")
  servers_on=(taskset -c "$servers_list")
  client_on=(taskset -c "$client_list")
else
  servers_list=any client_list=any client_cores=${#cpus[@]}
fi

"${servers_on[@]}" sh "$reference" start "$work/nginx"
nginx_worker=$(pgrep -P "$(cat "$work/nginx/nginx.pid")" | head -n1)

# Every process below `pid`, itself included.
descendants() {
  echo "$1"
  local child
  for child in $(pgrep -P "$1"); do descendants "$child"; done
}

# The pid under side `$1`'s group whose program is `$2`.
find_server() {
  local pid
  for pid in $(descendants "$1"); do
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$2" ]] && { echo "$pid"; return 0; }
  done
  return 1
}

wait_for_socket() {
  for _ in $(seq 400); do
    [[ -S $1 ]] && return 0
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  echo "no socket at $1" >&2
  cat "$work/$3.log" >&2 || true
  return 1
}

start_side() {
  local side=$1 home=$work/$1 program
  program=$(readlink -f "$(side_program "$side")")
  mkdir -p "$home/xdg" "$home/data" "$home/config" "$home/cache"
  chmod 700 "$home/xdg"
  side_sock[$side]=$home/xdg/tarni/shell.sock
  case $side in
    server | baseline)
      XDG_RUNTIME_DIR=$home/xdg setsid "${servers_on[@]}" "$program" 2>"$work/$side.log" &
      ;;
    shell | baseline_shell)
      env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" \
        XDG_RUNTIME_DIR="$home/xdg" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_CACHE_HOME="$home/cache" TARNI_AGENT_MANAGED=1 \
        WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 \
        setsid "${servers_on[@]}" "$root/scripts/with-xvfb" dbus-run-session -- "$program" \
        >/dev/null 2>"$work/$side.log" &
      ;;
  esac
  side_pid[$side]=$!
  wait_for_socket "${side_sock[$side]}" "${side_pid[$side]}" "$side"
  server_pid[$side]=$(find_server "${side_pid[$side]}" "$program") ||
    { echo "cannot find the $side process" >&2; exit 1; }
}

# User + system clock ticks of a process so far (all its threads).
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Prints "<requests/s> <failed+errored> <CPU µs per request>" for one h2load run against the
# server process `$1`; the other arguments go to h2load.
measure() {
  local pid=$1 out before after
  shift
  before=$(cpu_ticks "$pid")
  out=$("${client_on[@]}" h2load "$@" -d "$body" 2>&1) || { echo "$out" >&2; return 1; }
  after=$(cpu_ticks "$pid")
  local rps bad done_requests
  rps=$(sed -n 's/^finished in .*, \([0-9.]*\) req\/s.*/\1/p' <<<"$out")
  bad=$(sed -n 's/^requests: .* \([0-9]*\) failed, \([0-9]*\) errored.*/\1 \2/p' <<<"$out" |
    awk '{print $1 + $2}')
  done_requests=$(sed -n 's/^requests: [0-9]* total, [0-9]* started, \([0-9]*\) done.*/\1/p' <<<"$out")
  awk -v r="$rps" -v b="$bad" -v t=$((after - before)) -v n="$done_requests" \
    -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%s %s %.2f\n", r, b, t * 1e6 / hz / n }'
}

url=http://localhost/audio/set_sink
h2_args=(-n "$h2_requests" -c 8 -m 8 -t "$client_threads")
h1_args=(--h1 -n "$h1_requests" -c 8 -t "$client_threads")
h2load -B "unix:$work/nginx/h2.sock" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null

echo "POST /audio/set_sink, body $(cat "$body"); servers on cores $servers_list, h2load with" \
  "$client_threads threads on cores $client_list; $rounds rounds, each side then nginx in turn;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The client's ceiling: nginx's figure with 1 to CLIENT_THREADS+1 client threads, the counts
# taken in turn for ROUNDS passes, so that the load falls on all alike. When the client is not the
# limit, nginx's best no longer rises past CLIENT_THREADS.
declare -A ceiling=()
for ((pass = 1; pass <= rounds; pass++)); do
  for ((t = 1; t <= client_threads + 1; t++)); do
    on=("${client_on[@]}")
    ((t > client_cores)) && on=()
    ceiling[$t]+="$("${on[@]}" h2load --h1 -n "$h1_requests" -c 8 -t "$t" -d "$body" \
      -B "unix:$work/nginx/h1.sock" "$url" 2>&1 | sed -n 's/^finished in .*, \([0-9.]*\) req\/s.*/\1/p') "
  done
done
for ((t = 1; t <= client_threads + 1; t++)); do
  printf 'nginx HTTP/1.1 with %d client thread(s)%s: best %8.0f req/s, median %8.0f   load %s\n' \
    "$t" "$( ((t > client_cores)) && echo ' (unpinned)')" \
    "$(tr ' ' '\n' <<<"${ceiling[$t]}" | awk 'NF' | sort -g | tail -n1)" \
    "$(tr ' ' '\n' <<<"${ceiling[$t]}" | awk 'NF' | sort -g |
      awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" "$(cut -d' ' -f1 /proc/loadavg)"
done

for side in "${sides[@]}"; do
  start_side "$side"
done
# The shell's first answers come while its page still loads; let it settle.
[[ " ${sides[*]} " == *shell* ]] && sleep "${SHELL_SETTLE:-5}"
for side in "${sides[@]}"; do
  h2load -B "unix:${side_sock[$side]}" -n 5000 -c 8 -m 8 -d "$body" "$url" >/dev/null
done
rest=${REST_SECONDS:-5}
declare -A rest_before=()
for side in "${sides[@]}"; do rest_before[$side]=$(cpu_ticks "${server_pid[$side]}"); done
sleep "$rest"
for side in "${sides[@]}"; do
  awk -v t=$(($(cpu_ticks "${server_pid[$side]}") - rest_before[$side])) -v s="$rest" \
    -v hz="$(getconf CLK_TCK)" -v side="$side" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%s at rest: %.1f ms CPU per second   load %s\n", side, t * 1000 / hz / s, load }'
done

declare -A samples=()
for ((round = 1; round <= rounds; round++)); do
  for side in "${sides[@]}"; do
    samples[$side h2]+="$(measure "${server_pid[$side]}" -B "unix:${side_sock[$side]}" "${h2_args[@]}" "$url");"
    samples[nginx h2]+="$(measure "$nginx_worker" -B "unix:$work/nginx/h2.sock" "${h2_args[@]}" "$url");"
    samples[$side h1]+="$(measure "${server_pid[$side]}" -B "unix:${side_sock[$side]}" "${h1_args[@]}" "$url");"
    samples[nginx h1]+="$(measure "$nginx_worker" -B "unix:$work/nginx/h1.sock" "${h1_args[@]}" "$url");"
  done
  echo "round $round done, load $(cut -d' ' -f1 /proc/loadavg)"
done

# The middle of a column of numbers.
middle() { sort -g | awk '{ v[NR] = $1 } END { print (NR == 0) ? 0 : v[int((NR + 1) / 2)] }'; }

# "best_rps median_rps bad median_cpu" of one list of samples.
summary() {
  local rows
  rows=$(tr ';' '\n' <<<"$1" | awk 'NF == 3')
  echo "$(awk '{ print $1 }' <<<"$rows" | sort -g | tail -n1)" \
    "$(awk '{ print $1 }' <<<"$rows" | middle)" \
    "$(awk '{ s += $2 } END { print s + 0 }' <<<"$rows")" \
    "$(awk '{ print $3 }' <<<"$rows" | middle)"
}

printf '%-22s %12s %12s %6s %10s   %12s %12s %10s   %6s %6s\n' "" "best req/s" "median" "bad" \
  "µs CPU/req" "nginx best" "nginx med" "nginx µs" "rps x" "CPU x"
for side in "${sides[@]}"; do
  for proto in h2 h1; do
    read -r best med bad cpu <<<"$(summary "${samples[$side $proto]}")"
    read -r nbest nmed nbad ncpu <<<"$(summary "${samples[nginx $proto]}")"
    printf '%-22s %12s %12s %6s %10s   %12s %12s %10s   %6.2f %6.2f\n' \
      "$([[ $proto == h2 ]] && echo h2c || echo HTTP/1.1), $side" "$best" "$med" "$bad" "$cpu" \
      "$nbest" "$nmed" "$ncpu" "$(awk -v a="$best" -v b="$nbest" 'BEGIN { print a / b }')" \
      "$(awk -v a="$cpu" -v b="$ncpu" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  done
done
echo "(rps x: best against nginx's best; CPU x: median CPU per request against nginx's median)"
for side in "${sides[@]}"; do
  if [[ -s $work/$side.log && $side != *shell ]]; then
    echo "the $side side logged:" >&2
    cat "$work/$side.log" >&2
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
