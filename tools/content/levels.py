#!/usr/bin/env python3
"""Writes the twelve normal levels and three races under assets/templates/levels/.

A level is a list of set pieces laid along +z from the start; each piece knows the track it needs
(run-up, gaps, climbs). Size decisions: wall/stone (grow), cars/truck/blades/rod (shrink), doors/crowd
(not tiny), enemy (at least half). `jellydash solve` checks the result."""
from common import write

# What each set piece needs, in world units.
RUNUP_GENTLE = 35
RUNUP = 30


class Level:
    def __init__(self, name, race=False):
        self.name = name
        self.race = race
        self.kids = []
        self.z = 0.0
        self.y = 0.0
        self.n = 0

    def add(self, template, z=None, y=None, x=0.0, name=None, ground=False):
        self.n += 1
        o = {"template": template, "name": name or "%s%d" % (template.split("/")[-1].title().replace("_", ""), self.n),
             "transform": {"position": [x, round(self.y if y is None else y, 3), round(self.z if z is None else z, 3)]}}
        if ground:
            o["tag"] = "Ground"
        self.kids.append(o)
        return o

    def straight(self, length):
        while length >= 10:
            piece = 40 if length >= 40 else 20 if length >= 20 else 10
            self.add("track/straight_%d" % piece, ground=True)
            self.z += piece
            length -= piece

    # --- climbs and zones -------------------------------------------------------------------------
    def ramp(self):
        self.add("track/ramp", ground=True)
        self.z += 10
        self.y += 1.0

    def stairs(self):
        self.add("track/stairs", ground=True)
        self.z += 10
        self.y += 1.5

    def jump_pad(self):
        self.add("track/jump_pad", ground=True)
        self.z += 30
        self.y += 1.9

    def speed_pad(self):
        self.add("track/speed_pad", ground=True)
        self.z += 20

    # --- set pieces ---------------------------------------------------------------------------------
    def on_straight(self, template, at=10, length=20):
        self.straight(length)
        self.add(template, z=self.z - length + at)

    def wall(self):
        self.on_straight("hazards/brick_wall")

    def stone(self):
        self.on_straight("hazards/stone_wall")

    def cars(self):
        self.on_straight("hazards/car_pair")

    def truck(self):
        self.on_straight("hazards/truck")

    def doors(self):
        self.on_straight("hazards/swing_doors")

    def sweep_arms(self):
        self.on_straight("hazards/saw_sweep_arms")

    def sweep_legs(self):
        self.on_straight("hazards/saw_sweep_legs")

    def blades(self):
        self.on_straight("hazards/blade_trap")

    def enemy(self):
        self.straight(20)
        self.add("hazards/big_enemy", z=self.z - 8)
        self.add("hazards/flame_post", z=self.z - 8, x=-5.6)
        self.add("hazards/flame_post", z=self.z - 8, x=5.6)
        self.straight(10)

    def table(self):
        self.on_straight("hazards/dining_table", at=8)

    def pickup(self, count=2):
        self.straight(10)
        for i in range(count):
            self.add("hazards/jelly_pickup", z=self.z - 6 + 3 * i)

    def crowd(self):
        self.add("hazards/enemy_crowd")
        self.z += 20

    def rod(self):
        self.add("hazards/balance_rod")
        self.z += 12

    def fan(self, up=False):
        self.straight(10)
        self.add("hazards/fan_up" if up else "hazards/fan", z=self.z - 3)
        self.z += 8  # the gap it throws the blob over
        if up:
            self.y += 2

    def finish(self):
        self.add("track/finish", ground=True)
        self.z += 20
        self.straight(10)

    def length(self):
        return self.z

    def build(self, plan, runup=RUNUP):
        self.straight(20)
        for step in plan:
            if isinstance(step, tuple):
                getattr(self, step[0])(*step[1:])
            elif step in ("ramp", "stairs", "jump_pad", "speed_pad"):
                getattr(self, step)()
            else:
                self.straight(runup)
                getattr(self, step)()
        self.straight(runup)
        self.finish()
        doc = {"name": self.name, "children": self.kids}
        if self.race:
            doc = race_parts(doc)
        return doc


def race_parts(doc):
    """The race content as the races have always had it: the AI's start and the camera flight."""
    doc["components"] = [{"type": "AIOnSpecificLevel", "duration": 1, "aiStartPos": {"ref": "RaceMarks/AIStart"},
                          "campos": {"ref": "RaceMarks/CamStart"}, "Endpos": {"ref": "RaceMarks/CamEnd"}}]
    doc["children"].append({"name": "RaceMarks", "children": [
        {"name": "AIStart", "transform": {"position": [1.8, 0, 22]}},
        {"name": "CamStart", "transform": {"position": [6, 9, -10], "rotation": [32, -18, 0]}},
        {"name": "CamEnd", "transform": {"position": [0, 2.8, -3.6]}}]})
    return doc


LEVELS = {
    # Gentle: one idea at a time with long run-ups and a table to crash through.
    "level01": (["wall", "table", "cars", "wall", "speed_pad", "blades", "pickup"], RUNUP_GENTLE),
    "level02": (["doors", "truck", "pickup", "speed_pad", "ramp", "wall", "cars"], RUNUP_GENTLE),
    # Raised track and rods over gaps.
    "level03": (["ramp", "rod", "wall", "stairs", "rod", "blades", "pickup"], RUNUP),
    # The jump pad onto a deck, the first crowd of biters.
    "level04": (["jump_pad", "crowd", "cars", "stone", "doors"], RUNUP),
    # The first big enemy.
    "level05": (["stairs", "wall", "enemy", "truck", "rod"], RUNUP),
    # Fans over gaps, one of them up a level.
    "level06": (["fan", "wall", ("fan", True), "blades", "speed_pad", "cars", "doors"], RUNUP),
    # Saws to run under, a speed pad, then quick switches between big and small.
    "level07": (["sweep_arms", "sweep_legs", "speed_pad", "stone", "cars", "blades", "crowd", "pickup"], RUNUP),
    # A rhythm: grow, shrink, grow, shrink, then fight.
    "level08": (["wall", "truck", "speed_pad", "wall", "truck", "enemy"], RUNUP),
    # Stairs and long rods.
    "level09": (["stairs", "doors", "rod", "stone", "stairs", "rod", "enemy"], RUNUP),
    # Crowds, a fight, blades on a raised section.
    "level10": (["crowd", "rod", "enemy", "ramp", "blades", "stone", "pickup"], RUNUP),
    # Everything, closer together.
    "level11": (["fan", "cars", "stone", "blades", "crowd", "doors", "rod"], 25),
    # The finale.
    "level12": (["stairs", "stone", "truck", "enemy", ("fan", True), "rod", "blades", "wall", "cars"], 25),
    # Races: hazards the AI runner copes with too: walls grow it, blades shrink it (then it fits under a
    # trailer), stairs grow it; no doors, parked cars or gaps, which it has no rule for.
    "race01": (["wall", "blades", "stairs", "stone", "blades", "truck"], RUNUP),
    "race02": (["crowd", "stone", "blades", "truck", "enemy"], RUNUP),
    "race03": (["blades", "enemy", "stairs", "wall", "blades", "stone"], RUNUP),
}


def main():
    for name, (plan, runup) in LEVELS.items():
        level = Level(name, name.startswith("race"))
        write("templates/levels/%s.json" % name, level.build(plan, runup))
        print("%s: %d units" % (name, level.length()))


if __name__ == "__main__":
    main()
