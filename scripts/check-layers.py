#!/usr/bin/env python3
"""Fails when a source file includes a folder that lies above its own layer.

The layers, lowest first, match the library targets of CMakeLists.txt and the README's layout (each
subfolder of platform/engine is a layer of its own). Folders in one group may include each other; every
other include must go downwards. A file directly in platform/engine, which no layer owns, is refused."""
import os
import re
import sys

LAYERS = [
    ["platform/engine/core"],
    ["platform/engine/physics"],
    ["platform/engine/navigation"],
    ["platform/engine/rendering"],
    ["platform/engine/audio"],
    ["platform/engine/input"],
    ["platform/engine/storage"],
    ["platform/ui"],
    ["platform/net"],
    ["platform/services"],
    ["backend"],
    ["effects/core"],
    ["foundation"],
    ["data"],
    ["heroes"],
    ["effects"],
    ["battle"],
    ["ai"],
    ["store"],
    ["ads"],
    ["menu"],
    ["devtools"],
    ["app"],
]
RANK = {folder: i for i, group in enumerate(LAYERS) for folder in group}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and parts[1:2] == ["engine"] and len(parts) > 3:
        return "platform/engine/" + parts[2]
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if parts[0] == "effects" and len(parts) > 2 and parts[1] == "core":
        return "effects/core"
    return parts[0]


def main(root):
    bad = []
    engine = os.path.join(root, "platform", "engine")
    if os.path.isdir(engine):
        for name in sorted(os.listdir(engine)):
            if name.endswith((".h", ".cpp")):
                bad.append(f"platform/engine/{name}: belongs in one of the engine's subfolders")
    for top in RANK:
        base = os.path.join(root, top)
        for dirpath, _, names in os.walk(base):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                own = folder_of(path)
                if own != top:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1))
                        if target in RANK and RANK[target] > RANK[own]:
                            bad.append(f"{path}:{number}: {own} includes {m.group(1)} from a higher layer")
    for line in bad:
        print(line)
    print(f"{len(bad)} upward includes" if bad else "layers hold: no upward include")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
