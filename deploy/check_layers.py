#!/usr/bin/env python3
"""Checks that the code keeps to its layers (cmake/layers.txt).

Fails (exit 1) and names every offence when
  - a source file includes a header of a layer that is not its own or below it,
  - a source file lies in no layer of the table,
  - the library graph (written by CMake at configure time, see fw_write_library_graph in the
    top-level CMakeLists.txt) has a cycle, a library mixes layers, or a library links one of a
    layer that is not its own or below it.
Exit 2 for a table or graph it cannot read.

Written by hand: no packaged tool reads our folder table, and the include scan is a few lines.

Usage: check_layers.py --root DIR [--table FILE] [--libraries FILE]
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
# Build trees, the build system's own sources, fuzz inputs and the check's own test fixtures.
SKIPPED_TOP = {"build", ".git", "cmake"}
SKIPPED_DIRS = {"build", ".git", "corpus", "fixtures"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


class TableError(Exception):
    pass


def read_table(path):
    """Layers in table order: [(name, [paths], [layers it builds on])]."""
    logical = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            if raw[0].isspace():
                if not logical:
                    raise TableError(f"{path}:{number}: continuation before any layer")
                logical[-1][1] += " " + line.strip()
            else:
                logical.append([number, line.strip()])
    layers = []
    for number, text in logical:
        if ":" not in text:
            raise TableError(f"{path}:{number}: no ':' before the layers it builds on")
        left, right = text.split(":", 1)
        words = left.split()
        if len(words) < 2:
            raise TableError(f"{path}:{number}: a layer needs a name and a folder")
        layers.append((words[0], words[1:], right.split()))
    names = [name for name, _, _ in layers]
    for name, _, below in layers:
        for b in below:
            if b not in names:
                raise TableError(f"{path}: layer {name} builds on unknown layer {b}")
            if names.index(b) >= names.index(name):
                raise TableError(f"{path}: layer {name} builds on {b}, which is not below it")
    return layers


def reachable(layers):
    """For each layer, the layers it may include: itself and everything below it."""
    direct = {name: below for name, _, below in layers}
    allowed = {}
    for name, _, _ in layers:  # Table order is bottom-up, so lower layers are done first.
        allowed[name] = {name}
        for b in direct[name]:
            allowed[name] |= allowed[b]
    return allowed


class LayerMap:
    def __init__(self, layers):
        self.entries = sorted(
            ((p.strip("/"), name) for name, paths, _ in layers for p in paths),
            key=lambda e: -len(e[0]))

    def layer_of(self, path):
        """The layer of a repository path, or None. tests/X is X's unless the table names it."""
        for candidate in (path, path[len("tests/"):] if path.startswith("tests/") else None):
            if candidate is None:
                continue
            for prefix, name in self.entries:
                if candidate == prefix or candidate.startswith(prefix + "/"):
                    return name
        return None


def source_files(root):
    """Every source file of the tree, in a stable order."""
    for top in sorted(os.listdir(root)):
        base = os.path.join(root, top)
        if top in SKIPPED_TOP or not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIPPED_DIRS)
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def resolve(root, including, header):
    """The repository path an include names: beside the including file first, else from the
    root. None for a header that is not ours (a third-party header in quotes)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return os.path.normpath(header).replace(os.sep, "/")


def check_includes(root, layers, problems):
    layer_map = LayerMap(layers)
    allowed = reachable(layers)
    for path in source_files(root):
        own = layer_map.layer_of(path)
        if own is None:
            problems.append(f"{path}: in no layer of the table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                theirs = layer_map.layer_of(target)
                if theirs is None or theirs in allowed[own]:
                    continue
                problems.append(f"{path}:{number}: includes {m.group(1)} "
                                f"(layer {theirs}), above its layer {own}")


def read_libraries(path):
    """{name: (kind, [sources], [links])} from the graph CMake writes."""
    libraries = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            words = raw.split()
            if not words:
                continue
            if words[0] == "library" and len(words) == 3:
                current = words[1]
                libraries[current] = (words[2], [], [])
            elif words[0] in ("source", "link") and len(words) == 2 and current:
                libraries[current][1 if words[0] == "source" else 2].append(words[1])
            else:
                raise TableError(f"{path}:{number}: cannot read '{raw.strip()}'")
    return libraries


def find_cycle(graph):
    """One cycle of the graph as a list of names (first name repeated at the end), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check_libraries(root, layers, libraries, problems):
    layer_map = LayerMap(layers)
    allowed = reachable(layers)
    ours = set(libraries)
    graph = {name: [l for l in links if l in ours] for name, (_, _, links) in libraries.items()}
    cycle = find_cycle(graph)
    if cycle:
        problems.append("library graph has a cycle: " + " -> ".join(cycle))

    layer_of_library = {}
    for name, (kind, sources, _) in sorted(libraries.items()):
        found = set()
        for s in sources:
            rel = os.path.relpath(s, root).replace(os.sep, "/") if os.path.isabs(s) else s
            if rel.startswith("..") or rel.startswith("cmake/"):
                continue  # Generated or shared build files.
            layer = layer_map.layer_of(rel)
            if layer is None:
                problems.append(f"library {name}: source {rel} is in no layer of the table")
            else:
                found.add(layer)
        if len(found) > 1:
            problems.append(f"library {name} mixes the layers {', '.join(sorted(found))}")
        elif found:
            layer_of_library[name] = found.pop()

    def static_links(name, seen):
        """The static libraries a target links, through interface targets."""
        for link in graph.get(name, ()):
            if link in seen:
                continue
            seen.add(link)
            if libraries[link][0] == "INTERFACE_LIBRARY":
                yield from static_links(link, seen)
            else:
                yield link

    for name, layer in sorted(layer_of_library.items()):
        for link in sorted(set(static_links(name, {name}))):
            theirs = layer_of_library.get(link)
            if theirs and theirs not in allowed[layer]:
                problems.append(f"library {name} (layer {layer}) links {link} "
                                f"(layer {theirs}), above its layer")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", 1)[0])
    parser.add_argument("--root", required=True, help="repository (or fixture) root")
    parser.add_argument("--table", help="layer table (default: ROOT/cmake/layers.txt)")
    parser.add_argument("--libraries", help="library graph written by CMake")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        layers = read_table(args.table or os.path.join(root, "cmake", "layers.txt"))
        libraries = read_libraries(args.libraries) if args.libraries else None
    except (OSError, TableError) as e:
        print(f"layers: {e}", file=sys.stderr)
        return 2
    problems = []
    check_includes(root, layers, problems)
    if libraries is not None:
        check_libraries(root, layers, libraries, problems)
    for p in problems:
        print(f"layers: {p}")
    if problems:
        print(f"layers: {len(problems)} offence(s); the table is cmake/layers.txt, "
              "see docs/architecture.md")
        return 1
    print(f"layers: {len(layers)} layers, includes"
          f"{' and libraries' if libraries is not None else ''} in order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
