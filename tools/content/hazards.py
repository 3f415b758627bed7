#!/usr/bin/env python3
"""Writes the hazard templates under assets/templates/hazards/ (run from anywhere; build.py runs it
together with levels.py).

Every hazard stands on the track surface (y 0) with its front at z 0 and spans a lane `width` units wide
along x, centred on x 0 (the whole 8-unit track unless a race splits it in two). Each builder takes the
size fields that decide who gets past (a wall's threshold, the largest blob that fits under blades), and
the piece's look follows its rule through `blob_height`, `blob_width` and `opening`: the opening under a
trailer or saws, the gap between cars, the top of a wall, the push bar of a door and the height of a
fighter show the size the rule lets through, so a blob that visibly fits passes and one that is held
visibly does not fit. `sized()` names the variant a level asks for. Looks are built from the engine's
primitive shapes."""
from common import GLASS, MATTE, SHINY, box, body, load, mesh, obj, ref, write

TRACK = 8.0
# The blob as the game measures it: 4 units tall at slider 1 (ScaleController's multiplier on a capsule one
# unit tall), and the room a blade trap leaves above a blob that fits under it (Trap's clearance and the
# margin by which a held blob must fit before the trap lets go).
BLOB_HEIGHT_AT_1 = 4.0
BLOB_WIDTH_AT_1 = 2.4  # the capsule's width at slider 1; the running blob's arms stay inside it
CLEARANCE = 0.05
TRAP_RELEASE_MARGIN = 0.02
# The doors' and the small biters' own rule (DoorMove, SmallEnemyMovement): a blob above this size opens
# the doors and squashes biters; one at it or below is left outside or bitten.
PUSH_SIZE = 0.3


def blob_height(v):
    """How tall the blob stands at slider value `v` (it never gets smaller than at 0.05): a piece that
    tall is overtopped by every bigger blob and not by one of `v`."""
    return BLOB_HEIGHT_AT_1 * max(v, 0.05)


def blob_width(v):
    return BLOB_WIDTH_AT_1 * max(v, 0.05)


def opening(fits):
    """The height of an opening that a blob of slider value `fits` runs through, and the next size up
    visibly does not: the tallest blob that fits, the margin a held blob must shrink by, a clearance."""
    return CLEARANCE + blob_height(fits + TRAP_RELEASE_MARGIN)

STEEL = (0.82, 0.85, 0.9, 1)
DARK = (0.22, 0.22, 0.28, 1)
RED = (0.95, 0.22, 0.2, 1)
YELLOW = (1.0, 0.8, 0.1, 1)
WHITE = (1, 1, 1, 1)
BLACK = (0.08, 0.08, 0.1, 1)
TIRE = (0.13, 0.13, 0.15, 1)
GLASS_TINT = (0.6, 0.85, 1.0, 1)


def saw(name, x, y):
    teeth = [mesh("Tooth%d" % i, "Cube", RED, pos=(0.42 * c, 0.42 * s, 0), rot=(0, 0, a), scale=(0.12, 0.12, 0.05))
             for i, (c, s, a) in enumerate([(1, 0, 45), (0, 1, 45), (-1, 0, 45), (0, -1, 45),
                                            (0.707, 0.707, 0), (-0.707, 0.707, 0), (-0.707, -0.707, 0),
                                            (0.707, -0.707, 0)])]
    disc = mesh("Disc", "Cylinder", STEEL, rot=(90, 0, 0), scale=(0.8, 0.02, 0.8), base=SHINY)
    hub = mesh("Hub", "Cylinder", DARK, rot=(90, 0, 0), scale=(0.2, 0.04, 0.2))
    return obj(name, pos=(x, y, 0), comps=[{"type": "Spinner", "degreesPerSecond": [0, 0, 420 if x < 0 else -420]}],
               kids=[disc, hub] + teeth)


def blade_trap(fits=0.26, width=TRACK):
    """Spinning saws on a gantry: a blob bigger than `fits` touches them, is held and loses its arms."""
    underside = opening(fits)
    saw_y, half = underside + 0.42, width / 2
    kids = [
        mesh("PostL", "Cube", YELLOW, pos=(-(half + 0.45), (saw_y + 0.58) / 2, 0), scale=(0.35, saw_y + 0.58, 0.35)),
        mesh("PostR", "Cube", YELLOW, pos=(half + 0.45, (saw_y + 0.58) / 2, 0), scale=(0.35, saw_y + 0.58, 0.35)),
        mesh("Beam", "Cube", DARK, pos=(0, saw_y + 0.53, 0), scale=(width + 1.2, 0.25, 0.3)),
    ]
    stripes = int(width) + 1
    for i in range(stripes):  # warning stripes on the beam
        kids.append(mesh("Stripe%d" % i, "Cube", YELLOW, pos=(-half + i * width / (stripes - 1), saw_y + 0.53, -0.16),
                         rot=(0, 0, 35), scale=(0.22, 0.32, 0.02), shadows=False))
    saws = max(2, int(round(width / 2)))
    for i in range(saws):
        x = -half + width * (i + 0.5) / saws
        kids.append(mesh("Arm%d" % i, "Cube", DARK, pos=(x, saw_y + 0.23, 0), scale=(0.08, 0.5, 0.08)))
        kids.append(saw("Saw%d" % i, x, saw_y))
    return obj("BladeTrap", comps=[
        body(kinematic=True, gravity=False),
        box((width, 0.8, 0.5), (0, underside + 0.4, 0)),
        {"type": "Trap"},
        {"type": "TrapsBehaviourOnSheild"},
        {"type": "BodyPartCutter", "Parts": ["leftUpperArm", "RightUpperArm"], "SliderVal": fits,
         "CutWhenBigger": True},
    ], kids=kids)


def saw_sweep(name, parts, fits=0.25, width=TRACK):
    """A rail of saws at chest height with no frame to stop on: a blob bigger than `fits` runs through and
    loses what the saws reach."""
    # The saws' lowest teeth reach half a unit below their hubs.
    bottom, half = opening(fits), width / 2
    hub = bottom + 0.5
    kids = [
        mesh("Rail", "Cube", DARK, pos=(0, hub + 0.05, 0), scale=(width + 1.0, 0.12, 0.12)),
        mesh("PoleL", "Cube", RED, pos=(-(half + 0.5), (hub + 0.05) / 2, 0), scale=(0.2, hub + 0.05, 0.2)),
        mesh("PoleR", "Cube", RED, pos=(half + 0.5, (hub + 0.05) / 2, 0), scale=(0.2, hub + 0.05, 0.2)),
    ]
    saws = max(2, int(round(width / 1.6)))
    for i in range(saws):
        kids.append(saw("Saw%d" % i, -half + width * (i + 0.5) / saws, hub))
    return obj(name, comps=[
        box((width, 0.9, 0.6), (0, bottom + 0.45, 0), trigger=True),
        {"type": "BodyPartCutter", "Parts": parts, "SliderVal": fits, "CutWhenBigger": True},
    ], kids=kids)


BRICK_COLORS = [(0.85, 0.3, 0.2, 1), (0.95, 0.5, 0.25, 1)]
MORTAR = (0.35, 0.3, 0.3, 1)
STONE_COLORS = [(0.6, 0.55, 0.62, 1), (0.5, 0.47, 0.55, 1), (0.7, 0.64, 0.66, 1)]


def dust():
    """A puff when the brick it rides on lands on the ground."""
    return obj("Dust", comps=[
        {"type": "SphereCollider", "radius": 0.6, "center": [0, -0.3, 0], "isTrigger": True},
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.3,
         "burstCount": 14, "emissionRate": 0, "startLifetime": 0.8, "startSpeed": 1.6,
         "startSize": 0.35, "shapeAngle": 80, "startColor": [0.8, 0.75, 0.7, 0.9],
         "gravityModifier": -0.05},
        {"type": "SmokeControl"},
    ])


def brick_wall(name, threshold, colors, rows=6, width=TRACK):
    """Loose bricks behind a trigger that holds a blob too small (not above `threshold`) to smash them; the
    wall stands as tall as the biggest blob it holds, so a blob that smashes it stands taller. A lane's
    narrow wall has fewer, wider bricks: a race has a wall every few pieces in both lanes."""
    cols = int(round(width / 0.8)) if width >= TRACK else max(3, int(width / 1.05))
    bricks = []
    w, h, d = width / cols, blob_height(threshold) / rows, 0.5
    # The bricks the smashing blob throws down in front of it puff when they land; the others stay
    # stacked where they stood.
    puffs = {(2, cols // 2 - 1), (3, cols // 2), (1, cols // 2 + 1)}
    for r in range(rows):
        for c in range(cols):
            bname = "B%d_%d" % (r, c)
            comps = [
                {"type": "MeshRenderer", "mesh": "Cube", "material": {"material": MATTE},
                 "color": list(colors[(r + c) % len(colors)])},
                body(mass=0.3, kinematic=True),
                box((1, 1, 1)),
            ]
            bricks.append(obj(bname, pos=(-width / 2 + w * (c + 0.5), h * (r + 0.5), 0), scale=(w - 0.03, h - 0.03, d),
                              comps=comps, kids=[dust()] if (r, c) in puffs else None))
    # A dark core inside the wall shows through the joints as mortar, so a camera close in front never
    # looks through them; it goes when the wall bursts.
    mortar = mesh("Mortar", "Cube", MORTAR, pos=(0, rows * h / 2, 0), scale=(width - 0.06, rows * h - 0.06, d * 0.6),
                  shadows=False)
    return obj(name, comps=[
        box((width, 5, 2.2), (0, 2.5, -1.4), trigger=True),
        {"type": "WallBehaviour", "UseMinScale": True, "MinSliderVal": threshold,
         "WallPieces": [ref("Bricks/" + b["name"], "Rigidbody") for b in bricks], "Mortar": ref("Mortar")},
    ], kids=[obj("Bricks", kids=bricks), mortar,
             mesh("Base", "Cube", (0.5, 0.45, 0.45, 1), pos=(0, 0.02, 0), scale=(width + 0.2, 0.04, 0.7))])


def wall(threshold, width=TRACK):
    """A brick wall for a middling threshold, a stone one for a high one."""
    stone = threshold >= 0.7
    return brick_wall("StoneWall" if stone else "BrickWall", threshold, STONE_COLORS if stone else BRICK_COLORS,
                      width=width)


# On the solid parts of vehicles: the follow camera neither passes through them nor lets them hide the blob.
CAMERA_OBSTACLE = {"type": "CameraObstacle"}


def wheel(name, x, y, z, r=0.32):
    return mesh(name, "Cylinder", TIRE, pos=(x, y, z), rot=(90, 0, 0), scale=(2 * r, 0.12, 2 * r),
                kids=[mesh("Rim", "Cylinder", STEEL, pos=(0, 0, 0), scale=(0.5, 1.1, 0.5), base=SHINY)])


def car(name, x, color):
    """A car parked across the track (its length along x), wheels on the ground."""
    kids = [
        mesh("Body", "Cube", color, pos=(0, 0.62, 0), scale=(3.4, 0.62, 1.7), base=SHINY),
        mesh("Cabin", "Cube", color, pos=(0.15, 1.2, 0), scale=(1.9, 0.55, 1.5), base=SHINY),
        mesh("Windows", "Cube", GLASS_TINT, pos=(0.15, 1.2, 0), scale=(1.92, 0.4, 1.52), base=GLASS,
             transparency=0.35),
        mesh("Bumper", "Cube", STEEL, pos=(0, 0.38, -0.86), scale=(3.3, 0.14, 0.06), base=SHINY),
        mesh("LightF", "Sphere", (1, 0.95, 0.6, 1), pos=(-1.65, 0.72, -0.55), scale=0.2),
        mesh("LightB", "Sphere", (1, 0.95, 0.6, 1), pos=(-1.65, 0.72, 0.55), scale=0.2),
    ]
    for i, (wx, wz) in enumerate([(-1.1, -0.86), (1.1, -0.86), (-1.1, 0.86), (1.1, 0.86)]):
        kids.append(wheel("Wheel%d" % i, wx, 0.32, wz))
    return obj(name, pos=(x, 0, 0), comps=[box((3.4, 1.5, 1.7), (0, 0.75, 0)), CAMERA_OBSTACLE], kids=kids)


def car_pair(threshold=0.3):
    """Two parked cars with a gap between them as wide as the biggest blob that passes: a blob above
    `threshold` is held until it shrinks."""
    gap = blob_width(threshold + TRAP_RELEASE_MARGIN) + 2 * CLEARANCE
    x = gap / 2 + 1.7  # half a car's length
    return obj("CarPair", comps=[
        box((8, 4, 1.5), (0, 2, -1.8), trigger=True),
        body(mass=4),
        {"type": "VehicleBehaviour", "UseMinScale": True, "MinSliderVal": threshold, "rigidbody": ref(".", "Rigidbody")},
    ], kids=[car("CarL", -x, RED), car("CarR", x, (1.0, 0.55, 0.1, 1)),
             mesh("ConeL", "Capsule", (1, 0.45, 0.1, 1), pos=(-x + 1.5, 0.2, -1.2), scale=(0.18, 0.2, 0.18)),
             mesh("ConeR", "Capsule", (1, 0.45, 0.1, 1), pos=(x - 1.5, 0.2, -1.2), scale=(0.18, 0.2, 0.18))])


def truck(threshold=0.3, width=TRACK):
    """A trailer across the lane on wheel stacks at the sides, its underside just above the biggest blob
    that passes: a blob not above `threshold` runs underneath, a bigger one visibly does not fit."""
    orange, white = (1.0, 0.47, 0.1, 1), (0.97, 0.95, 0.9, 1)
    under = opening(threshold)
    r = min(0.5, under / 2 - 0.05)  # the wheels stay under the trailer

    def wheels(name, x):
        return obj(name, comps=[box((0.8, under, 2.0), (0, under / 2, 0)), CAMERA_OBSTACLE], pos=(x, 0, 0), kids=[
            wheel("W0", 0, r, -0.95, r), wheel("W1", 0, r, 0.95, r),
            mesh("Axle", "Cube", DARK, pos=(0, (under + r) / 2, 0), scale=(0.5, under - r, 1.8))])
    kids = [
        # A low flatbed the small blob runs under: the follow camera moves in under it rather than
        # through it.
        obj("Trailer", comps=[box((width + 0.6, 0.8, 2.4), (0, under + 0.4, 0)), CAMERA_OBSTACLE], kids=[
            mesh("Bed", "Cube", orange, pos=(0, under + 0.4, 0), scale=(width + 0.6, 0.8, 2.4), base=SHINY),
            mesh("Stripe", "Cube", white, pos=(0, under + 0.45, -1.21), scale=(width + 0.4, 0.2, 0.02)),
            mesh("Chassis", "Cube", DARK, pos=(0, under + 0.05, 0), scale=(width + 0.4, 0.1, 2.0)),
            mesh("Pipe0", "Cylinder", STEEL, pos=(0, under + 1.0, -0.6), rot=(0, 0, 90), scale=(0.4, width / 2, 0.4),
                 base=SHINY),
            mesh("Pipe1", "Cylinder", STEEL, pos=(0, under + 1.0, 0.6), rot=(0, 0, 90), scale=(0.4, width / 2, 0.4),
                 base=SHINY),
        ]),
        wheels("WheelsL", -(width / 2 - 0.25)),
        wheels("WheelsR", width / 2 - 0.25),
        obj("Cab", pos=(width / 2 + 1.6, 0, 0), comps=[CAMERA_OBSTACLE], kids=[
            mesh("Body", "Cube", RED, pos=(0, 1.55, 0), scale=(2.0, 2.3, 2.3), base=SHINY),
            mesh("Window", "Cube", GLASS_TINT, pos=(0.4, 2.2, 0), scale=(1.0, 0.7, 2.32), base=GLASS,
                 transparency=0.35),
            wheel("W0", 0.2, 0.5, -1.0, 0.5), wheel("W1", 0.2, 0.5, 1.0, 0.5)]),
    ]
    return obj("Truck", comps=[
        box((width, 4, 1.5), (0, 2, -2.0), trigger=True),
        body(mass=8),
        {"type": "VehicleBehaviour", "UseMinScale": True, "MinSliderVal": threshold,
         "rigidbody": ref(".", "Rigidbody")},
    ], kids=kids)


def leaf(name, x, yaw):
    wood, trim = (0.82, 0.46, 0.24, 1), (1.0, 0.8, 0.3, 1)
    # The push bar sits just above the biggest blob the doors leave outside: a blob that opens them
    # reaches it.
    bar = blob_height(PUSH_SIZE) + 0.12
    # The leaves overlap in the middle and reach into the floor, and their colliders are thick: a tiny fast
    # blob would otherwise be pushed out through the far side of a thin one.
    return obj(name, pos=(x, 0, 0), rot=(0, yaw, 0), comps=[box((4.15, 3.2, 1.2), (-2.05, 1.5, 0)), {"type": "DoorMove"}],
               kids=[mesh("Panel", "Cube", wood, pos=(-2, 1.5, 0), scale=(3.95, 3, 0.2)),
                     mesh("Window", "Cylinder", GLASS_TINT, pos=(-2, 2.3, 0), rot=(90, 0, 0), scale=(0.8, 0.22, 0.8),
                          base=GLASS, transparency=0.3),
                     mesh("Kick", "Cube", trim, pos=(-2, 0.3, 0), scale=(3.6, 0.35, 0.24)),
                     mesh("PushBar", "Cube", STEEL, pos=(-2, bar, 0), scale=(3.6, 0.24, 0.32), base=SHINY)])


def swing_doors():
    """Two heavy saloon leaves: a blob above PUSH_SIZE reaches their push bars and pushes them open, a
    smaller one is left outside."""
    frame = (0.55, 0.3, 0.2, 1)
    return obj("SwingDoors", kids=[
        leaf("LeafL", -4, 180), leaf("LeafR", 4, 0),
        mesh("PostL", "Cube", frame, pos=(-4.3, 1.75, 0), scale=(0.4, 3.5, 0.5)),
        mesh("PostR", "Cube", frame, pos=(4.3, 1.75, 0), scale=(0.4, 3.5, 0.5)),
        mesh("Lintel", "Cube", frame, pos=(0, 3.6, 0), scale=(9.0, 0.3, 0.5)),
        mesh("Sign", "Cube", YELLOW, pos=(0, 4.0, 0), scale=(2.4, 0.6, 0.1)),
    ])


def fan(name, throw_z, throw_y, power, seconds):
    """A floor fan at the lip of a gap: it throws the blob to the landing mark across."""
    blue = (0.3, 0.6, 0.98, 1)
    blades = [mesh("Blade%d" % i, "Cube", WHITE, pos=(0, 0, 0), rot=(0, a, 8), scale=(0.45, 0.05, 2.6), base=SHINY)
              for i, a in enumerate([0, 60, 120])]
    streaks = [mesh("Air%d" % i, "Cube", (0.8, 0.95, 1.0, 1), pos=(x, 1.6, 0), scale=(0.06, 2.4, 0.06), base=GLASS,
                    transparency=0.6, shadows=False) for i, x in enumerate([-1.6, -0.5, 0.6, 1.7])]
    return obj(name, comps=[
        box((8, 3, 1.6), (0, 1.5, 0.8), trigger=True),
        {"type": "Fan", "jumpPower": power, "duration": seconds, "jumpEndPos": ref("JumpEnd")},
    ], kids=[
        mesh("Housing", "Cylinder", blue, pos=(0, 0.06, 0.8), scale=(3.4, 0.06, 3.4)),
        mesh("Grille", "Cylinder", DARK, pos=(0, 0.13, 0.8), scale=(3.0, 0.02, 3.0)),
        obj("Rotor", pos=(0, 0.2, 0.8), comps=[{"type": "Spinner", "degreesPerSecond": [0, 900, 0]}], kids=blades),
        obj("Streaks", pos=(0, 0, 0.8), kids=streaks),
        obj("JumpEnd", pos=(0, throw_y, throw_z), kids=[
            mesh("Mark", "Cylinder", (0.2, 0.95, 0.7, 1), pos=(0, 0.02, 0), scale=(2.0, 0.02, 2.0), shadows=False)]),
    ])


def dining_table():
    """A laid table in the lane: the blob crashes through, the cloth drops and the set is gone."""
    wood, cloth = (0.7, 0.45, 0.25, 1), (0.95, 0.3, 0.35, 1)
    table_kids = [
        mesh("Top", "Cube", wood, pos=(0, 0.95, 0), scale=(3.0, 0.1, 1.6)),
        obj("Cloth", comps=[box((3.2, 0.05, 1.8), (0, 1.02, 0), enabled=False)], kids=[
            mesh("Sheet", "Cube", cloth, pos=(0, 1.02, 0), scale=(3.15, 0.03, 1.75)),
            mesh("DrapeF", "Cube", cloth, pos=(0, 0.8, -0.88), scale=(3.15, 0.45, 0.02)),
            mesh("DrapeB", "Cube", cloth, pos=(0, 0.8, 0.88), scale=(3.15, 0.45, 0.02))]),
        mesh("Cake", "Cylinder", (1.0, 0.65, 0.8, 1), pos=(0, 1.22, 0), scale=(0.6, 0.18, 0.6),
             kids=[mesh("Cherry", "Sphere", RED, pos=(0, 1.3, 0), scale=(0.35, 0.9, 0.35))]),
    ]
    for i, (x, z) in enumerate([(-1.4, -0.7), (1.4, -0.7), (-1.4, 0.7), (1.4, 0.7)]):
        table_kids.append(mesh("Leg%d" % i, "Cube", wood, pos=(x, 0.45, z), scale=(0.1, 0.9, 0.1)))
    for i, x in enumerate([-1.0, 1.0]):
        table_kids.append(mesh("Plate%d" % i, "Cylinder", WHITE, pos=(x, 1.05, -0.35), scale=(0.45, 0.015, 0.45)))
        table_kids.append(mesh("Cup%d" % i, "Cylinder", (0.4, 0.75, 1.0, 1), pos=(x + 0.35, 1.13, 0.25),
                               scale=(0.14, 0.09, 0.14)))
    chairs = [obj("Chair%d" % i, pos=(x, 0, 0), kids=[
        mesh("Seat", "Cube", wood, pos=(0, 0.5, 0), scale=(0.6, 0.08, 0.6)),
        mesh("Back", "Cube", wood, pos=(0.3 * (1 if x > 0 else -1), 0.9, 0), scale=(0.08, 0.8, 0.6)),
        mesh("Legs", "Cube", wood, pos=(0, 0.25, 0), scale=(0.5, 0.5, 0.08))]) for i, x in enumerate([-2.0, 2.0])]
    return obj("DiningSet", kids=[
        obj("Table", comps=[
            body(mass=0.6),
            box((3.0, 1.0, 1.6), (0, 0.5, 0)),
            {"type": "TableBehaivour", "cloth": ref("Table/Cloth", "BoxCollider"), "diningParent": ref(".")},
        ], kids=table_kids)] + chairs)


def jelly_pickup():
    """A wobbling drop of the blob's own jelly: gives back one cut part."""
    return obj("JellyPickup", comps=[
        {"type": "SphereCollider", "radius": 0.7, "center": [0, 0.8, 0], "isTrigger": True},
        {"type": "BlobWater"},
    ], kids=[obj("Drop", comps=[{"type": "Spinner", "degreesPerSecond": [0, 120, 0]}], kids=[
        mesh("Jelly", "Sphere", None, pos=(0, 0.75, 0), scale=(0.8, 0.7, 0.8), base="BlobWater"),
        mesh("Tip", "Sphere", None, pos=(0, 1.18, 0), scale=(0.35, 0.4, 0.35), base="BlobWater"),
        mesh("Shine", "Sphere", WHITE, pos=(-0.18, 0.92, -0.3), scale=(0.14, 0.18, 0.06), shadows=False),
        mesh("Ring", "Cylinder", (0.95, 1.0, 0.9, 1), pos=(0, 0.04, 0), scale=(1.3, 0.01, 1.3), base=GLASS,
             transparency=0.5, shadows=False)])])


def recolor(node, old, new):
    for c in node.get("components", []):
        if c.get("material", {}).get("material") == old:
            c["material"] = {"material": MATTE}
            c["color"] = list(new)
    for k in node.get("children", []):
        recolor(k, old, new)


def big_enemy(name, zone_size=0.5, width=TRACK):
    """A horned jelly brute with a club, as tall as a blob of `zone_size`: the fight camera, a grave after the
    knock-out, and an attack zone in front that beats a blob smaller than `zone_size`."""
    skin = (0.78, 0.2, 0.55, 1)
    figure = load("templates/characters/jelly_body_ai.json")
    recolor(figure, "JellyRival", skin)
    figure["name"] = "EnemyFigure"
    head = figure["children"][0]["children"][1]["children"][0]  # UpperTorso/Head/_parent
    head["children"] += [
        mesh("HornL", "Capsule", (1.0, 0.95, 0.8, 1), pos=(-0.12, 0.32, 0), rot=(0, 0, 25), scale=(0.05, 0.06, 0.05)),
        mesh("HornR", "Capsule", (1.0, 0.95, 0.8, 1), pos=(0.12, 0.32, 0), rot=(0, 0, -25), scale=(0.05, 0.06, 0.05)),
        mesh("Brow", "Cube", BLACK, pos=(0, 0.23, 0.15), rot=(8, 0, 0), scale=(0.22, 0.025, 0.02))]
    # Its own file: the rig's references are relative to the figure's root.
    write("templates/hazards/parts/enemy_figure.json", figure)
    # The brute stands as tall as a blob of the fight size (its horns above): one smaller is beaten. Its
    # figure, the blob's, is one unit tall at scale 1.
    size = blob_height(zone_size)
    rendrer = obj("Rendrer", rot=(0, 180, 0), scale=size, kids=[{"template": "hazards/parts/enemy_figure"}])
    club = obj("Club", pos=(0.53 * size, 0.47 * size, 0.2), rot=(0, 0, -30), kids=[
        mesh("Handle", "Cylinder", (0.5, 0.3, 0.15, 1), scale=(0.18, 0.8, 0.18)),
        mesh("Head", "Sphere", (0.45, 0.28, 0.14, 1), pos=(0, 0.9, 0), scale=(0.55, 0.7, 0.55),
             kids=[mesh("Spike", "Cube", STEEL, pos=(0, 0, -0.28), rot=(45, 0, 45), scale=(0.12, 0.12, 0.12))])])
    grave = {"template": "characters/grave", "name": "Grave", "active": False,
             "transform": {"position": [0, 0, 0.3], "scale": [2, 2, 2]}}
    cam = obj("EnemyCam", pos=(6.5, 4.2, -6.5), active=False, comps=[
        {"type": "VirtualCamera", "priority": 30, "lookAt": ref("Rendrer")}])
    zone = obj("AttackZone", pos=(0, 0, -6), comps=[
        box((width, 5, 1), (0, 2.5, 0), trigger=True),
        {"type": "EnemyAttackZone", "enemy": ref(".", "Enemy"), "MinSliderVal": zone_size}])
    arena = mesh("Arena", "Cylinder", (0.95, 0.85, 0.6, 1), pos=(0, 0.01, 0.5), scale=(7.5, 0.01, 7.5), shadows=False)
    # The club is the enemy's weapon: it swings it instead of kicking.
    wears = {"type": "Attachments", "Items": [
        {"wearableType": "Weapons", "SetAtStart": True, "ItemIndex": 0, "Data": [{"Index": 0, "obj": ref("Club")}]}]}
    return obj(name, comps=[
        box((width, 5, 1.2), (0, 2.5, -1.4), trigger=True),
        {"type": "Animator"},
        wears,
        {"type": "Enemy", "Grave": ref("Grave"), "Rendrer": ref("Rendrer"), "EnemyCam": ref("EnemyCam"),
         "attachments": ref(".", "Attachments")},
    ], kids=[rendrer, club, grave, cam, zone, arena])


def small_enemy(i, x, z, part):
    orange = (1.0, 0.5, 0.15, 1)
    name = "Small%d" % i
    # A biter's body is one unit tall: it stands just taller than the biggest blob it bites.
    look = obj("Look", scale=blob_height(PUSH_SIZE), kids=[
        mesh("Body", "Capsule", orange, pos=(0, 0.5, 0), scale=(0.6, 0.5, 0.6)),
        mesh("EyeL", "Sphere", WHITE, pos=(-0.12, 0.75, 0.25), scale=(0.16, 0.2, 0.1),
             kids=[mesh("Pupil", "Sphere", BLACK, pos=(0, 0, 0.4), scale=(0.5, 0.5, 0.5))]),
        mesh("EyeR", "Sphere", WHITE, pos=(0.12, 0.75, 0.25), scale=(0.16, 0.2, 0.1),
             kids=[mesh("Pupil", "Sphere", BLACK, pos=(0, 0, 0.4), scale=(0.5, 0.5, 0.5))]),
        mesh("Teeth", "Cube", WHITE, pos=(0, 0.5, 0.29), scale=(0.22, 0.06, 0.04)),
        mesh("HornL", "Capsule", (0.9, 0.2, 0.2, 1), pos=(-0.15, 1.0, 0), rot=(0, 0, 20), scale=(0.07, 0.1, 0.07)),
        mesh("HornR", "Capsule", (0.9, 0.2, 0.2, 1), pos=(0.15, 1.0, 0), rot=(0, 0, -20), scale=(0.07, 0.1, 0.07))])
    splat = obj("Splat", active=False, scale=0.3, kids=[
        mesh("Puddle", "Cylinder", orange, pos=(0, 0.02, 0), scale=(1.3, 0.02, 1.1), shadows=False),
        mesh("EyeL", "Sphere", WHITE, pos=(-0.2, 0.06, -0.1), scale=(0.2, 0.05, 0.2)),
        mesh("EyeR", "Sphere", WHITE, pos=(0.2, 0.06, 0.05), scale=(0.2, 0.05, 0.2))])
    return obj(name, tag="Enemy", pos=(x, 0, z), rot=(0, 180, 0), comps=[
        body(mass=0.4, constraints=112),
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.0, "center": [0, 0.5, 0]},
        {"type": "SmallEnemyMovement", "splat": ref(name + "/Splat"), "blob": ref(name + "/Look"),
         "rb": ref(name, "Rigidbody"), "collider": ref(name, "CapsuleCollider")},
        {"type": "BodyPartCutter", "Parts": [part], "SliderVal": PUSH_SIZE, "CutWhenBigger": False},
    ], kids=[look, splat])


def enemy_crowd(lane=(6.5, 9.0, 11.5, 14.0), sides=True, slow=True, bites=None):
    """A slow zone full of small biters: a blob above 0.3 squashes them, a smaller one gets bitten. `lane`:
    where along the zone the biters in the blob's way stand (each bites the next part of `bites`); the ones
    at the sides (if any) only watch. Without `slow`, the biters stand on plain track and go for the torso
    first (a race, where the slow zone would decide it alone and the blob runs past them fast)."""
    if not slow and bites is None:
        bites = ["UpperTorso", "LeftUpperLeg", "RightUpperLeg", "leftUpperArm"]
    bites = bites or ["LeftUpperLeg", "RightUpperLeg", "leftUpperArm", "RightUpperArm"]
    wobble = [0, 0.2, -0.2, 0]
    lane = [(wobble[i % 4], z, bites[i % len(bites)]) for i, z in enumerate(lane)]
    side = [(-2.3, 8.0, "LeftLowerArm"), (2.4, 10.5, "RightLowerArm"), (-2.1, 13.0, "LeftLowerLeg"),
            (2.2, 15.0, "RightLowerLeg")] if sides else []
    enemies = [small_enemy(i, x, z, p) for i, (x, z, p) in enumerate(lane + side)]
    if not slow:
        return obj("Biters", kids=[{"template": "track/straight_20", "name": "Track", "tag": "Ground"}] + enemies)
    return obj("EnemyCrowd", comps=[
        {"type": "EnemyLookAt", "smallEnemies": [ref(e["name"]) for e in enemies],
         "slowSpeedTrig": ref("SlowZone/Zone", "SpeedSlow")},
    ], kids=[{"template": "track/slow_zone", "name": "SlowZone", "tag": "Ground"}] + enemies)


def balance_rod(length):
    """A narrow beam over a gap: a blob of 0.8 or more stops at it, a smaller one balances across."""
    wood = (0.75, 0.5, 0.3, 1)
    kids = [
        mesh("Rod", "Cylinder", wood, pos=(0, -0.15, length / 2), rot=(90, 0, 0), scale=(0.34, length / 2, 0.34)),
        mesh("PostA", "Cube", (0.55, 0.3, 0.2, 1), pos=(0, -0.6, 0.2), scale=(0.5, 1.0, 0.4)),
        mesh("PostB", "Cube", (0.55, 0.3, 0.2, 1), pos=(0, -0.6, length - 0.2), scale=(0.5, 1.0, 0.4)),
        mesh("Water", "Cube", (0.2, 0.55, 0.95, 1), pos=(0, -4, length / 2), scale=(8, 0.1, length), base=GLASS,
             transparency=0.25, shadows=False),
    ]
    for i, z in enumerate([0.4, length - 0.4]):
        kids.append(mesh("Flag%d" % i, "Cube", RED, pos=(0.35, 0.55, z), scale=(0.5, 0.3, 0.02),
                         kids=[mesh("Pole", "Cube", WHITE, pos=(-0.5, -0.4, 0), scale=(0.08, 2.4, 1))]))
    return obj("BalanceRod", comps=[box((0.7, 0.3, length), (0, -0.15, length / 2)), {"type": "BridgePlayerMovement"}],
               kids=kids)


def flame_post():
    """Scenery: a brazier whose flame flares every two seconds."""
    flame = {"type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "emissionRate": 30,
             "startLifetime": 0.7, "startSpeed": 2.2, "startSize": 0.45, "shapeAngle": 12, "shapeRadius": 0.25,
             "startColor": [1.0, 0.55, 0.1, 1], "gravityModifier": -0.1}
    return obj("FlamePost", comps=[{"type": "FlameControl"}], kids=[
        mesh("Pillar", "Cylinder", (0.45, 0.4, 0.5, 1), pos=(0, 0.8, 0), scale=(0.5, 0.8, 0.5)),
        mesh("Bowl", "Cylinder", DARK, pos=(0, 1.7, 0), scale=(0.9, 0.12, 0.9)),
        obj("Flame", pos=(0, 1.8, 0), rot=(-90, 0, 0), comps=[flame])])


def lane_line(length):
    """Scenery: the painted line between the two lanes of a race."""
    return mesh("LaneLine", "Cube", (1, 1, 1, 1), pos=(0, 0.012, length / 2), scale=(0.16, 0.02, length), shadows=False)


# The variants levels ask for, by template path: what builds each. build.py writes them all.
VARIANTS = {}


def _num(v):
    return "%02d" % round(v * 100)


def sized(kind, **p):
    """The template path of a hazard of `kind` with the size fields in `p` (a threshold, the largest blob
    that fits, a lane width, a length), written under hazards/sized/ when the levels are built."""
    width = p.get("width", TRACK)
    lane = "" if width == TRACK else "_w%d" % round(width * 10)
    builders = {
        "wall": lambda: ("wall_" + _num(p["threshold"]), lambda: wall(p["threshold"], width)),
        "blades": lambda: ("blades_" + _num(p["fits"]), lambda: blade_trap(p["fits"], width)),
        "saws_arms": lambda: ("saws_arms_" + _num(p["fits"]),
                              lambda: saw_sweep("SawSweepArms", ["leftUpperArm", "RightUpperArm"], p["fits"], width)),
        "saws_legs": lambda: ("saws_legs_" + _num(p["fits"]),
                              lambda: saw_sweep("SawSweepLegs", ["LeftUpperLeg", "RightUpperLeg"], p["fits"], width)),
        "saws_all": lambda: ("saws_all_" + _num(p["fits"]),
                             lambda: saw_sweep("SawSweepAll", ["leftUpperArm", "RightUpperArm", "LeftUpperLeg",
                                                               "RightUpperLeg"], p["fits"], width)),
        "cars": lambda: ("cars_" + _num(p["threshold"]), lambda: car_pair(p["threshold"])),
        "truck": lambda: ("truck_" + _num(p["threshold"]), lambda: truck(p["threshold"], width)),
        "enemy": lambda: ("enemy_" + _num(p["zone"]), lambda: big_enemy("BigEnemy", p["zone"], width)),
        "crowd": lambda: ("crowd_" + "_".join("%d" % round(z * 10) for z in p["lane"]) +
                          ("" if p.get("sides", True) else "_lane") + ("" if p.get("slow", True) else "_fast"),
                          lambda: enemy_crowd(tuple(p["lane"]), p.get("sides", True), p.get("slow", True))),
        "rod": lambda: ("rod_%d" % round(p["length"]), lambda: balance_rod(p["length"])),
    }
    name, build = builders[kind]()
    path = "hazards/sized/" + name + lane
    VARIANTS[path] = build
    return path


def write_variants():
    for path in sorted(VARIANTS):
        write("templates/%s.json" % path, VARIANTS[path]())


def main():
    write("templates/hazards/blade_trap.json", blade_trap())
    write("templates/hazards/saw_sweep_arms.json", saw_sweep("SawSweepArms", ["leftUpperArm", "RightUpperArm"]))
    write("templates/hazards/saw_sweep_legs.json", saw_sweep("SawSweepLegs", ["LeftUpperLeg", "RightUpperLeg"]))
    write("templates/hazards/brick_wall.json", brick_wall("BrickWall", 0.6, BRICK_COLORS))
    write("templates/hazards/stone_wall.json", brick_wall("StoneWall", 0.75, STONE_COLORS))
    write("templates/hazards/car_pair.json", car_pair())
    write("templates/hazards/truck.json", truck())
    write("templates/hazards/swing_doors.json", swing_doors())
    write("templates/hazards/fan.json", fan("Fan", 14, 0, 3.5, 1.3))
    write("templates/hazards/fan_up.json", fan("FanUp", 12, 2, 4.5, 1.3))
    write("templates/hazards/dining_table.json", dining_table())
    write("templates/hazards/jelly_pickup.json", jelly_pickup())
    write("templates/hazards/big_enemy.json", big_enemy("BigEnemy", 0.5))
    write("templates/hazards/enemy_crowd.json", enemy_crowd())
    write("templates/hazards/balance_rod.json", balance_rod(12))
    write("templates/hazards/flame_post.json", flame_post())


if __name__ == "__main__":
    main()
