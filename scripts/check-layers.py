#!/usr/bin/env python3
"""Fails when a source file includes a folder its row of layers.txt does not reach.

layers.txt names each folder, the target it builds and the folders it uses; the build links the same
table, so an include is allowed exactly where the link is. A folder reaches itself, its uses and what they
reach. A file belongs to the longest folder of the table its path starts with, and so does an include; an
include of no folder of the table (a system header, a file beside the includer) is not checked. A file
directly in platform/engine, which holds no code of its own, is refused."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = (".h", ".cpp")


class TableError(Exception):
    pass


def read_table(path):
    """Rows of folder -> (target, uses), in the table's order; the same reading as CMakeLists.txt's."""
    rows = {}
    last = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0]
            fields = line.split()
            if not fields:
                continue
            if line[0] in " \t":
                if last is None:
                    raise TableError(f"{path}:{number}: an indented line with no row above")
                rows[last][1].extend(fields)
                continue
            if len(fields) < 2:
                raise TableError(f"{path}:{number}: a row names its folder and its target")
            folder, target, uses = fields[0], fields[1], fields[2:]
            if folder in rows:
                raise TableError(f"{path}:{number}: {folder} has a second row")
            rows[folder] = (target, list(uses))
            last = folder
    for folder, (_, uses) in rows.items():
        for use in uses:
            if use not in rows:
                raise TableError(f"{path}: {folder} uses {use}, which has no row")
            if use == folder:
                raise TableError(f"{path}: {folder} uses itself")
    return rows


def reaches(rows):
    """Each folder and every folder it may include; a loop in the table is refused."""
    done = {}

    def visit(folder, path):
        if folder in done:
            return done[folder]
        if folder in path:
            raise TableError("layers.txt: a loop of uses: " + " -> ".join(path[path.index(folder):] + [folder]))
        reached = {folder}
        for use in rows[folder][1]:
            reached |= visit(use, path + [folder])
        done[folder] = reached
        return reached

    for folder in rows:
        visit(folder, [])
    return done


def owner(path, folders):
    """The longest folder of the table that holds path, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root):
    rows = read_table(os.path.join(root, "layers.txt"))
    reach = reaches(rows)
    folders = list(rows)
    bad = []
    engine = os.path.join(root, "platform", "engine")
    if os.path.isdir(engine):
        for name in sorted(os.listdir(engine)):
            if name.endswith(SOURCE):
                bad.append(f"platform/engine/{name}: belongs in one of the engine's subfolders")
    for top in sorted({folder.split("/")[0] for folder in folders}):
        for dirpath, dirs, names in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                own = owner(path, folders)
                if own is None:
                    if top == "tests" and path.count("/") >= 2:
                        bad.append(f"{path}: its folder has no row in layers.txt")
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = owner(m.group(1), folders)
                        if target is not None and target not in reach[own]:
                            bad.append(f"{path}:{number}: {own} includes {m.group(1)}, which its uses do not reach")
    return bad


def main(root):
    try:
        bad = check(root)
    except (TableError, OSError) as e:
        print(e)
        return 1
    for line in bad:
        print(line)
    print(f"{len(bad)} includes the layers do not allow" if bad else "layers hold: every include is one the table allows")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
