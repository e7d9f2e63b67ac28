"""Fails when a folder of src/ includes a header of a folder above it.

The floors are the order of src/CMakeLists.txt's add_subdirectory lines: an area may include
its own headers and those of the areas listed before it, never those after it, so that a unit
test links its area alone and a change relinks only the areas above it.
"""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/', re.MULTILINE)


def floors() -> list[str]:
    text = (SRC / "CMakeLists.txt").read_text()
    return re.findall(r"^add_subdirectory\((\w+)\)", text, re.MULTILINE)


def upward_includes(order: list[str]) -> list[str]:
    rank = {area: i for i, area in enumerate(order)}
    found = []
    for area in order:
        for path in sorted((SRC / area).rglob("*")):
            if path.suffix not in (".cpp", ".hpp"):
                continue
            for target in INCLUDE.findall(path.read_text(errors="replace")):
                if target in rank and rank[target] > rank[area]:
                    found.append(f"{path.relative_to(SRC)} includes {target}/ (a floor above {area}/)")
    return found


def main() -> int:
    order = floors()
    # Every folder of src/ with sources is a floor, except the test build's own (built last).
    folders = {p.name for p in SRC.iterdir() if p.is_dir() and p.name != "testing"}
    missing = sorted(folders - set(order))
    problems = [f"{name}/ is not a floor of src/CMakeLists.txt" for name in missing]
    problems += upward_includes(order)
    for line in problems:
        print(line)
    print(f"{len(order)} floors checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
