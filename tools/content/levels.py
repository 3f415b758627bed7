#!/usr/bin/env python3
"""Writes the twelve normal levels and three races under assets/templates/levels/, the hazard variants they
use under assets/templates/hazards/sized/ and the level catalogue (templates/game/level_manager.json).

A level is a plan read from the start along +z: a number is that much plain track (the run-up before
the next piece), anything else a set piece with the size fields it asks for. Every piece asks for a
decision: grow for walls, doors, crowds and fights; shrink for blades, saws, vehicles and rods. From the
third level on each one mixes pieces that cost body parts when too big with pieces that cost them (or the
fight) when too small, so no one size, and no slider moved without looking, gets through; the pieces get
tighter, closer together and faster towards the twelfth. `jellydash solve` checks the result and
`jellydash validate` the time each decision leaves."""
import json
import os
import shutil
import subprocess

import hazards
from common import OUT, ROOT, load, write

TRACK_Y_STEP = {"ramp": 1.0, "stairs": 1.5, "jump": 1.9}
JELLYDASH = os.environ.get("JELLYDASH") or os.path.join(ROOT, "build", "app", "jellydash")
# Races: the player's lane on the left of the track, the opponent's on the right, each with its own
# pieces; the line between them at x 0.3.
PLAYER_X, AI_X = -0.9, 1.5
PLAYER_LANE, AI_LANE = (-1.3, 3.2), (2.15, 3.5)  # centre and width
LANE_LINE_X = 0.3


class Level:
    def __init__(self, name, race=False):
        self.name = name
        self.race = race
        self.kids = []
        self.z = 0.0
        self.y = 0.0
        self.n = 0

    def add(self, template, z=None, x=0.0, name=None, ground=False, y=None, comps=None):
        self.n += 1
        short = template.split("/")[-1].title().replace("_", "")
        o = {"template": template, "name": name or "%s%d" % (short, self.n),
             "transform": {"position": [round(x, 3), round(self.y if y is None else y, 3),
                                        round(self.z if z is None else z, 3)]}}
        if ground:
            o["tag"] = "Ground"
        if comps:
            o["components"] = comps
        self.kids.append(o)
        return o

    def straight(self, length):
        while length >= 10:
            piece = 40 if length >= 40 else 20 if length >= 20 else 10
            self.add("track/straight_%d" % piece, ground=True)
            self.z += piece
            length -= piece

    def lane(self, kind, ai=False, **p):
        """A hazard variant, in the player's lane (or the opponent's) on a race, across the track otherwise."""
        if not self.race:
            return hazards.sized(kind, **p), 0.0
        centre, width = AI_LANE if ai else PLAYER_LANE
        return hazards.sized(kind, width=width, **p), centre

    def on_straight(self, template, at, x=0.0, length=10):
        self.straight(length)
        self.add(template, z=self.z - length + at, x=x)

    # --- set pieces (each starts at self.z and ends where the next may start) ---
    def wall(self, threshold):
        path, x = self.lane("wall", threshold=threshold)
        self.on_straight(path, at=6, x=x)

    def blades(self, fits):
        path, x = self.lane("blades", fits=fits)
        self.on_straight(path, at=5, x=x)

    def saws(self, fits, parts="arms"):
        path, x = self.lane("saws_" + parts, fits=fits)
        self.on_straight(path, at=5, x=x)

    def cars(self, threshold):
        self.on_straight(hazards.sized("cars", threshold=threshold), at=6)

    def truck(self, threshold):
        path, x = self.lane("truck", threshold=threshold)
        self.on_straight(path, at=6, x=x)

    def gauntlet(self, fits):
        """Two saw rails that take arms and legs, 13 units apart (off the track's 10-unit beat, so no rhythm
        of resizing meets both at the same size by chance): one size for both, held all the way."""
        path, x = self.lane("saws_all", fits=fits)
        self.straight(20)
        self.add(path, z=self.z - 17, x=x)
        self.add(path, z=self.z - 4, x=x)

    def doors(self):
        self.on_straight("hazards/swing_doors", at=5)

    def table(self):
        self.on_straight("hazards/dining_table", at=5)

    def crowd(self, lane):
        """A slow zone with biters in the lane at these depths (on a race: the biters on plain track)."""
        if self.race:
            return self.biters(lane)
        self.add(hazards.sized("crowd", lane=lane), ground=True)
        self.z += 20

    def biters(self, lane):
        """Biters on plain track: nothing slows the blob past them, and they go for the torso first."""
        x = PLAYER_X if self.race else 0.0
        self.add(hazards.sized("crowd", lane=lane, sides=False, slow=False), x=x, ground=True)
        self.z += 20

    def crowd_cars(self, threshold):
        """Parked cars in the middle of a slow zone of biters: big to squash the first, small between the
        cars, big again for the last."""
        self.add(hazards.sized("crowd", lane=(4.2, 16.5)), ground=True)
        self.add(hazards.sized("cars", threshold=threshold), z=self.z + 11.0)
        self.z += 20

    def enemy(self, zone):
        path, x = self.lane("enemy", zone=zone)
        self.straight(20)
        self.add(path, z=self.z - 8, x=x)
        if not self.race:
            self.add("hazards/flame_post", z=self.z - 8, x=-5.6)
            self.add("hazards/flame_post", z=self.z - 8, x=5.6)
        self.straight(10)

    def rod(self, length):
        self.add(hazards.sized("rod", length=length))
        self.z += length

    def pickup(self, count=1):
        self.straight(10)
        for i in range(count):
            self.add("hazards/jelly_pickup", z=self.z - 6 + 3 * i, x=PLAYER_X if self.race else 0.0)

    def fan(self, up=False):
        self.straight(10)
        self.add("hazards/fan_up" if up else "hazards/fan", z=self.z - 3)
        self.z += 8  # the gap it throws the blob over
        if up:
            self.y += 2

    def climb(self, kind):
        path = {"ramp": "track/ramp", "stairs": "track/stairs", "jump": "track/jump_pad"}[kind]
        self.add(RACE_STAIRS if self.race and kind == "stairs" else path, ground=True)
        self.z += 30 if kind == "jump" else 10
        self.y += TRACK_Y_STEP[kind]

    def speed(self):
        self.add("track/speed_pad", ground=True)
        self.z += 20

    def tutorial(self, target, value, ahead=0.0):
        """A tutorial stop `ahead` units before the current end of the track."""
        name = "TutorialGrow" if target == "Max" else "TutorialShrink"
        self.add("rewards/tutorial_point", z=self.z - ahead, name=name,
                 comps=[{"type": "TutorialPoint", "tutorialTargetPos": target, "DesiredValue": value}])

    def treasure(self):
        self.straight(10)
        self.add("rewards/treasure_chest", z=self.z - 5, name="TreasureChest", x=PLAYER_X if self.race else 0.0)

    # The opponent's pieces on a race, in its lane at depth z: a wall it must grow through, blades it must
    # shrink under.
    def opponent(self, kind, z):
        path, x = self.lane(*(("wall", True) if kind == "wall" else ("blades", True)),
                            **({"threshold": 0.6} if kind == "wall" else {"fits": 0.26}))
        self.add(path, z=z, x=x, y=height_at(self.kids, z), name="Opponent%s%d" % (kind.title(), self.n + 1))

    def finish(self):
        self.add("track/finish", ground=True)
        self.z += 20
        self.straight(10)

    def build(self, plan):
        self.straight(20)
        for step in plan:
            if isinstance(step, (int, float)):
                self.straight(step)
            else:
                getattr(self, step[0])(*step[1:])
        self.finish()
        doc = {"name": self.name, "children": self.kids}
        if self.race:
            doc = race_parts(doc, self.z)
        return doc


def race_parts(doc, length):
    """The race content: the opponent's start, the camera flight and the line between the lanes."""
    doc["components"] = [{"type": "AIOnSpecificLevel", "duration": 1, "aiStartPos": {"ref": "RaceMarks/AIStart"},
                          "campos": {"ref": "RaceMarks/CamStart"}, "Endpos": {"ref": "RaceMarks/CamEnd"}}]
    line = hazards.lane_line(length)
    line["transform"]["position"][0] = LANE_LINE_X
    doc["children"].append(line)
    doc["children"].append({"name": "RaceMarks", "children": [
        {"name": "AIStart", "transform": {"position": [AI_X, 0, 18]}},
        # The flight keeps its start's angle: it opens low behind the opponent, then draws back and up
        # over the player to where the follow camera takes over, both runners in view down the track.
        {"name": "CamStart", "transform": {"position": [AI_X, 3.2, 9], "rotation": [16, 0, 0]}},
        {"name": "CamEnd", "transform": {"position": [-0.3, 3.0, -2.5]}}]})
    return doc


# Each row: its plan, the blob's colour and the sky.
LEVELS = {
    # Gentle: one idea at a time, the tutorial stops showing which way to drag, long run-ups, a table to
    # crash through and pickups after the one blade trap.
    "level01": ([35, ("tutorial", "Max", 0.6), ("wall", 0.55), 35, ("table",), 30, ("tutorial", "Min", 0.3),
                 ("cars", 0.3), 35, ("speed",), ("wall", 0.6), 35, ("blades", 0.28), 25, ("pickup", 2)],
                "Green", "Blue"),
    "level02": ([35, ("tutorial", "Max", 0.35), ("doors",), 35, ("tutorial", "Min", 0.3), ("truck", 0.3), 30,
                 ("saws", 0.26), 25, ("pickup", 2), 25, ("climb", "ramp"), 30, ("crowd", (7.0, 10.5, 14.0)), 30,
                 ("wall", 0.6), 30, ("cars", 0.3), 30, ("saws", 0.26, "legs")],
                "Blue", "Sunset"),
    # Both kinds of cost in one run: blades then a wall, a rod, biters, saws at the legs and the arms.
    "level03": ([30, ("climb", "ramp"), 30, ("blades", 0.26), 20, ("wall", 0.6), 30, ("rod", 12), 30,
                 ("crowd", (6.5, 9.0, 11.5)), 30, ("saws", 0.25, "legs"), 25, ("pickup", 1), ("treasure",), 20,
                 ("cars", 0.3), 26, ("saws", 0.25)],
                "Yellow", "Mixcolors"),
    "level04": ([30, ("climb", "jump"), 28, ("crowd", (6.5, 9.0, 11.5, 14.0)), 25, ("cars", 0.28), 28,
                 ("saws", 0.24, "legs"), 18, ("wall", 0.7), 28, ("blades", 0.24), 26, ("doors",), 24, ("saws", 0.24),
                 24, ("truck", 0.3), 24, ("saws", 0.24, "legs")],
                "Green", "Evening"),
    "level05": ([26, ("climb", "stairs"), 22, ("wall", 0.65), 22, ("saws", 0.24, "legs"), 20, ("enemy", 0.55), 20,
                 ("biters", (5.0, 9.0, 13.0, 17.0)), 20, ("truck", 0.3), 22, ("rod", 14), 22, ("blades", 0.24), 20,
                 ("pickup", 1), ("treasure",), 18, ("crowd", (6.5, 9.0, 11.5, 14.0)), 20, ("gauntlet", 0.22)],
                "Blue", "Night"),
    "level06": ([24, ("fan",), 20, ("blades", 0.22), 18, ("wall", 0.65), 18, ("fan", True), 20,
                 ("crowd_cars", 0.3), 18, ("saws", 0.22, "legs"), 18, ("biters", (5.0, 9.0, 13.0, 17.0)), 18,
                 ("enemy", 0.6), 18, ("blades", 0.22), 18, ("saws", 0.22, "all"), 18, ("wall", 0.7), 18,
                 ("enemy", 0.65)],
                "Yellow", "Blue"),
    "level07": ([24, ("saws", 0.24), 18, ("enemy", 0.6), 18, ("saws", 0.22, "legs"), 18, ("wall", 0.7), 18,
                 ("biters", (5.0, 9.0, 13.0, 17.0)), 18, ("speed",), 34, ("cars", 0.26), 18,
                 ("crowd", (6.5, 9.0, 11.5, 14.0)), 20, ("blades", 0.22), 20, ("saws", 0.22, "all"), 18,
                 ("enemy", 0.65), 20, ("saws", 0.2, "legs")],
                "Green", "Sunset"),
    "level08": ([24, ("wall", 0.65), 20, ("truck", 0.28), 20, ("saws", 0.22, "legs"), 18, ("wall", 0.7), 20,
                 ("enemy", 0.6), 20, ("rod", 14), 20, ("blades", 0.2), 18, ("pickup", 1), ("treasure",), 18,
                 ("crowd", (6.5, 9.0, 11.5, 14.0)), 20, ("saws", 0.2, "all"), 20, ("enemy", 0.65), 20,
                 ("saws", 0.2)],
                "Blue", "Mixcolors"),
    "level09": ([24, ("climb", "stairs"), 20, ("doors",), 20, ("rod", 14), 20, ("wall", 0.75), 18,
                 ("blades", 0.2), 18, ("enemy", 0.65), 20, ("saws", 0.2, "legs"), 20, ("crowd_cars", 0.28), 20,
                 ("saws", 0.2, "all"), 18, ("wall", 0.7), 20, ("saws", 0.2), 18, ("enemy", 0.7)],
                "Yellow", "Evening"),
    # Demanding: tight windows, pieces close together, fights at a high size between cuts.
    "level10": ([24, ("crowd", (6.5, 9.0, 11.5, 14.0)), 20, ("rod", 14), 20, ("enemy", 0.65), 20, ("climb", "ramp"),
                 20, ("blades", 0.18), 18, ("wall", 0.75), 20, ("saws", 0.2, "legs"), 20, ("truck", 0.26), 20,
                 ("saws", 0.18, "all"), 20, ("doors",), 20, ("saws", 0.18), 18, ("enemy", 0.7)],
                "Green", "Night"),
    "level11": ([22, ("fan",), 18, ("cars", 0.25), 18, ("wall", 0.75), 18, ("blades", 0.18), 18,
                 ("crowd_cars", 0.25), 18, ("biters", (5.0, 9.0, 13.0, 17.0)), 18, ("rod", 14), 18,
                 ("saws", 0.18, "legs"), 18,
                 ("enemy", 0.7), 20, ("blades", 0.16), 18, ("saws", 0.16, "all"), 18, ("enemy", 0.75), 20,
                 ("saws", 0.16)],
                "Blue", "Blue"),
    "level12": ([24, ("climb", "stairs"), 20, ("wall", 0.75), 18, ("truck", 0.25), 20, ("enemy", 0.7), 20,
                 ("fan", True), 20, ("rod", 16), 20, ("blades", 0.16), 18, ("wall", 0.7), 18, ("saws", 0.16, "legs"),
                 18, ("crowd", (6.5, 9.0, 11.5, 14.0)), 18, ("saws", 0.16, "all"), 18, ("enemy", 0.75), 18,
                 ("saws", 0.16)],
                "Yellow", "Sunset"),
}

# Races (the player never in the opponent's blue): the player's lane has its own pieces, the opponent's lane its own (walls it grows through,
# blades it shrinks under, stairs that grow it; a last wall so it arrives big enough to be seen); whoever
# loses least time wins, and a blob that waits to be stopped before it resizes loses.
RACES = {
    "race01": ([30, ("wall", 0.6), 24, ("blades", 0.26), 24, ("climb", "stairs"), 24, ("wall", 0.65), 22,
                ("crowd", (6.5, 9.0, 11.5, 14.0)), 22, ("saws", 0.24, "all"), 20, ("wall", 0.7), 22,
                ("truck", 0.3), 22, ("gauntlet", 0.24), 20, ("crowd", (5.0, 9.0, 13.0, 17.0))],
               [("wall", 50), ("blades", 95), ("blades", 140), ("blades", 185), ("blades", 230), ("blades", 275),
                ("wall", 330)],
               "Yellow", "Evening"),
    "race02": ([30, ("truck", 0.28), 22, ("blades", 0.24), 20, ("wall", 0.65), 22,
                ("saws", 0.22, "all"), 22, ("crowd", (6.5, 9.0, 11.5, 14.0)), 22, ("climb", "stairs"), 22,
                ("wall", 0.7), 20, ("gauntlet", 0.22), 22, ("crowd", (5.0, 9.0, 13.0, 17.0))],
               [("blades", 55), ("wall", 100), ("blades", 145), ("blades", 190), ("blades", 235), ("wall", 300)],
               "Green", "Night"),
    "race03": ([30, ("blades", 0.24), 22, ("wall", 0.65), 22, ("climb", "stairs"), 22,
                ("crowd", (6.5, 9.0, 11.5, 14.0)), 22, ("wall", 0.7), 20, ("saws", 0.22, "all"), 22,
                ("truck", 0.28), 22, ("gauntlet", 0.22), 22, ("crowd", (5.0, 9.0, 13.0, 17.0)), 22, ("wall", 0.7)],
               [("wall", 50), ("blades", 95), ("blades", 140), ("blades", 185), ("blades", 230), ("blades", 275),
                ("wall", 330)],
               "Yellow", "Blue"),
}


def build_race(name, plan, opponent):
    level = Level(name, race=True)
    doc = level.build(plan)
    for kind, z in opponent:
        level.opponent(kind, z)
    return doc, level


def height_at(pieces, z):
    """The track's height at depth z: that of the last piece of track starting at or before it."""
    y = 0.0
    for k in pieces:
        p = k.get("transform", {}).get("position")
        if k.get("tag") == "Ground" and p and p[2] <= z:
            y = p[1]
    return y


RACE_STAIRS = "track/stairs_race"


def race_stairs():
    """The stairs with their top's halt in the player's lane only: the opponent climbs on without it."""
    doc = load("templates/track/stairs.json")
    doc["name"] = "StairsRace"
    for kid in doc["children"]:
        if kid.get("tag") == "StairExit":
            kid["transform"]["position"][0] = PLAYER_LANE[0]
            for c in kid["components"]:
                if c["type"] == "BoxCollider":
                    c["size"][0] = 3.0
    return doc


def catalogue(rows, starts=None):
    """The level manager with every row: its template, where the runner starts (`starts` moves some, by
    name), its colour and sky."""
    starts = starts or {}

    def row(name, colour, sky, race):
        return {"Path": "levels/" + name, "StartingPos": starts.get(name, [PLAYER_X if race else 0, 0, 2]),
                "PlayerColor": colour, "SkyBoxColor": sky}
    return {"name": "LevelManager", "components": [{
        "type": "LevelManager", "CanTest": False, "LevelID": 1,
        "Levels": [row(n, c, s, False) for n, c, s in rows if not n.startswith("race")],
        "VsLevels": [row(n, c, s, True) for n, c, s in rows if n.startswith("race")]}]}


def start_from(name, seconds, jellydash):
    """Where the bot's runner is `seconds` into the run of row `name`: `jellydash getpos` plays the row and
    has the catalogue row take the runner's position (LevelData.GetPos)."""
    race = name.startswith("race")
    number = int(name[4:] if race else name[5:])
    out = subprocess.run([jellydash, "getpos", "--race" if race else "--level", str(number), "--at", str(seconds)],
                         check=True, capture_output=True, text=True)
    return [round(v, 3) for v in json.loads(out.stdout)["StartingPos"]]


def main(start_at=(), jellydash=None):
    """`start_at`: "level09:24" moves that row's start to where the bot is 24 s into its run, to try a piece
    without running up to it (the shipped catalogue starts every row at its beginning)."""
    starts = {}
    for given in start_at:
        name, seconds = given.split(":")
        starts[name] = start_from(name, float(seconds), jellydash or JELLYDASH)
        print("%s starts at %s" % (name, starts[name]))
    # The variants are the levels' own: what no level uses any more goes.
    shutil.rmtree(os.path.join(OUT, "templates", "hazards", "sized"), ignore_errors=True)
    rows = []
    for name, (plan, colour, sky) in LEVELS.items():
        level = Level(name)
        write("templates/levels/%s.json" % name, level.build(plan))
        rows.append((name, colour, sky))
        print("%s: %d units" % (name, level.z))
    for name, (plan, opponent, colour, sky) in RACES.items():
        doc, level = build_race(name, plan, opponent)
        write("templates/levels/%s.json" % name, doc)
        rows.append((name, colour, sky))
        print("%s: %d units" % (name, level.z))
    hazards.write_variants()
    write("templates/%s.json" % RACE_STAIRS, race_stairs())
    write("templates/game/level_manager.json", catalogue(rows, starts))


if __name__ == "__main__":
    import sys
    main([a for a in sys.argv[1:]])
