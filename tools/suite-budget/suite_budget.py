"""The suites' time budget: prints the ten slowest suites of a ctest run and fails when a suite
without the `slow` label ran past its budget.

    python3 suite_budget.py JUNIT_XML TEST_LIST_JSON [CORES]

JUNIT_XML is ctest's --output-junit report of the run, TEST_LIST_JSON what
`ctest --show-only=json-v1` prints for the same tree (each test's labels). The budget is 90 s on
eight cores; on fewer cores each suite gets that many times more (a suite on two cores may take
four times as long), since the suites then share fewer cores. On a machine whose load average
over the last 15 minutes is above its cores (other work beside the run), each suite gets that
many times more again, so only a suite that is slow by itself fails. A longer scenario is split,
or labelled `slow` with its reason beside it.
"""

import json
import os
import sys
import xml.etree.ElementTree as ET

BUDGET_SECONDS = 90.0
BUDGET_CORES = 8
SHOWN = 10


def suite_times(junit_path):
    """Each test's name, its wall time in seconds and its status, as the report holds them."""
    times = []
    for case in ET.parse(junit_path).getroot().iter("testcase"):
        status = case.get("status", "run")
        times.append((case.get("name", "?"), float(case.get("time", "0")), status))
    return times


def labels_by_test(list_path):
    with open(list_path, encoding="utf-8") as f:
        listing = json.load(f)
    labels = {}
    for test in listing.get("tests", []):
        names = []
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                names = prop.get("value", [])
        labels[test["name"]] = set(names)
    return labels


def load_factor(cores):
    """How many times the machine was oversubscribed over the last 15 minutes (1 when it wasn't)."""
    try:
        with open("/proc/loadavg", encoding="ascii") as f:
            fifteen = float(f.read().split()[2])
    except (OSError, ValueError, IndexError):
        return 1.0
    return max(1.0, fifteen / cores)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    cores = int(argv[3]) if len(argv) > 3 else (os.cpu_count() or 1)
    load = load_factor(cores)
    limit = BUDGET_SECONDS * max(1.0, BUDGET_CORES / cores) * load
    if load > 1.0:
        print(f"suite budget: the machine ran {load:.1f} times its {cores} cores; budgets widened")
    times = suite_times(argv[1])
    labels = labels_by_test(argv[2])
    slowest = sorted(times, key=lambda t: t[1], reverse=True)
    print(f"suite budget: the {min(SHOWN, len(slowest))} slowest of {len(times)} suites")
    for name, seconds, _ in slowest[:SHOWN]:
        mark = " (slow)" if "slow" in labels.get(name, set()) else ""
        print(f"  {seconds:7.1f} s  {name}{mark}")
    over = [(n, s) for n, s, status in times if s > limit and "slow" not in labels.get(n, set())]
    for name, seconds in over:
        print(
            f"suite budget: {name} took {seconds:.1f} s, past {limit:.0f} s on {cores} cores "
            f"({BUDGET_SECONDS:.0f} s on {BUDGET_CORES}); split it or label it slow with a reason",
            file=sys.stderr,
        )
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
