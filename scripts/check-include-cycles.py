#!/usr/bin/env python3
"""Fail when units of src/ or sim/ include each other, directly or around a circle.

A unit is a source and its header: folder/name.cpp and folder/name.h count as
one. Every #include "..." line is resolved the way the build finds it: beside
the including file first, then in the folders the CMake files add to the
include path. Includes that resolve to nothing under the checked folders
(system and third-party headers) are left out. Each cycle is printed as the
units around it.

The plug-in's stage folders (src/creo_plugin/host/, core/, ...) are layers:
each folder, taken as one unit, may include only folders that never include
it back. The files at the top of src/creo_plugin form one more unit, the
library's entry. For folders in a circle the check prints them top to bottom
in the order that leaves the fewest include lines pointing up, and names each
of those include lines with the circle it closes. The exit status is 1 when
there is any cycle of either kind, else 0.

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

# The folder whose subfolders are checked as layers.
STAGE_ROOT = "src/creo_plugin"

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


def resolved_includes(folders):
    """Every include of the checked folders that resolves inside them, as
    (including file, line number, include text, file it resolves to)."""
    checked = tuple(os.path.normpath(f) + os.sep for f in folders)
    for path in source_files(folders):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE_LINE.match(line)
                if not match:
                    continue
                found = resolve(path, match.group(1))
                if found and found.startswith(checked):
                    yield path, number, match.group(1), found


def include_graph(folders):
    graph = {unit_of(path): set() for path in source_files(folders)}
    for path, _, _, found in resolved_includes(folders):
        if unit_of(found) != unit_of(path):
            graph[unit_of(path)].add(unit_of(found))
    return graph


def stage_of(path):
    """The stage folder of a file of the plug-in (STAGE_ROOT itself for its
    top-level files), or None outside it."""
    relative = os.path.relpath(path, STAGE_ROOT)
    if relative.startswith(os.pardir):
        return None
    parts = relative.split(os.sep)
    return STAGE_ROOT if len(parts) == 1 else os.path.join(STAGE_ROOT, parts[0])


def stage_graph(folders):
    """The plug-in's stage folders as units: the graph, and for every edge the
    include lines that make it."""
    graph, lines = {}, {}
    for path in source_files(folders):
        stage = stage_of(path)
        if stage:
            graph.setdefault(stage, set())
    for path, number, target, found in resolved_includes(folders):
        source, destination = stage_of(path), stage_of(found)
        if source and destination and source != destination:
            graph[source].add(destination)
            lines.setdefault((source, destination), []).append('%s:%d includes "%s"' % (path, number, target))
    return graph, lines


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


def least_upward_order(graph, weight, group):
    """The group's members top to bottom so that the fewest include lines
    point up (dynamic programming over the subsets placed so far; the stage
    folders are few)."""
    members = sorted(group)
    best = {0: (0, [])}
    for size in range(len(members)):
        for placed, (cost, order) in sorted((k, v) for k, v in best.items() if bin(k).count("1") == size):
            above = {members[i] for i in range(len(members)) if placed & (1 << i)}
            for i, member in enumerate(members):
                if placed & (1 << i):
                    continue
                upward = sum(weight(member, other) for other in above if other in graph[member])
                key = placed | (1 << i)
                if key not in best or cost + upward < best[key][0]:
                    best[key] = (cost + upward, order + [member])
    return best[(1 << len(members)) - 1][1]


def path_within(graph, group, start, end):
    """A shortest include path from start to end inside the group."""
    previous = {start: None}
    queue = [start]
    for node in queue:
        if node == end:
            break
        for nxt in sorted(graph[node] & group):
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    path = [end]
    while previous[path[-1]] is not None:
        path.append(previous[path[-1]])
    return path[::-1]


def stage_cycles(graph, lines):
    """Prints every circle among the plug-in's stage folders: the folders in
    it, in the order that leaves the fewest include lines pointing up, and
    those include lines, each with the circle it closes. Returns how many
    include lines close a circle."""
    count = 0
    for group in strongly_connected(graph):
        members = set(group)
        order = least_upward_order(graph, lambda a, b: len(lines[(a, b)]), group)
        print("stage folders in a circle, top to bottom as the fewest includes point up: " + ", ".join(order))
        for low, source in enumerate(order):
            for target in order[:low]:
                if target not in graph[source]:
                    continue
                circle = path_within(graph, members, target, source) + [target]
                for line in lines[(source, target)]:
                    count += 1
                    print("    %s closes %s" % (line, " -> ".join(circle)))
    return count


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
    stages, lines = stage_graph(folders)
    closing = stage_cycles(stages, lines)
    if closing:
        print("%d include(s) close a circle among the stage folders of %s" % (closing, STAGE_ROOT), file=sys.stderr)
    if count or closing:
        return 1
    print("no include cycles in %s (%d units; %d units of %s in layers)"
          % (", ".join(folders), len(graph), len(stages), STAGE_ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
