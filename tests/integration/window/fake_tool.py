#!/usr/bin/python3
"""A stand-in for one outside tool of the window and power commands, installed under the
tool's name in a private bin directory. Every run appends {"tool", "args"} as one JSON line to
$FAKE_TOOLS_LOG. What it does comes from $FAKE_TOOLS_CONFIG, a JSON object whose keys are the
name followed by the first arguments, separated by spaces; the longest key that matches the
run applies ("wlrctl toplevel focus title:x" before "wlrctl toplevel" before "wlrctl"):

    {"stdout": text, "stderr": text, "status": n}   print, then exit with n (default 0)
    {"hang": true}                                  sleep until killed
"""

import json
import os
import sys
import time

NAME = os.path.basename(sys.argv[0])
ARGS = sys.argv[1:]


def main():
    with open(os.environ["FAKE_TOOLS_LOG"], "a", encoding="utf-8") as log:
        log.write(json.dumps({"tool": NAME, "args": ARGS}) + "\n")
    with open(os.environ["FAKE_TOOLS_CONFIG"], encoding="utf-8") as f:
        config = json.load(f)
    behaviour = {}
    for count in range(len(ARGS), -1, -1):
        key = " ".join([NAME] + ARGS[:count])
        if key in config:
            behaviour = config[key]
            break
    if behaviour.get("hang"):
        while True:
            time.sleep(60)
    sys.stdout.write(behaviour.get("stdout", ""))
    sys.stderr.write(behaviour.get("stderr", ""))
    sys.exit(behaviour.get("status", 0))


if __name__ == "__main__":
    main()
