#!/usr/bin/env python3
"""The layout rules of README.md's "Where things go", read from the includes of src/.

A room is a folder directly under src/platform/ or src/game/ (its subfolders belong to it). The rules:
- the engine (src/platform/) never includes game code;
- only the backends themselves (and app/, tests/, tools/) include a backend;
- game code includes the engine's public headers, the C++ standard library, glm (the math types are glm's)
  and compiler intrinsics; no backend, no private engine header (detail/, *_impl.hpp), no other library;
- between rooms, headers form no cycle; engine rooms form none even counting their sources;
- every static data member of a game class is in the list ResetGameStatics is made from.

Run: layout_test.py [REPO_ROOT] (default: two folders up). The real tree must pass; a small tree with one
wrong include per rule must fail, so a checker that stopped reading includes cannot pass unseen.
"""
import os
import re
import sys
import tempfile
import unittest

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.M)
SOURCE_EXT = (".hpp", ".cpp", ".h", ".inl")
GAME_SYSTEM_OK = re.compile(r"^(?:[a-z_0-9]+|glm/.+|[a-z0-9]*intrin\.h|arm_neon\.h)$")
PRIVATE = re.compile(r"(?:^|/)detail/|_impl\.hpp$")


def room(rel):
    """'platform/core/engine.hpp' -> 'platform/core'; files directly in src/<layer>/ are their own room."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else rel


class Tree:
    """Every source under src/ with its includes, quoted ones resolved as the compiler would (own folder,
    then src/)."""

    def __init__(self, root):
        self.src = os.path.join(root, "src")
        self.files = {}  # rel path -> [(kind, name, resolved rel or None, line)]
        self.texts = {}
        for dirpath, _, names in os.walk(self.src):
            for n in sorted(names):
                if not n.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, n)
                rel = os.path.relpath(path, self.src).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                incs = []
                for m in INCLUDE.finditer(text):
                    kind, name = m.group(1), m.group(2)
                    line = text.count("\n", 0, m.start()) + 1
                    incs.append((kind, name, self.resolve(dirpath, name) if kind == '"' else None, line))
                self.files[rel] = incs
                self.texts[rel] = text

    def resolve(self, dirpath, name):
        for base in (dirpath, self.src):
            p = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(p):
                return os.path.relpath(p, self.src).replace(os.sep, "/")
        return None

    def includes(self, prefix):
        for rel, incs in self.files.items():
            if rel.startswith(prefix):
                for inc in incs:
                    yield rel, inc


def engine_includes_game(tree):
    return [f"src/{rel}:{line}: the engine includes game code \"{name}\""
            for rel, (_, name, target, line) in tree.includes("platform/")
            if target and target.startswith("game/")]


def backend_outside_backends(tree):
    return [f"src/{rel}:{line}: only a backend includes a backend: \"{name}\""
            for rel, (_, name, target, line) in tree.includes("")
            if target and target.startswith("platform/backend/") and not rel.startswith("platform/backend/")]


def game_reaches_past_engine(tree):
    bad = []
    for rel, (kind, name, target, line) in tree.includes("game/"):
        if kind == "<":
            if not GAME_SYSTEM_OK.match(name):
                bad.append(f"src/{rel}:{line}: game code includes a library header <{name}>; reach it through "
                           "the engine")
        elif target is None:
            bad.append(f"src/{rel}:{line}: \"{name}\" is not a file of src/")
        elif target.startswith("platform/backend/"):
            bad.append(f"src/{rel}:{line}: game code includes a backend \"{name}\"")
        elif target.startswith("platform/") and PRIVATE.search(target):
            bad.append(f"src/{rel}:{line}: game code includes a private engine header \"{name}\"")
        elif not target.startswith(("platform/", "game/")):
            bad.append(f"src/{rel}:{line}: game code includes \"{name}\" from outside the engine and the game")
    return bad


def room_cycles(tree):
    """Cycles between rooms: header to header everywhere; for engine rooms, sources count too."""
    edges = {}
    for rel, incs in tree.files.items():
        a = room(rel)
        header = not rel.endswith(".cpp")
        for _, _, target, line in incs:
            if not target:
                continue
            b = room(target)
            if a != b and (header or a.startswith("platform/")):
                edges.setdefault(a, {}).setdefault(b, f"src/{rel}:{line}")
    bad, state = [], {}

    def visit(v, path):
        state[v] = 1
        for w, where in sorted(edges.get(v, {}).items()):
            if state.get(w) == 1:
                ring = path[path.index(w):] + [w] if w in path else [v, w]
                bad.append("rooms include each other: " + " -> ".join(ring) + f" (last step at {where})")
            elif w not in state:
                visit(w, path + [w])
        state[v] = 2

    for v in sorted(edges):
        if v not in state:
            visit(v, [v])
    return bad


STATICS_LIST = "game/game/game_statics.cpp"
STATIC_MEMBER = re.compile(r"^([ \t]+)static[ \t]+(?:inline[ \t]+)?(?!constexpr|const[ \t])([^;]*);", re.M)
CLASS_HEAD = re.compile(r"^([ \t]*)(?:class|struct)[ \t]+(\w+)[^;]*$", re.M)


def static_members(rel, text):
    """Class::name of every static data member in a header (functions and constants left out)."""
    out = []
    for m in STATIC_MEMBER.finditer(text):
        decl = m.group(2).split("//")[0]
        while re.search(r"<[^<>]*>", decl):  # template arguments may hold parentheses: std::function<void()>
            decl = re.sub(r"<[^<>]*>", "", decl)
        if re.search(r"\w\s*\(", decl):
            continue
        heads = [c for c in CLASS_HEAD.finditer(text, 0, m.start()) if len(c.group(1)) < len(m.group(1))]
        if not heads:
            continue
        parts = [p.strip() for p in re.sub(r"\{[^}]*\}|=[^,]*", "", decl).split(",")]
        names = [parts[0].split()[-1]] + [p.split()[0] for p in parts[1:] if p]
        line = text.count("\n", 0, m.start()) + 1
        out += [(f"{heads[-1].group(2)}::{n}", line) for n in names]
    return out


def game_statics_unlisted(tree):
    """Every static of a game class is in the one list that ResetGameStatics is made from."""
    listed = set(re.findall(r"\b(?:RESET|KEEP)\((\w+::\w+)\)", tree.texts.get(STATICS_LIST, "")))
    bad = []
    for rel, text in tree.texts.items():
        if rel.startswith("game/") and not rel.endswith(".cpp"):
            for name, line in static_members(rel, text):
                if name not in listed:
                    bad.append(f"src/{rel}:{line}: {name} is missing from JD_GAME_STATICS in src/{STATICS_LIST}")
    return bad


REGISTRY = "platform/content/registry.hpp"
REGISTRATION_SOURCE = re.compile(r"^game/[^/]+/content_types\.cpp$")


def game_registers_outside_content_types(tree):
    """In the game only a room's content_types.cpp includes the registry (directly or through the engine's
    registration helpers), so an edit of the registry recompiles those sources and not the components."""
    return [f"src/{rel}:{line}: \"{name}\" belongs in the room's content_types.cpp"
            for rel, (_, name, target, line) in tree.includes("game/")
            if target and (target == REGISTRY or target.startswith("platform/registration/"))
            and not REGISTRATION_SOURCE.match(rel)]


RULES = [engine_includes_game, backend_outside_backends, game_reaches_past_engine, room_cycles,
         game_statics_unlisted, game_registers_outside_content_types]
ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))


class RealTree(unittest.TestCase):
    def test_every_rule_holds(self):
        tree = Tree(ROOT)
        self.assertGreater(len(tree.files), 100, "src/ was not found under " + ROOT)
        for rule in RULES:
            with self.subTest(rule=rule.__name__):
                found = rule(tree)
                self.assertFalse(found, "\n" + "\n".join(found))


# A tiny tree that keeps every rule, and one wrong include per case that must be caught by its rule.
CLEAN = {
    "platform/core/engine.hpp": '#include <vector>\n#include "platform/math/math.hpp"\n',
    "platform/math/math.hpp": "#include <glm/glm.hpp>\n",
    "platform/physics/world_impl.hpp": "#include <btBulletDynamicsCommon.h>\n",
    "platform/backend/sdl_gl/window.cpp": '#include <SDL.h>\n#include "platform/core/engine.hpp"\n',
    "game/player/blob.hpp": '#include <glm/gtc/quaternion.hpp>\n#include "platform/core/engine.hpp"\n',
    "game/player/blob.cpp": '#include "game/player/blob.hpp"\n#include "game/ui/hud.hpp"\n#include <xmmintrin.h>\n',
    "game/ui/hud.hpp": '#include "game/player/blob.hpp"\n',
    "game/ui/hud.cpp": '#include "hud.hpp"\n',
    "game/ui/counter.hpp": "struct Counter {\n    static inline int count = 0;\n    static inline double a = 1.0, b{2.0};\n"
                           "    static inline std::function<void()> done;\n    static constexpr int kMax = 3;\n"
                           "    static void Tick();\n    static inline int Get() { return count; }\n};\n",
    "game/game/game_statics.cpp": "RESET(Counter::count) RESET(Counter::a) RESET(Counter::b) KEEP(Counter::done)\n",
    "platform/content/registry.hpp": '#include "platform/core/engine.hpp"\n',
    "platform/registration/ui_fields.hpp": '#include "platform/content/registry.hpp"\n',
    "game/ui/content_types.cpp": '#include "platform/content/registry.hpp"\n#include "game/ui/hud.hpp"\n'
                                 '#include "platform/registration/ui_fields.hpp"\n',
}
WRONG = [
    (engine_includes_game, "platform/core/engine.cpp", '#include "game/player/blob.hpp"\n'),
    (engine_includes_game, "platform/core/engine.cpp", '  #  include   "../../game/ui/hud.hpp"\n'),
    (backend_outside_backends, "platform/core/engine.cpp", '#include "platform/backend/sdl_gl/window.hpp"\n'),
    (game_reaches_past_engine, "game/player/blob.cpp", "#include <SDL2/SDL.h>\n"),
    (game_reaches_past_engine, "game/ui/hud.cpp", "#include <btBulletDynamicsCommon.h>\n"),
    (game_reaches_past_engine, "game/ui/hud.cpp", "#include <sqlite3.h>\n"),
    (game_reaches_past_engine, "game/ui/hud.cpp", "#include <nlohmann/json.hpp>\n"),
    (game_reaches_past_engine, "game/ui/hud.cpp", '#include "platform/physics/world_impl.hpp"\n'),
    (game_reaches_past_engine, "game/ui/hud.cpp", '#include "platform/backend/sdl_gl/window.hpp"\n'),
    (room_cycles, "game/player/blob_view.hpp", '#include "game/ui/hud.hpp"\n'),
    (room_cycles, "platform/math/math.cpp", '#include "platform/core/engine.hpp"\n'),
    (game_statics_unlisted, "game/ui/hud.hpp", "class Hud {\n  public:\n    static inline Ref<Hud> Instance;\n};\n"),
    (game_statics_unlisted, "game/ui/hud.hpp", "struct Hud {\n    static inline std::map<int, int> seen{};\n};\n"),
    (game_registers_outside_content_types, "game/ui/hud.cpp", '#include "platform/content/registry.hpp"\n'),
    (game_registers_outside_content_types, "game/player/blob.hpp", '#include "platform/registration/ui_fields.hpp"\n'),
]


class CheckerCatchesWrongIncludes(unittest.TestCase):
    def build(self, files):
        root = tempfile.mkdtemp(prefix="jd_layout_")
        self.addCleanup(lambda: __import__("shutil").rmtree(root))
        stubs = {"platform/backend/sdl_gl/window.hpp": ""}
        for rel, text in {**stubs, **files}.items():
            path = os.path.join(root, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return Tree(root)

    def test_clean_tree_passes(self):
        tree = self.build(CLEAN)
        for rule in RULES:
            self.assertEqual(rule(tree), [], rule.__name__)

    def test_each_wrong_include_is_named_by_its_rule(self):
        for rule, rel, text in WRONG:
            with self.subTest(rule=rule.__name__, file=rel, include=text.strip()):
                files = dict(CLEAN)
                files[rel] = files.get(rel, "") + text
                found = rule(self.build(files))
                self.assertEqual(len(found), 1, found)
                if rule is not room_cycles:
                    self.assertIn("src/" + rel, found[0])


if __name__ == "__main__":
    unittest.main(verbosity=1)
