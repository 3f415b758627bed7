"""Small builders for the JSON content the game reads (templates, materials)."""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
# Where the content goes: assets/ itself, unless JD_CONTENT_OUT names another folder (check.py builds there
# and compares). What the scripts read (the characters they dress up) always comes from assets/.
OUT = os.environ.get("JD_CONTENT_OUT") or ASSETS
WRITTEN = []  # every file written, relative to OUT


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")
    WRITTEN.append(rel)


def load(rel):
    with open(os.path.join(ASSETS, rel)) as f:
        return json.load(f)


def tr(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        t["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        t["scale"] = scale if isinstance(scale, (int, float)) else [round(float(v), 4) for v in scale]
    return t


def obj(name, pos=None, rot=None, scale=None, comps=None, kids=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = tr(pos, rot, scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if kids:
        o["children"] = kids
    return o


# Base materials that already exist: matte, shiny, glassy. Hazards tint them with a colour of their own.
MATTE, SHINY, GLASS = "TrackEdge", "SpeedPad", "Gem"


def mesh(name, shape, color, pos=None, rot=None, scale=None, kids=None, extra=None, base=MATTE,
         transparency=None, shadows=True):
    r = {"type": "MeshRenderer", "mesh": shape, "material": {"material": base}}
    if color is not None:
        r["color"] = list(color)
    if transparency is not None:
        r["transparency"] = transparency
    if not shadows:
        r["castShadows"] = False
    comps = [r]
    if extra:
        comps += extra
    return obj(name, pos, rot, scale, comps, kids)


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def num(v):
    """A number as content keeps it: floats to four places, whole numbers as they were given."""
    return round(v, 4) if isinstance(v, float) else v


def box(size, center=(0, 0, 0), trigger=False, enabled=True):
    c = {"type": "BoxCollider", "size": [num(v) for v in size], "center": [num(v) for v in center]}
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


def body(mass=1.0, kinematic=False, gravity=True, constraints=None):
    c = {"type": "Rigidbody", "mass": mass, "isKinematic": kinematic, "useGravity": gravity}
    if constraints is not None:
        c["constraints"] = constraints
    return c
