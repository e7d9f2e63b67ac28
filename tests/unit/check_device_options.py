"""Fails when a device command reads options its row of the option schema does not list.

The interface's typed device clients are generated from the table in
src/commands/device_option_schema.hpp, while each command reads its `args` in its own file (and
in the helpers it calls) through the readers of src/commands/device_options.hpp. This check reads
both and holds them together: every option a command reads is in its row with the reader's type,
and every option of a row is read by its command. A reader that takes any kind (`find_option`)
matches any type.
"""

import pathlib
import re
import sys

COMMANDS = pathlib.Path(__file__).resolve().parents[2] / "src" / "commands"
READERS = {
    "text_option": "Text",
    "bool_option": "Bool",
    "integer_option": "Integer",
    "number_option": "Number",
    "find_option": None,
}
READ = re.compile(r"\b(" + "|".join(READERS) + r')\(\s*\w+\s*,\s*(?:"(\w+)"|(\w+))\s*\)')
CALL = re.compile(r"\b(\w+)\(\s*\w+\s*(?:,\s*\"(\w+)\"\s*)?[,)]")
DEFINITION = re.compile(r"\b(\w+)\(([^()]*nlohmann::json[^()]*)\)\s*(?:const\s*)?\{")


def schema():
    text = (COMMANDS / "device_option_schema.hpp").read_text()
    groups = {}
    for name, body in re.findall(r"OptionSpec (k_\w+)\[\] = \{(.*?)\};", text, re.DOTALL):
        groups[name] = {o: t for o, t, _ in re.findall(r'\{"(\w+)", (\w+), (true|false)\}', body)}
    rows = {}
    for command, group in re.findall(r'\{"(\w+)", option_schema::(k_\w+)\}', text):
        rows[command] = groups[group]
    return rows


def device_commands():
    found = {}
    for registry in sorted(COMMANDS.glob("*/registry.hpp")):
        text = registry.read_text()
        macro = re.search(r"#define DEVODIZ_\w+_COMMANDS\(row\)(.*?)// clang-format on", text, re.DOTALL)
        for name in re.findall(r"\brow\((\w+)", macro.group(1)):
            found[name] = registry.parent
    return found


def body_at(text, start):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start : i + 1]
    return text[start:]


def functions():
    """Every function of the command areas that takes a JSON value, by (area, name)."""
    found = {}
    for path in sorted(COMMANDS.rglob("*.[ch]pp")):
        if path.name == "device_options.hpp":
            continue
        text = path.read_text()
        for match in DEFINITION.finditer(text):
            name = match.group(1)
            if name in READERS or name in ("if", "while", "for", "switch", "return"):
                continue
            found[(path.parent.name, name)] = body_at(text, match.end() - 1)
    return found


def reads_of(area, name, bodies, key=None, seen=None):
    """The (option, type) pairs the function reads, following the helpers it calls."""
    seen = set() if seen is None else seen
    if (area, name) in seen:
        return set()
    seen.add((area, name))
    body = bodies.get((area, name))
    if body is None:
        matches = [k for k in bodies if k[1] == name]
        if len(matches) != 1:
            return set()
        area = matches[0][0]
        body = bodies[matches[0]]
    found = set()
    for reader, literal, variable in READ.findall(body):
        option = literal or (key if variable else None)
        if option:
            found.add((option, READERS[reader]))
    for callee, literal in CALL.findall(body):
        if callee in READERS or callee == name:
            continue
        found |= reads_of(area, callee, bodies, literal or None, seen)
    return found


def problems():
    rows = schema()
    commands = device_commands()
    bodies = functions()
    out = [f"the schema names {c}, which is no device command" for c in rows if c not in commands]
    for command, area_dir in sorted(commands.items()):
        listed = rows.get(command, {})
        read = reads_of(area_dir.name, command, bodies)
        for option, kind in sorted(read, key=lambda r: (r[0], r[1] or "")):
            if option not in listed:
                out.append(f"{command} reads {option!r}, which its schema row does not list")
            elif kind is not None and listed[option] != kind:
                out.append(f"{command} reads {option!r} as {kind}; its schema row says {listed[option]}")
        for option in sorted(set(listed) - {o for o, _ in read}):
            out.append(f"{command}'s schema row lists {option!r}, which it does not read")
    return out, len(commands)


def main():
    found, count = problems()
    for line in found:
        print(line)
    print(f"{count} device commands checked, {len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
