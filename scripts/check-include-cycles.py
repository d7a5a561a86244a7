#!/usr/bin/env python3
"""Fail when units of src/ or sim/ include each other, directly or around a circle.

A unit is a source and its header: folder/name.cpp and folder/name.h count as
one. Every #include "..." line is resolved the way the build finds it: beside
the including file first, then in the folders the CMake files add to the
include path. Includes that resolve to nothing under the checked folders
(system and third-party headers) are left out. Each cycle is printed as the
units around it; the exit status is 1 when there is any, else 0.

Usage: check-include-cycles.py [folder ...]   (default: src sim)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The include folders the CMake files give, in the order the compiler tries them.
INCLUDE_DIRS = [
    "src/creo_plugin",
    "src/importers/sceneapi",
    "src",
    "sim/creo_host",
    "sim/zelvane",
    "sim/scene_reader",
]

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(folders):
    for folder in folders:
        for top, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(top, name), ROOT)


def resolve(includer, target):
    for base in [os.path.dirname(includer)] + INCLUDE_DIRS:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def unit_of(path):
    return os.path.splitext(path)[0]


def include_graph(folders):
    checked = tuple(os.path.normpath(f) + os.sep for f in folders)
    graph = {}
    for path in source_files(folders):
        unit = unit_of(path)
        graph.setdefault(unit, set())
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
            for line in text:
                match = INCLUDE_LINE.match(line)
                if not match:
                    continue
                found = resolve(path, match.group(1))
                if found and found.startswith(checked) and unit_of(found) != unit:
                    graph[unit].add(unit_of(found))
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, iterative so deep include chains need no deep recursion."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def cycles_within(graph, group, limit=100):
    """Every elementary cycle inside one strongly connected group, each once,
    starting from its smallest unit (at most `limit`)."""
    members = set(group)
    found = []
    for first in group:
        allowed = {m for m in members if m >= first}
        path = [first]
        work = [iter(sorted(graph[first] & allowed))]
        while work and len(found) < limit:
            nxt = next(work[-1], None)
            if nxt is None:
                work.pop()
                path.pop()
            elif nxt == first:
                found.append(list(path))
            elif nxt not in path:
                path.append(nxt)
                work.append(iter(sorted(graph[nxt] & allowed)))
    return found


def main(argv):
    folders = argv[1:] or ["src", "sim"]
    graph = include_graph(folders)
    count = 0
    for group in strongly_connected(graph):
        for cycle in cycles_within(graph, group):
            count += 1
            print("include cycle: " + " -> ".join(cycle + [cycle[0]]))
    if count:
        print("%d include cycle(s) in %s" % (count, ", ".join(folders)), file=sys.stderr)
        return 1
    print("no include cycles in %s (%d units)" % (", ".join(folders), len(graph)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
