#!/usr/bin/python3
"""A stand-in for one outside tool of the display commands, installed under the tool's name in
a private bin directory. Every run appends one JSON line to $FAKE_TOOLS_LOG:
{"tool": name, "args": [...], "pid": pid}. What it does comes from $FAKE_TOOLS_CONFIG, a JSON
object keyed by tool name; a key "<name>+args" applies instead when the tool got arguments:

    {"stdout": text, "stderr": text, "status": n}   print, then exit with n (default 0)
    {"hang": true}                                  print, then sleep until killed
    {"daemon": true}                                stay running until SIGTERM (night light)

pkill and pidwait never touch real processes: they act only on the stand-ins recorded in the
log whose process name equals their last argument.
"""

import json
import os
import signal
import sys
import time

NAME = os.path.basename(sys.argv[0])
ARGS = sys.argv[1:]
LOG = os.environ["FAKE_TOOLS_LOG"]


def record(entry):
    with open(LOG, "a", encoding="utf-8") as log:
        log.write(json.dumps(entry) + "\n")


def logged_pids(tool):
    pids = []
    with open(LOG, encoding="utf-8") as log:
        for line in log:
            entry = json.loads(line)
            if entry["tool"] == tool:
                pids.append(entry["pid"])
    return pids


def alive_as(pid, tool):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
            fields = stat.read()
    except OSError:
        return False
    comm = fields[fields.index("(") + 1:fields.rindex(")")]
    state = fields[fields.rindex(")") + 2]
    return comm == tool and state != "Z"


def main():
    record({"tool": NAME, "args": ARGS, "pid": os.getpid()})
    if NAME in ("pkill", "pidwait"):
        tool = ARGS[-1]
        targets = [pid for pid in logged_pids(tool) if alive_as(pid, tool)]
        if NAME == "pkill":
            for pid in targets:
                os.kill(pid, signal.SIGTERM)
        else:
            deadline = time.monotonic() + 3
            while any(alive_as(pid, tool) for pid in targets) and time.monotonic() < deadline:
                time.sleep(0.02)
        return 0 if targets else 1

    with open(os.environ["FAKE_TOOLS_CONFIG"], encoding="utf-8") as f:
        config = json.load(f)
    behaviour = config.get(NAME + "+args") if ARGS else None
    behaviour = behaviour or config.get(NAME, {})
    if behaviour.get("daemon"):
        # Let go of the caller's pipes, which would otherwise stay open while it runs.
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        signal.alarm(120)  # never outlive a forgotten test by long
        signal.pause()
        return 0
    sys.stdout.write(behaviour.get("stdout", ""))
    sys.stderr.write(behaviour.get("stderr", ""))
    sys.stdout.flush()
    sys.stderr.flush()
    if behaviour.get("hang"):
        signal.alarm(120)
        signal.pause()
    return behaviour.get("status", 0)


if __name__ == "__main__":
    sys.exit(main())
