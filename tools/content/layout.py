"""The floors' geometry: where every slot stands, the ground each floor is walked on and
the model each slot creates, as object templates (plain dicts, written as JSON).

Every floor is laid out alike, in the floor root's coordinates (x east, z north):

  z  35 +----------------+--------+--------+--------+
        |  hall          | room 1 | room 2 | room 3 |
        |  (slots in two |        |        |        |
        |   rows north)  |        |        |        |
    -24 |                +--door--+--door--+--door--+
        |  corridor (the whole width)                |
    -35 +--------------------------------------------+
       -50              -10       10       30       50

The avatar's start poses of every floor lie in the hall or the corridor. A room's slots
stand on a grid (columns 3.5 apart, rows 4 apart), its lectern at the front (north), so
every walk-to point keeps a free lane on its south side. Floor 1 has two rooms; its
second stands on an upper level 4.5 above the rest, reached by a stair that climbs
eastwards out of the corridor onto a landing in front of the room's door.
"""

import math

GROUND_X = (-50.0, 50.0)
GROUND_Z = (-35.0, 35.0)
CORRIDOR_NORTH = -24.0           # the rooms' south walls
ROOM_WIDTH = 20.0
FIRST_ROOM_WEST = -10.0
DOOR_WIDTH = 4.0
WALL_HEIGHT = 3.0
WALL_THICKNESS = 0.4

# floor 1's upper level: room 2 stands on it; the stair climbs +x from the lower ground's edge
UPPER_TOP = 4.5
UPPER_X = (10.0, 30.0)
STAIR_X = (10.0, 18.0)
STAIR_Z = (-33.0, -28.0)
LANDING = ((18.0, 30.0), (-35.0, CORRIDOR_NORTH))
UPPER_DOOR_X = 24.0              # room 2's door opens onto the landing

# a room's grid of slots, and its front row
GRID_X = [-7.0, -3.5, 0.0, 3.5, 7.0]
GRID_Z = [-18.0 + 4.0 * row for row in range(12)]
LECTERN_Z = 30.0
CUBE_DX = 5.0

# the hall's slots, in the order the slot list gives them: two rows near its north side
HALL_X = [-44.0, -37.0, -30.0, -23.0, -16.0]
HALL_Z = [20.0, 28.0]
QUEUE_Z = (16.0, 8.0)            # the queue lines, front to back, south of the hall's slots

# footprints (width on x, depth on z) of the carving boxes of each kind's model
FOOTPRINTS = {
    "study": (1.2, 0.6), "rest": (1.2, 1.0), "deco": (0.8, 0.8), "lectern": (1.6, 0.8),
    "cube": (0.8, 0.8), "reception": (2.4, 0.8), "lift": (1.6, 1.6), "drone_pad": (2.0, 2.0),
}
WALK_TO = -1.6                   # z of a model's walk-to points: in front (south) of it
FIGURE_BEHIND = 1.6              # the lectern's teacher figure stands north of the lectern
STAND_ASIDE = 2.2                # where the teacher stands aside: east of the figure


def r(v):
    return round(float(v), 3)


def vec(x, y, z):
    return [r(x), r(y), r(z)]


def obj(name, position=None, children=None, components=None, scale=None, euler=None, active=None, tag=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    transform = {}
    if position is not None:
        transform["position"] = vec(*position)
    if euler is not None:
        transform["euler"] = vec(*euler)
    if scale is not None:
        transform["scale"] = vec(*scale)
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def component(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


# ---------------------------------------------------------------- where things stand


def room_count(slots):
    return max(s["classroom"] for s in slots)


def room_west(classroom):
    return FIRST_ROOM_WEST + ROOM_WIDTH * (classroom - 1)


def room_centre(classroom):
    return room_west(classroom) + ROOM_WIDTH / 2


def level(floor, classroom):
    """Height of the ground a classroom stands on."""
    return UPPER_TOP if floor == 1 and classroom == 2 else 0.0


def door_x(floor, classroom):
    return UPPER_DOOR_X if floor == 1 and classroom == 2 else room_centre(classroom)


def positions(floor, slots):
    """Every slot's position in the floor root's coordinates, by id, in list order."""
    out = {}
    hall = [s for s in slots if s["classroom"] == 0]
    assert len(hall) <= len(HALL_X) * len(HALL_Z), f"floor {floor}: the hall holds {len(hall)} slots"
    for i, s in enumerate(hall):
        out[s["id"]] = vec(HALL_X[i % len(HALL_X)], 0, HALL_Z[i // len(HALL_X)])
    for classroom in range(1, room_count(slots) + 1):
        cx, y = room_centre(classroom), level(floor, classroom)
        grid = iter([(cx + dx, z) for z in GRID_Z for dx in GRID_X])
        for s in (s for s in slots if s["classroom"] == classroom):
            if s["kind"] == "lectern":
                out[s["id"]] = vec(cx, y, LECTERN_Z)
            elif s["kind"] == "cube":
                out[s["id"]] = vec(cx + CUBE_DX, y, LECTERN_Z)
            else:
                x, z = next(grid, (None, None))
                assert x is not None, f"floor {floor}: classroom {classroom} holds too many slots"
                out[s["id"]] = vec(x, y, z)
    return out


# ---------------------------------------------------------------- the ground


def box_source(name, x_range, z_range, top, depth=0.0):
    """A walkable box: its top at `top`, `depth` deep below it (0: a flat surface)."""
    (x0, x1), (z0, z1) = x_range, z_range
    scale = (x1 - x0, max(depth, 1.0), z1 - z0)
    fields = {} if depth == 0 else {"size": [1, 1, 1]}
    y = top if depth == 0 else top - depth / 2
    return obj(name, ((x0 + x1) / 2, y, (z0 + z1) / 2), scale=(scale[0], depth if depth else 1.0, scale[2]),
               components=[component("NavMeshSource", **fields)])


def wall(x0, z0, x1, z1, base):
    """A carving wall from (x0, z0) to (x1, z1) along one axis."""
    sx = max(abs(x1 - x0), WALL_THICKNESS)
    sz = max(abs(z1 - z0), WALL_THICKNESS)
    return obj("Wall", ((x0 + x1) / 2, base + WALL_HEIGHT / 2, (z0 + z1) / 2), scale=(sx, WALL_HEIGHT, sz),
               components=[component("NavMeshObstacle", carving=True)])


def grounds(floor, rooms):
    east = room_west(rooms + 1)
    if floor != 1:
        return [box_source("Ground", (GROUND_X[0], east), GROUND_Z, 0.0)]
    run = STAIR_X[1] - STAIR_X[0]
    tilt = math.degrees(math.atan2(UPPER_TOP, run))
    return [
        box_source("Ground", (GROUND_X[0], UPPER_X[0]), GROUND_Z, 0.0),
        box_source("Upper", UPPER_X, (CORRIDOR_NORTH, GROUND_Z[1]), UPPER_TOP, UPPER_TOP),
        box_source("Landing", LANDING[0], LANDING[1], UPPER_TOP, UPPER_TOP),
        obj("Stair", ((STAIR_X[0] + STAIR_X[1]) / 2, UPPER_TOP / 2, (STAIR_Z[0] + STAIR_Z[1]) / 2),
            euler=(0, 0, tilt), scale=(math.hypot(run, UPPER_TOP), 1, STAIR_Z[1] - STAIR_Z[0]),
            components=[component("NavMeshSource")]),
    ]


def walls(floor, rooms):
    out = []
    for classroom in range(1, rooms + 1):
        west, east, base = room_west(classroom), room_west(classroom + 1), level(floor, classroom)
        door = door_x(floor, classroom)
        out.append(wall(west, CORRIDOR_NORTH, west, GROUND_Z[1], base))
        if classroom == rooms or level(floor, classroom + 1) != base:
            out.append(wall(east, CORRIDOR_NORTH, east, GROUND_Z[1], base))
        out.append(wall(west, CORRIDOR_NORTH, door - DOOR_WIDTH / 2, CORRIDOR_NORTH, base))
        out.append(wall(door + DOOR_WIDTH / 2, CORRIDOR_NORTH, east, CORRIDOR_NORTH, base))
    return out


def area(name, x_range, z_range, base, components=None):
    (x0, x1), (z0, z1) = x_range, z_range
    return obj(name, ((x0 + x1) / 2, base + 1, (z0 + z1) / 2), scale=(x1 - x0, 2, z1 - z0), components=components)


def trigger_area(x_range, z_range, base):
    """The area in which slot objects show their markers."""
    return area("MapCreatorTrigger", x_range, z_range, base,
                [component("BoxCollider", isTrigger=True), component("MapCreatorTrigger")])


SLOT_ANIMATOR = component("Animator", controller={
    "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "tips_2", "length": 1}],
    "parameters": [{"name": "tipsLeave"}]})


def slot_object(s, position, children=()):
    """A slot as the ground holds it: named by its id, with its trigger and anchors."""
    return obj(s["id"], position, components=[
        component("BoxCollider", isTrigger=True, size=[1.5, 2, 1.5], center=[0, 1, 0]),
        SLOT_ANIMATOR, component("MapCreator")], children=[
        obj("tips_position", (0, 2.5, 0)),
        obj("Finding", (0, 0, WALK_TO)),
        obj("progress_positon", (0, 3.2, 0)),
        *children])


def hall_extras(floor, slots, at):
    """The hall's scene objects: the lift and its shaft, the guard's post, the queue lines,
    the crazy characters' walk points, the gold areas; on floor 1 the stair's points."""
    lift = (-47.0, 0.0, -10.0)
    reception = next(s for s in slots if s["kind"] == "reception")
    vip = next(s for s in slots if s["kind"] == "vip_pad")
    rx, vx = at[reception["id"]][0], at[vip["id"]][0]
    out = [
        cargo_shaft(lift),
        cargo_lift(floor, lift),
        obj("Emp_Security", (-14.0, 0, -30.0)),
        obj(f"_{floor}_00_300", children=[obj("firstTrans", (rx, 0, QUEUE_Z[0])), obj("lastTrans", (rx, 0, QUEUE_Z[1]))]),
        obj(f"_{floor}_00_3000", children=[obj("firstTrans", (vx, 0, QUEUE_Z[0])), obj("lastTrans", (vx, 0, QUEUE_Z[1]))]),
        obj("CrazyPost", children=[obj(f"Post{i}", p) for i, p in enumerate(
            [(-45.0, 0, -18.0), (-15.0, 0, -15.0), (-35.0, 0, 12.0), (-15.0, 0, 12.0), (-5.0, 0, -30.0)], start=1)]),
        area("GoldPoint", (-40.0, -20.0), (-20.0, -4.0), 0.0),
        area("GoldPoint", (-48.0, -12.0), (-33.0, -26.0), 0.0),
    ]
    if floor == 1:
        out += [obj("1_00_005", stair_point()),
                obj("1_00_006", (STAIR_X[0] - 3.0, 1.0, CORRIDOR_NORTH - 2.0))]
    return out


def stair_point():
    """The avatar's detour point: halfway up the stair, so that from there both levels lie
    within the 3 units its stair rule goes straight for (at the foot, a target upstairs
    would send it back to the point for ever)."""
    return ((STAIR_X[0] + STAIR_X[1]) / 2, UPPER_TOP / 2, (STAIR_Z[0] + STAIR_Z[1]) / 2)


# ---------------------------------------------------------------- the cargo lift and the drone pad

LIFT_DEPTH = 10.0                # the lift sinks this far below its rest height to load a trip
LIFT_WALK_TO = 2.2               # the avatar's walk-to point "Finding", east of the lift
# Where the avatar is offered the cubes: the deck and around it, so that an avatar stopped
# anywhere within its arrival distance (1) of the walk-to point still touches it.
LIFT_TRIGGER = (6.0, 2.5, 6.0)
PAD_THROW = (-60.0, 60.0)        # degrees either side of the gold point's forward (south, into the hall)
PAD_ANIMATOR = component("Animator", controller={
    "states": [{"name": "idle", "length": 1, "loop": True}, {"name": "charging", "length": 1, "loop": True},
               {"name": "showGold", "length": 0.65}, {"name": "airport", "length": 1, "loop": True}],
    "parameters": [{"name": "isCharging"}, {"name": "IsShowGold"}, {"name": "airport_On"}]})


def floor_of(uid):
    return int(uid.split("_")[1])


def cargo_shaft(at):
    """The shaft the lift sinks into: from the floor down its whole descent."""
    x, y, z = at
    return obj("LiftShaft", (x, y - LIFT_DEPTH / 2, z), scale=(2, LIFT_DEPTH, 2))


def cargo_lift(floor, at):
    """The lift's place: the avatar's walk-to point, the label and the lift itself, whose
    name starts with its floor; it stacks its cubes under "CubePos"."""
    w, h, d = LIFT_TRIGGER
    lift = obj(f"{floor}_CargoLift", (0, 0, 0), components=[
        component("BoxCollider", isTrigger=True, size=[w, h, d], center=[0, h / 2, 0]),
        component("CargoLift")], children=[obj("CubePos", (0, 1, 0))])
    return obj("Lift", at, children=[obj("Finding", (LIFT_WALK_TO, 0, 0)), obj("text", (0, 3, -1.2)), lift])


def drone_pad(floor):
    """The pad on the drone-pad slot: its name's second part is the floor; drones appear at
    "starting_point" and climb to "End_point", the gold leaves from "GoldPoint"."""
    lo, hi = PAD_THROW
    return obj(f"DronePad_{floor}", (0, 0, 0), components=[
        PAD_ANIMATOR,
        component("DronesController", numberText="Counter", Tran_Progress="Bar", GoldPoint="GoldPoint",
                  minAngle=lo, maxAngle=hi)], children=[
        obj("starting_point", (0, 1, 0)), obj("End_point", (0, 8, 0)),
        obj("GoldPoint", (0, 0.5, -1.2), euler=(0, 180, 0)),
        obj("Counter", (0, 2.2, -1.0), components=[component("Label3D", text="00")]),
        obj("Bar", (0, 1.8, -1.0), scale=(0.01, 1, 1))])


def slot_children(s):
    """Points some slot objects carry for the systems that use them."""
    if s["kind"] == "vip_pad":
        return [obj("StopPoint", (0, 0, 0)), obj("npcStartPoint", (0, 0, WALK_TO)),
                obj("npcfirstPoint", (0, 0, -4.0)), obj("npcLastPoint", (0, 0, -10.0)), obj("npcEndPoint", (4.0, 0, -10.0))]
    if s["kind"] == "drone_pad":
        return [drone_pad(floor_of(s["id"]))]
    return []


# ---------------------------------------------------------------- classroom marks

CLASSROOM_STARS = 3          # star lights over a classroom's door, one per classroom star
STAR_LIGHT_HEIGHT = 3.6      # above the room's ground, over the door
STAR_LIGHT_SPACING = 0.8
BONUS_LABEL_HEIGHT = 3.0     # where the bonus label floats, over the room's middle


def classroom_trigger(classroom, base):
    """The classroom's own trigger: the whole room, where the avatar sees its bonus label."""
    depth = GROUND_Z[1] - CORRIDOR_NORTH
    return component("BoxCollider", isTrigger=True, size=vec(ROOM_WIDTH, 2, depth),
                     center=vec(room_centre(classroom), base + 1, CORRIDOR_NORTH + depth / 2))


def classroom_marks(floor, classroom, base):
    """The star lights over the door (animator bool "isShow") and the bonus label's point."""
    door = door_x(floor, classroom)
    lights = [obj(f"Star{i}", (door + (i - 2) * STAR_LIGHT_SPACING, base + STAR_LIGHT_HEIGHT, CORRIDOR_NORTH),
                  components=[animator([{"name": "off", "length": 1, "loop": True},
                                        {"name": "on", "length": 1, "loop": True}], [{"name": "isShow"}])])
              for i in range(1, CLASSROOM_STARS + 1)]
    label = obj("Emp_ValuePos", (room_centre(classroom), base + BONUS_LABEL_HEIGHT,
                                 (CORRIDOR_NORTH + GROUND_Z[1]) / 2))
    return lights + [label]


def ground(floor, slots):
    """The floor's ground template: walkable sources, walls, trigger areas, the hall's
    objects and slots, and a classroom object per room holding its slots."""
    at = positions(floor, slots)
    rooms = room_count(slots)
    hall = [s for s in slots if s["classroom"] == 0]
    children = grounds(floor, rooms) + walls(floor, rooms)
    children.append(trigger_area((GROUND_X[0], FIRST_ROOM_WEST), (CORRIDOR_NORTH, GROUND_Z[1]), 0.0))
    children += hall_extras(floor, slots, at)
    children += [slot_object(s, at[s["id"]], slot_children(s)) for s in hall]
    children += scene_objects(floor, slots, at, children)
    for classroom in range(1, rooms + 1):
        mine = [s for s in slots if s["classroom"] == classroom]
        base = level(floor, classroom)
        room = f"_{floor}_{classroom:02d}_001"
        children.append(obj(room, components=[component(
            "ClassroomCtrl", floor=floor, classId=classroom, mapCreators=[s["id"] for s in mine],
            StarAnims=[f"Star{i}" for i in range(1, CLASSROOM_STARS + 1)], Emp_ValuePos="Emp_ValuePos"),
            classroom_trigger(classroom, base)],
            children=[trigger_area((room_west(classroom), room_west(classroom + 1)), (CORRIDOR_NORTH, GROUND_Z[1]), base)]
            + classroom_marks(floor, classroom, base)
            + [slot_object(s, at[s["id"]]) for s in mine]))
    return obj(f"_{floor}_00_001", components=[component(
        "ClassroomCtrl", floor=floor, classId=0, mapCreators=[s["id"] for s in hall])], children=children)


# ---------------------------------------------------------------- the models

MODEL_STATES = [{"name": "idle", "length": 1, "loop": True}, {"name": "display2", "length": 1},
                {"name": "buildInteractive", "length": 1}]
MODEL_BOOLS = [{"name": "build"}, {"name": "buildInteractive"}]
SEAT_CLIPS = [{"name": "success", "length": 2.5}, {"name": "fail", "length": 1.8}]
SEAT_BOOLS = [{"name": "character"}, {"name": "fail"}]


def nav(kind, dz=0.0):
    w, d = FOOTPRINTS[kind]
    return obj("Nav", active=False, children=[obj("box1", (0, 0.5, dz), scale=(w, 1, d))])


def animator(states, bools):
    return component("Animator", controller={"states": states, "parameters": bools})


def seat(floor, classroom):
    """The seated figure: one figure, or on floor 2's classroom 2 one for each outcome."""
    if floor == 2 and classroom == 2:
        figures = [obj(outcome, children=[obj("Character", children=[obj("Character_01")])])
                   for outcome in ("success", "fail")]
    else:
        figures = [obj("Character_01")]
    return obj("student", components=[animator(MODEL_STATES + SEAT_CLIPS, MODEL_BOOLS + SEAT_BOOLS)], children=figures)


RESEARCH_STATES = [{"name": "PlayResearch", "length": 2, "loop": True}, {"name": "StopResearch", "length": 1}]


def research_components():
    """The research building's animator, with the clips the map manager plays, and the script
    that hands it to the map manager."""
    return [animator(MODEL_STATES + RESEARCH_STATES, MODEL_BOOLS), component("BuildCtrl", CurrAnim=".")]


def parking_animator():
    """The helicopter parking's model animator: the floor coordinator switches its lights
    ("paomadeng") on while a helicopter stands there."""
    return animator(MODEL_STATES, MODEL_BOOLS + [{"name": "paomadeng"}])


TEACHER_BOOLS = [{"name": "build"}, {"name": "character"}, {"name": "fail"}]
TEACHER_LOOK = "Teacher_0"   # the figure's own mesh until a star skin or the avatar's look replaces it
# Split classrooms show one figure for each outcome, each under its own path.
TEACHER_SPLITS = {"_2_02_201": (("success",), ("fail",)), "_3_01_201": (("Success", "success"), ("Fail", "fail"))}


def teacher_figures(figure):
    """The lectern's teacher figure "Character_01", or the two figures of a split classroom."""
    def body():
        return obj("Character_01", components=[component("SkinnedMeshRenderer", mesh=TEACHER_LOOK)])

    def under(path):
        o = obj("Character", children=[body()])
        for name in reversed(path):
            o = obj(name, children=[o])
        return o

    if figure in TEACHER_SPLITS:
        return [under(path) for path in TEACHER_SPLITS[figure]]
    return [body()]


def boss_seek(kind):
    """Where an invading boss stands to attack a model that has no "Seek" points of its own:
    the walk-to spot in front of it (students read "Seek" only on activity models, the rest
    fittings, which have theirs)."""
    return obj("Seek", children=[obj("Seek1", (0, 0, WALK_TO + 0.3 if kind == "study" else WALK_TO))])


def model(floor, s, position):
    """The model a built slot creates under the floor root, at the slot's position."""
    kind, uid = s["kind"], s["id"]
    plain = obj(uid, position, children=[boss_seek(kind)])
    if kind in ("vip_pad", "balloon", "sealed"):
        return plain   # nothing else reads their models yet: their own issues bring them
    children = []
    components = [animator(MODEL_STATES, MODEL_BOOLS)]
    if kind == "parking":
        components = [parking_animator()]
    elif kind == "study":
        components = []
        children = [seat(floor, s["classroom"]), obj("seek", (0, 0, WALK_TO + 0.3)), nav(kind)]
    elif kind == "rest":
        children = [obj("Seek", children=[obj("Seek1", (-0.6, 0, WALK_TO)), obj("Seek2", (0.6, 0, WALK_TO))]),
                    obj("Interact", children=[obj("Interact1", (-0.3, 0.4, 0)), obj("Interact2", (0.3, 0.4, 0))]),
                    nav(kind)]
    elif kind == "reception":
        children = [obj("seekPos", (0, 0, WALK_TO)), nav(kind)]
    elif kind == "lectern":
        figure = uid[: uid.index("_", uid.index("_", 1) + 1)] + "_201"
        children = [nav(kind), obj(figure, (0, 0, FIGURE_BEHIND), components=[animator(
            [{"name": "idle", "length": 1, "loop": True}] + SEAT_CLIPS, TEACHER_BOOLS)], children=[
            obj("StandPost", (STAND_ASIDE, 0, 0)),
            obj("Nav", active=False, children=[obj("box1", (0, 0.5, 0), scale=(0.5, 1, 0.5))]),
            *teacher_figures(figure)])]
    elif kind == "research":
        components = research_components()
        children = [obj("f1_01_3", (0, 0.2, 0), scale=(3, 1, 3))]
    elif kind in FOOTPRINTS:
        children = [nav(kind)]
    if kind != "rest":
        children = children + [boss_seek(kind)]
    return obj(uid, position, components=components, children=children)


# ---------------------------------------------------------------- pickups and scene scripts
#
# A drone pad's gold pickups fly from its "GoldPoint" and land within about 2 units of it,
# whatever the throw's direction: each pad has a "GoldPoint"-tagged area round it, a slab
# just below the ground (walkers standing on the ground do not touch it) and deep enough
# that no frame's fall steps across it. Floor 1's elevator joins its two levels: it travels
# between the heights 1.28 and 7.54 (its platform 1.28 below its pivot), from a foot on the
# lower ground up to a head at 6.26, which a ramp joins to the upper level's landing.

GOLD_AREA_SIZE = 6.0
GOLD_AREA_TOP = -0.05
GOLD_AREA_DEPTH = 3.0
CATCHER_BELOW = 30.0             # the fall catcher's centre below the floor
CATCHER_MARGIN = 20.0            # beyond the ground on every side
ELEVATOR_STOPS = (1.28, 7.54)    # the elevator's pivot heights at its stops
PLATFORM_BELOW = 1.28            # its platform below its pivot
ELEVATOR_AT = (13.0, -26.0)      # x, z of its shaft, at the lower ground's east edge
ELEVATOR_X = (10.0, 16.0)
ELEVATOR_Z = (-28.0, -24.0)
RAMP_TO = 20.0                   # the ramp from the head meets the landing here
PLATFORM = 2.6                   # the platform's width (its trigger, and the barriers round it)
AVATAR_PIVOT = 1.45              # the avatar's pivot above what it stands on
TELEPORTER_AT = (6.0, -26.0)


def gold_point(children, base=(0.0, 0.0, 0.0)):
    """Where the pad's "GoldPoint" lies in its slot's coordinates (the pad may sit in a child)."""
    for c in children:
        p = c.get("transform", {}).get("position", (0, 0, 0))
        at = (base[0] + p[0], base[1] + p[1], base[2] + p[2])
        if c["name"] == "GoldPoint":
            return at
        found = gold_point(c.get("children", []), at)
        if found is not None:
            return found
    return None


def gold_areas(slots, at):
    """A "GoldPoint" area under every drone pad's gold point."""
    out = []
    for s in slots:
        if s["kind"] != "drone_pad":
            continue
        point = gold_point(slot_children(s))
        x, z = at[s["id"]][0] + point[0], at[s["id"]][2] + point[2]
        out.append(obj("GoldArea", (x, GOLD_AREA_TOP - GOLD_AREA_DEPTH / 2, z),
                       scale=(GOLD_AREA_SIZE, GOLD_AREA_DEPTH, GOLD_AREA_SIZE), tag="GoldPoint",
                       components=[component("BoxCollider", isTrigger=True)]))
    return out


def fall_catcher(floor, slots):
    east = room_west(room_count(slots) + 1)
    x0, x1 = GROUND_X[0] - CATCHER_MARGIN, east + CATCHER_MARGIN
    z0, z1 = GROUND_Z[0] - CATCHER_MARGIN, GROUND_Z[1] + CATCHER_MARGIN
    return obj("Insurance", ((x0 + x1) / 2, -CATCHER_BELOW, (z0 + z1) / 2), scale=(x1 - x0, 10, z1 - z0),
               components=[component("BoxCollider", isTrigger=True), component("Insurance")])


DOOR_ANIMATOR = component("Animator", controller={
    "states": [{"name": "idle", "length": 1, "loop": True}], "parameters": [{"name": "Door_On_Off", "type": "bool"}]})


def doors(floor, slots):
    """An automatic door in every classroom's doorway."""
    return [obj(f"Door_{classroom:02d}", (door_x(floor, classroom), level(floor, classroom), CORRIDOR_NORTH),
                components=[component("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[DOOR_WIDTH, 2, 2]),
                            DOOR_ANIMATOR, component("Door")])
            for classroom in range(1, room_count(slots) + 1)]


def elevator():
    """Floor 1's elevator with its foot, head and ramp, and its teleport pad."""
    (ex, ez), low, high = ELEVATOR_AT, ELEVATOR_STOPS[0], ELEVATOR_STOPS[1]
    head = high - PLATFORM_BELOW
    run, drop = RAMP_TO - ELEVATOR_X[1], head - UPPER_TOP
    half = PLATFORM / 2
    centre = [0, 1 - PLATFORM_BELOW, 0]
    barriers = [obj(f"round{i}", components=[component("BoxCollider", isTrigger=True, center=[x, centre[1], z],
                                                       size=[sx, 2, sz])])
                for i, (x, z, sx, sz) in enumerate([(half, 0, 0.2, PLATFORM), (-half, 0, 0.2, PLATFORM),
                                                     (0, half, PLATFORM, 0.2), (0, -half, PLATFORM, 0.2)], start=1)]
    return [
        box_source("ElevatorFoot", ELEVATOR_X, ELEVATOR_Z, 0.0),
        box_source("ElevatorHead", ELEVATOR_X, ELEVATOR_Z, head),
        obj("ElevatorRamp", ((ELEVATOR_X[1] + RAMP_TO) / 2, (head + UPPER_TOP) / 2, (ELEVATOR_Z[0] + ELEVATOR_Z[1]) / 2),
            euler=(0, 0, -math.degrees(math.atan2(drop, run))),
            scale=(math.hypot(run, drop), 1, ELEVATOR_Z[1] - ELEVATOR_Z[0]), components=[component("NavMeshSource")]),
        obj("TheElevator", (ex, low, ez), components=[
            component("BoxCollider", isTrigger=True, center=centre, size=[PLATFORM, 2, PLATFORM]),
            component("Rigidbody", isKinematic=True),
            component("TheElevator", child1="round1", child2="round2", child3="round3", child4="round4")],
            children=[obj("Platform", (0, -PLATFORM_BELOW, 0), scale=(PLATFORM, 0.1, PLATFORM)),
                      obj("RolePoint", (0, AVATAR_PIVOT - PLATFORM_BELOW, 0))] + barriers),
        obj("Transmission", (TELEPORTER_AT[0], 0, TELEPORTER_AT[1]), components=[
            component("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[1.5, 2, 1.5]),
            component("Transmission", Target="../TheElevator/RolePoint", theElevator="../TheElevator")]),
    ]


def label_lift(floor, children):
    """The hall's lift shows the floor's number on its child "text"."""
    lift = next(o for o in children if o["name"] == "Lift")
    lift.setdefault("components", []).append(component("Lift", Floor=floor))
    text = next(o for o in lift["children"] if o["name"] == "text")
    text.setdefault("components", []).append(component("Label3D"))


def scene_objects(floor, slots, at, children):
    """The floor's pickup areas, doors and fall catcher; on floor 1 the elevator. The hall's
    lift gets its floor label."""
    label_lift(floor, children)
    out = gold_areas(slots, at) + doors(floor, slots) + [fall_catcher(floor, slots)]
    if floor == 1:
        out += elevator()
    return out
