#!/usr/bin/python3
"""Stands in for wlr-randr where the real one cannot drive headless sway (its outputs have no
mode list, and sway then reports them to wlr-randr as disabled and refuses every change). It
speaks wlr-randr's command line and listing, and carries each change out with swaymsg, so the
compositor's own state is what the tests check.

    wlr-randr                                   list the outputs
    wlr-randr --output NAME [--on|--off] [--pos X,Y] [--scale S] [--transform T] [--mode M] ...

Like the other stand-ins it records each run in $FAKE_TOOLS_LOG.
"""

import json
import os
import subprocess
import sys


def swaymsg(*args):
    return subprocess.run(["swaymsg", *args], capture_output=True, text=True, timeout=10)


def listing():
    outputs = json.loads(swaymsg("-t", "get_outputs", "--raw").stdout)
    for output in outputs:
        print(f'{output["name"]} "{output["make"]} {output["model"]} {output["serial"]}"')
        print(f'  Enabled: {"yes" if output["active"] else "no"}')
        print("  Modes:")
        current = output.get("current_mode")
        if output["active"] and current:
            print(f'    {current["width"]}x{current["height"]} px, '
                  f'{current["refresh"] / 1000:.6f} Hz (current)')
        if output["active"]:
            rect = output["rect"]
            print(f'  Position: {rect["x"]},{rect["y"]}')
            print(f'  Transform: {output["transform"]}')
            print(f'  Scale: {output["scale"]:.6f}')
    return 0


def change(args):
    commands = []
    i = 0
    while i < len(args):
        option = args[i]
        if option == "--output":
            commands.append(["output", args[i + 1]])
            i += 2
            continue
        if not commands:
            print(f"option {option} needs --output first", file=sys.stderr)
            return 1
        if option in ("--on", "--off"):
            commands[-1].append("enable" if option == "--on" else "disable")
            i += 1
            continue
        value = args[i + 1]
        if option == "--pos":
            commands[-1] += ["pos", *value.split(",")]
        elif option == "--scale":
            commands[-1] += ["scale", value]
        elif option == "--transform":
            commands[-1] += ["transform", value]
        elif option == "--mode":
            size, _, rate = value.partition("@")
            commands[-1] += ["mode", size + (f"@{rate}Hz" if rate else "")]
        else:
            print(f"unknown option {option}", file=sys.stderr)
            return 1
        i += 2
    for command in commands:
        result = swaymsg(*command)
        if result.returncode != 0:
            print(result.stdout.strip() or result.stderr.strip(), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    with open(os.environ["FAKE_TOOLS_LOG"], "a", encoding="utf-8") as log:
        log.write(json.dumps({"tool": "wlr-randr", "args": sys.argv[1:], "pid": os.getpid()}) + "\n")
    sys.exit(change(sys.argv[1:]) if len(sys.argv) > 1 else listing())
