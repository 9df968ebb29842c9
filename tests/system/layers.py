#!/usr/bin/env python3
"""Holds every include of src/ to the libraries' links, and finds include loops between files.

Which library may use which is written once, in the target_link_libraries of the CMake files; this
check reads those links from CMake's file API (the reply in the build tree) and follows them file
by file: a file of library X may include a header of library Y only if X links Y, directly or
through the libraries it links. A file belongs to the target that lists it as a source, a header
to the target of its source file, and a header without one to the lowest target of its folder.
The programs (--programs) reach the platform (--platform) only through the ports of the layers
below it. Tests (*_test.cpp) and the test support (testing/) may include anything.

Usage: layers.py SRC_DIR BUILD_DIR --platform TARGET --programs TARGET...
"""
import argparse
import json
import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_reply(build: Path) -> list:
    """The targets of CMake's codemodel: each with its sources and the targets it links."""
    reply = build / ".cmake/api/v1/reply"
    if not list(reply.glob("index-*.json")):
        # The query is written by the first configure, which answers only the next one.
        subprocess.run(["cmake", str(build)], check=True, stdout=subprocess.DEVNULL)
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    model = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    targets = []
    for entry in model["configurations"][0]["targets"]:
        target = json.loads((reply / entry["jsonFile"]).read_text())
        graph = target.get("backtraceGraph", {"nodes": [], "commands": []})

        def command_of(dependency):
            node = graph["nodes"][dependency["backtrace"]] if "backtrace" in dependency else {}
            return graph["commands"][node["command"]] if "command" in node else None

        # CMake lists every target a target depends on, through its links too; an order of the
        # build alone (add_dependencies) is no link.
        links = {d["id"].split("::")[0] for d in target.get("dependencies", [])
                 if command_of(d) != "add_dependencies"}
        sources = [s["path"] for s in target.get("sources", [])]
        targets.append({"name": target["name"], "links": links, "sources": sources})
    return targets


def is_test(relative: Path) -> bool:
    return relative.name.endswith("_test.cpp") or relative.parts[0] == "testing"


class Owners:
    """Which target each file of src/ belongs to."""

    def __init__(self, targets: list, src: Path, root: Path):
        self.links = {t["name"]: t["links"] for t in targets}
        self.of_source = {}
        self.of_folder = {}
        for target in targets:
            for source in target["sources"]:
                path = (root / source).resolve()
                if src not in path.parents:
                    continue
                relative = path.relative_to(src)
                self.of_source.setdefault(relative, target["name"])
                if not is_test(relative) or relative.parts[0] == "testing":
                    self.of_folder.setdefault(relative.parent, set()).add(target["name"])

    def owner(self, relative: Path):
        if relative in self.of_source:
            return self.of_source[relative]
        if relative.with_suffix(".cpp") in self.of_source:
            return self.of_source[relative.with_suffix(".cpp")]
        # Up to the folder of a layer, not to src/ itself: a folder no library builds is in none.
        for folder in [relative.parent, *relative.parent.parents][:-1]:
            if folder in self.of_folder:
                return self.lowest(self.of_folder[folder])
        return None

    def lowest(self, names: set):
        """The one target of a folder that the folder's others link, if there is one."""
        for name in sorted(names):
            if all(other == name or name in self.links[other] for other in names):
                return name
        return None

    def may_use(self, user: str, used: str) -> bool:
        return user == used or used in self.links[user]


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("src", type=Path)
    parser.add_argument("build", type=Path)
    parser.add_argument("--platform", required=True)
    parser.add_argument("--programs", nargs="+", required=True)
    args = parser.parse_args()
    src = args.src.resolve()
    owners = Owners(read_reply(args.build), src, src.parent)
    programs = set(args.programs)
    faults = []
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        includes = [i for i in INCLUDE.findall(path.read_text(encoding="utf-8")) if (src / i).exists()]
        graph.setdefault(str(relative.with_suffix("")), set()).update(
            str(Path(i).with_suffix("")) for i in includes)
        if is_test(relative):
            continue
        here = owners.owner(relative)
        if here is None:
            faults.append(f"{relative}: in no library, nor in a folder of one")
            continue
        for included in includes:
            there = owners.owner(Path(included))
            where = f"{relative} includes {included}"
            if there is None:
                faults.append(f"{where}: the header is in no library, nor in a folder of one")
            elif not owners.may_use(here, there):
                faults.append(f"{where}: {here} does not link {there}")
            elif here in programs and there == args.platform:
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
