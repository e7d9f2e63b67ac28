#!/usr/bin/env bash
# The foundation's whole-process benchmarks: the shell against a bare WebKitGTK page
# (bench/webkit_probe) showing the same interface in the same window, side by side on one
# private Xvfb display.
#
#   bench/run-foundation.sh [BUILD_DIR]      (default: build/bench)
#   RUNS=N                 runs of each program per figure (default: 15 for invoke and paint,
#                          5 for memory, whose runs take 20 s each)
#   MODES="invoke paint memory"   the figures to take
#   BEFORE=DIR             also run DIR/shell, an earlier build of the shell (a copy taken before
#                          a change), in the same rounds: before and after side by side, both
#                          against the same probe runs
#   PAINT_GOAL=1.2         the first-paint ratio the table holds the shell to (an app whose code
#                          must stay out of the start, as the code studio's editor, asks 1.3)
#   PROBE_WIRE=bridge      the probe's calls travel as the shell's bridge messages do (a mark and
#                          a token, then JSON text, checked and decoded natively, answered as
#                          JSON text): what is left between the two is the shell's own machinery
#
# BUILD_DIR must be a test build (DEVODIZ_TEST_BUILD=ON) holding `shell` and `webkit_probe`.
# Each program has its own private HOME/XDG folders for the whole benchmark and one discarded
# warm-up run first, so the figures are of a usual start, not the first ever. Every run gets a
# private session bus, so no run reuses a service that another one started; GTK's accessibility
# bridge is off in both.
# Each round runs every program once, each round starting with the next program, so all go first
# equally often; the table shows the median of each and the median ratio of the rounds' runs,
# with the load average beside every run. Figures:
#   invoke  1,000 sequential round trips page -> native -> page, in 5 batches per run after
#           100 warm-up calls: the best batch and the median batch of each run, and the CPU
#           time all processes of the program spent per batch
#   paint   process start to the first frame after DOMContentLoaded (+2 animation frames)
#   memory  resident memory of the program and its web and network processes, 15 s after
#           the first paint: summed RSS, summed PSS, and each physical page counted once
#           ("distinct"; PSS also moves with whatever else on the machine maps the same
#           libraries, "distinct" does not), and the CPU time used while idle, counted over
#           the last 5 s of those (the first 10 s hold what is left of start-up)
# Both programs show the same interface bundle, the one packed into the test shell
# (BUILD_DIR/frontend-dist-e2e), and both run in a private network namespace with only
# loopback and nothing listening on it: the page's calls to the agent's address fail at once
# on both sides instead of reaching whatever another program serves on that port.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build/bench}" && pwd)
runs_given=${RUNS:-}
before_dir=${BEFORE:-}
modes=${MODES:-invoke paint memory}
probe_wire=${PROBE_WIRE:-}
paint_goal=${PAINT_GOAL:-1.2}
shell_bin=$build/shell
probe_bin=$build/webkit_probe
dist=$build/frontend-dist-e2e
run_timeout=90  # s, one program run

before_bin=
[[ -n $before_dir ]] && before_bin=$(cd "$before_dir" && pwd)/shell
for f in "$shell_bin" "$probe_bin" $before_bin; do
  [[ -x $f ]] || { echo "run-foundation: $f is missing; build the test build first" >&2; exit 2; }
done
[[ -f $dist/index.html ]] || { echo "run-foundation: $dist has no index.html" >&2; exit 2; }
[[ -z $runs_given || $runs_given =~ ^[1-9][0-9]*$ ]] ||
  { echo "run-foundation: RUNS must be a positive number" >&2; exit 2; }
[[ $paint_goal =~ ^[0-9]+(\.[0-9]+)?$ ]] ||
  { echo "run-foundation: PAINT_GOAL must be a ratio such as 1.3" >&2; exit 2; }
[[ -z $probe_wire || $probe_wire == bridge ]] ||
  { echo "run-foundation: PROBE_WIRE may only be \"bridge\"" >&2; exit 2; }
for mode in $modes; do
  [[ $mode =~ ^(invoke|paint|memory)$ ]] ||
    { echo "run-foundation: MODES may hold invoke, paint and memory, not \"$mode\"" >&2; exit 2; }
done

# Everything runs in a network namespace of its own, with loopback only.
if [[ -z ${DEVODIZ_BENCH_NETWORK_READY:-} ]]; then
  export DEVODIZ_BENCH_NETWORK_READY=1
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$build"
fi

# Everything runs on one private display.
if [[ -z ${DEVODIZ_BENCH_DISPLAY_READY:-} ]]; then
  export DEVODIZ_BENCH_DISPLAY_READY=1
  exec "$repo/scripts/with-xvfb" "$0" "$build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/devodiz-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Processes still alive that were started for the run with this HOME (the engine's helpers).
run_processes() {
  grep -lzxF "HOME=$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

programs=(probe shell)
[[ -n $before_bin ]] && programs+=(before)
for program in "${programs[@]}"; do
  mkdir -p "$work/$program/home/.local/share" "$work/$program/home/.cache" \
    "$work/$program/home/.config" "$work/$program/run"
  chmod 700 "$work/$program/run"
done

# run_one PROGRAM MODE: runs `shell` or `probe` once and prints its "bench" lines.
run_one() {
  local program=$1 mode=$2 dir=$work/$1 pids
  local -a command
  if [[ $program == shell ]]; then
    command=("$shell_bin")
  elif [[ $program == before ]]; then
    command=("$before_bin")
  else
    command=("$probe_bin" "$mode" "$dist")
    [[ -n $probe_wire ]] && command+=(--bridge-wire)
  fi
  if ! env HOME="$dir/home" XDG_DATA_HOME="$dir/home/.local/share" \
    XDG_CACHE_HOME="$dir/home/.cache" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_RUNTIME_DIR="$dir/run" TARNI_AGENT_MANAGED=1 WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 \
    NO_AT_BRIDGE=1 DEVODIZ_BENCH="$mode" \
    timeout -k 5 "$run_timeout" dbus-run-session -- "${command[@]}" \
    >"$dir/out" 2>"$dir/err"; then
    echo "run-foundation: $program ($mode) failed; its output:" >&2
    cat "$dir/out" "$dir/err" >&2
    return 1
  fi
  # The next run starts only when this one's web processes are gone.
  for _ in $(seq 50); do
    pids=$(run_processes "$dir/home")
    [[ -z $pids ]] && break
    sleep 0.1
  done
  if [[ -n $pids ]]; then
    local -a left
    mapfile -t left <<<"$pids"
    echo "run-foundation: stopping processes left by $program ($mode): ${left[*]}" >&2
    kill -KILL "${left[@]}" 2>/dev/null || true
  fi
  grep '^bench ' "$dir/out" || true
}

# value NAME < lines: the value of "bench NAME VALUE".
value() { awk -v key="$1" '$1 == "bench" && $2 == key { print $3 }'; }

median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) { print v[(NR + 1) / 2] } else { print (v[NR / 2] + v[NR / 2 + 1]) / 2 }
  }'
}

declare -A samples
record() {  # record PROGRAM MODE LINES...
  local program=$1 mode=$2 lines=$3 key v
  local -a keys
  case $mode in
    invoke) keys=(invoke_best_ms invoke_median_ms invoke_cpu_ms invoke_cpu_program_ms invoke_cpu_engine_ms) ;;
    paint) keys=(paint_ms mark_setup_ms mark_committed_ms mark_loaded_ms page_dcl_ms page_frame_ms) ;;
    memory) keys=(rss_kib pss_kib distinct_kib idle_cpu_ms) ;;
  esac
  for key in "${keys[@]}"; do
    v=$(value "$key" <<<"$lines")
    if [[ -z $v ]]; then
      echo "run-foundation: $program ($mode) printed no $key" >&2
      return 1
    fi
    samples[$program.$key]+="$v"$'\n'
  done
}

# runs_of MODE: how many runs of each program the figure takes.
runs_of() {
  if [[ -n $runs_given ]]; then echo "$runs_given"; elif [[ $1 == memory ]]; then echo 5; else echo 15; fi
}

echo "run-foundation: ${programs[*]} on display $DISPLAY${probe_wire:+ (probe on the bridge wire format)}; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for program in "${programs[@]}"; do
  run_one "$program" paint >/dev/null
done
for mode in $modes; do
  runs=$(runs_of "$mode")
  for ((i = 1; i <= runs; i++)); do
    # Each round starts with the next program: every program goes first as often as the others.
    order=()
    for ((k = 0; k < ${#programs[@]}; k++)); do
      order+=("${programs[(i + k) % ${#programs[@]}]}")
    done
    for program in "${order[@]}"; do
      lines=$(run_one "$program" "$mode")
      record "$program" "$mode" "$lines"
      echo "  $mode run $i $program: $(tr '\n' ' ' <<<"$lines")load $(cut -d' ' -f1 /proc/loadavg)" >&2
    done
  done
done
echo "run-foundation: done; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2

# The ratio is the median of the ratios of the runs taken in one round (run i of a shell against
# run i of the probe): the load of a busy machine drifts, and a round sees the same.
row() {  # row LABEL KEY GOAL PROGRAM
  local label=$1 key=$2 goal=$3 program=${4:-shell} p s r
  [[ -n ${samples[probe.$key]:-} && -n ${samples[$program.$key]:-} ]] || return 0
  p=$(printf '%s' "${samples[probe.$key]}" | median)
  s=$(printf '%s' "${samples[$program.$key]}" | median)
  r=$(paste <(printf '%s' "${samples[probe.$key]}") <(printf '%s' "${samples[$program.$key]}") |
    awk '{ print $2 / $1 }' | median)
  awk -v l="$label" -v p="$p" -v s="$s" -v r="$r" -v g="$goal" 'BEGIN {
    printf "%-34s %12.1f %12.1f %7.3f %7s  %s\n", l, p, s, r, "<= " g, (r <= g ? "met" : "MISSED")
  }'
}

table() {  # table PROGRAM
  echo
  printf '%-34s %12s %12s %7s %7s  %s\n' "median of the runs" probe "$1" ratio goal verdict
  row "invoke, 1,000 calls, best (ms)" invoke_best_ms 1.05 "$1"
  row "invoke, 1,000 calls, median (ms)" invoke_median_ms 1.05 "$1"
  row "invoke, 1,000 calls, CPU (ms)" invoke_cpu_ms 1.05 "$1"
  row "start to first paint (ms)" paint_ms "$paint_goal" "$1"
  row "idle memory, distinct (KiB)" distinct_kib 1.1 "$1"
  row "idle memory, PSS sum (KiB)" pss_kib 1.1 "$1"
  row "idle memory, RSS sum (KiB)" rss_kib 1.1 "$1"
}

echo "load average now $(cut -d' ' -f1-3 /proc/loadavg)"
[[ -n $before_bin ]] && table before
table shell

echo
echo "where the time goes (medians, ms):"
detail() {  # detail LABEL KEY
  [[ -n ${samples[probe.$2]:-} ]] || return 0
  local program line
  line=$(printf '  %-52s' "$1")
  for program in "${programs[@]}"; do
    line+=$(printf ' %s %8.1f  ' "$program" "$(printf '%s' "${samples[$program.$2]}" | median)")
  done
  echo "$line"
}
detail "invoke CPU per 1,000 calls: the program's own process" invoke_cpu_program_ms
detail "invoke CPU per 1,000 calls: the engine's processes" invoke_cpu_engine_ms
detail "process start -> engine context ready" mark_setup_ms
detail "process start -> page committed" mark_committed_ms
detail "process start -> page load finished" mark_loaded_ms
detail "navigation start -> DOMContentLoaded (page clock)" page_dcl_ms
detail "navigation start -> 2nd frame after it (page clock)" page_frame_ms
detail "CPU used in 5 s idle, from 10 s after the first paint" idle_cpu_ms
