#!/usr/bin/env python3
"""Holds every include of src/ to the layer order, and finds include loops between files.

The layers, from the bottom up; a file may include its own layer and the ones below. The seven
programs share one floor and never include one another, and reach the platform only through the
ports of the layers below it. Tests (*_test.cpp) and the test support (testing/) may include
anything. Usage: layers.py SRC_DIR
"""
import re
import sys
from pathlib import Path

FLOORS = [
    ["text"],
    ["zqprint"],  # the printer-stream converter needs only text; the CUPS printer uses it
    ["record"],
    ["screen"],
    ["dialogue"],
    ["sound"],
    ["platform"],
    ["dispersion"],
    ["accidents"],
    ["log"],
    ["start", "meteo", "projection", "field", "crosswind", "track", "guide"],
    ["launcher", "zqlog", "zqmap"],
    ["zqboard"],  # the board serves what zqmap and zqprint make of the log
    ["main.cpp"],
    ["testing"],
]
PROGRAMS = set(FLOORS[10])
FLOOR_OF = {layer: n for n, floor in enumerate(FLOORS) for layer in floor}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path: Path, src: Path) -> str:
    return path.relative_to(src).parts[0]


def main() -> int:
    src = Path(sys.argv[1]).resolve()
    faults = []
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = layer_of(path, src)
        if layer not in FLOOR_OF:
            faults.append(f"{path.relative_to(src)}: folder '{layer}' is on no floor of the layer order")
            continue
        includes = INCLUDE.findall(path.read_text(encoding="utf-8"))
        module = str(path.relative_to(src).with_suffix(""))
        graph.setdefault(module, set()).update(
            str(Path(i).with_suffix("")) for i in includes if (src / i).exists())
        if path.name.endswith("_test.cpp") or layer == "testing":
            continue
        for included in includes:
            target = Path(included).parts[0]
            if not (src / included).exists():
                continue  # a header beside the file or from outside src/
            here, there = FLOOR_OF[layer], FLOOR_OF.get(target, len(FLOORS))
            where = f"{path.relative_to(src)} includes {included}"
            if there > here:
                faults.append(f"{where}: '{target}' is above '{layer}'")
            elif layer in PROGRAMS and target in PROGRAMS and target != layer:
                faults.append(f"{where}: one program includes another")
            elif layer in PROGRAMS and target == "platform":
                faults.append(f"{where}: a program reaches the platform only through its ports")
    # A loop between modules (a header with its source file counts as one).
    state = {}
    def visit(module, trail):
        state[module] = "open"
        for nxt in sorted(graph.get(module, ())):
            if nxt == module:
                continue
            if state.get(nxt) == "open":
                loop = trail[trail.index(nxt):] + [nxt] if nxt in trail else [module, nxt]
                faults.append("include loop: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[module] = "done"
    for module in sorted(graph):
        if module not in state and not module.endswith("_test"):
            visit(module, [module])
    for fault in faults:
        print(fault)
    print(f"{len(graph)} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
