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
    ["arena"],
    ["education"],
    ["menu"],
    ["devtools"],
    ["app"],
]
RANK = {folder: i for i, group in enumerate(LAYERS) for folder in group}
# Test code sits at the layer it links: each suite at the layer it tests, each shared fixture at the layer
# it needs. A suite includes its own folder, the fixtures at or below its layer and the layers at or below
# it; a fixture the same, other fixtures included; no suite includes another suite's folder.
TEST_LAYERS = {
    "tests/platform": "platform/ui",
    "tests/ui": "platform/ui",
    "tests/net": "platform/net",
    "tests/services": "platform/services",
    "tests/backend": "backend",
    "tests/foundation": "foundation",
    "tests/data": "data",
    "tests/heroes": "ai",
    "tests/effects": "ai",
    "tests/battle": "ai",
    "tests/ai": "ai",
    "tests/store": "app",
    "tests/localbackend": "devtools",
    "tests/game": "app",
    "bench": "app",
    "tests/fixtures/paths": "platform/engine/core",
    "tests/fixtures/engine": "platform/engine/storage",
    "tests/fixtures/room": "platform/net",
    "tests/fixtures/backend": "backend",
    "tests/fixtures/windows": "foundation",
    "tests/fixtures/data": "data",
    "tests/fixtures/battle": "battle",
    "tests/fixtures/localbackend": "devtools",
    "tests/fixtures/client": "app",
    "tests/fixtures/game": "app",
}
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


def test_folder_of(path):
    parts = path.split("/")
    if parts[0] == "bench":
        return "bench"
    if parts[0] != "tests" or len(parts) < 3:
        return None
    if parts[1] == "fixtures":
        return "/".join(parts[:3]) if len(parts) > 3 else None
    return "/".join(parts[:2])


def check_tests(root, bad):
    for top in ("tests", "bench"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                own = test_folder_of(path)
                if own is None:
                    continue
                if own not in TEST_LAYERS:
                    bad.append(f"{path}: {own} has no layer in TEST_LAYERS")
                    continue
                rank = RANK[TEST_LAYERS[own]]
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        target = test_folder_of(included)
                        if target is not None and target != own:
                            if not target.startswith("tests/fixtures/"):
                                bad.append(f"{path}:{number}: {own} includes {included} from another suite")
                            elif target not in TEST_LAYERS or RANK[TEST_LAYERS[target]] > rank:
                                bad.append(f"{path}:{number}: {own} includes {included} from a higher layer")
                            continue
                        layer = folder_of(included)
                        if layer in RANK and RANK[layer] > rank:
                            bad.append(f"{path}:{number}: {own} includes {included} from a higher layer")


def main(root):
    bad = []
    engine = os.path.join(root, "platform", "engine")
    if os.path.isdir(engine):
        for name in sorted(os.listdir(engine)):
            if name.endswith((".h", ".cpp")):
                bad.append(f"platform/engine/{name}: belongs in one of the engine's subfolders")
    check_tests(root, bad)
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
