#!/usr/bin/env python3
"""Writes the configuration tables, the system configuration, the floors' slot lists and
their ground and model templates from the design in tools/content/.

    python3 tools/gen_content.py [--out DIR] [--docs DIR]

--out defaults to the repository's assets/ folder, --docs to its docs/ folder (the
economy model's table, ECONOMY.md). Output is deterministic: the same design gives
byte-identical files, so CI can rerun this and compare.
"""

import argparse
import json
import math
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the tree clean when CI reruns us

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "content"))

import design as D  # noqa: E402
import layout as L  # noqa: E402
import phrases as P  # noqa: E402
import texts as T  # noqa: E402

# Columns of every table, in the order of its record class.
COLUMNS = {
    "FDdrones": "id floorID dronesCount payGold restExgold",
    "FDstudent": "id floorID studentCount payGold",
    "itemPay": "id itemGoldType itemLevel updateGold npcMakeGold starLevel tempA",
    "itemPro": "id floorID classID itemType itemTypeSec itemNameNote itemDesNote itemName itemDes buildPay "
               "frontItem buildBoxCount maxLevel colour1 colour2 colour3 effectsName playerExType npcExType "
               "npcExtime npcExCount itemGoldType updateGoldX npcMakeGoldX",
    "projectPay": "id payID projectLevel payGold increaseFactor searchTime unlockLv",
    "projectPro": "id floorID iconName projectNameNote projectIntNote projectName projectInt type "
                  "projectFunction payID goldX maxLevel",
    "teacher": "id floorID classID teacherLevel payGold starLevel MakeGoldBonus",
    "quest": "id floorID questTextNote questText questType isRepeat UIType UISelect questReqCount "
             "PointingItemID PointingY questRew nextEvent nextQuest startYY endYY systemOpen "
             "tempTextStartYY tempTextEndYY",
    "gameEvent": "id eventNameNote eventName eventWeight eventType eventTarget eventImg eventRewType "
                 "eventRewCount btnTextNote btnText btn2TextNote btn2Text btn2RewX isAD questID",
    "floor": "id unlockGold unlockLevel requireStudent requirePro starPer requireDrones",
    "babayy": "id cnTextNote cnText npcImg soundFile textPos",
    "recruitTeacher": "id lecternID classNameNote className payGold",
    "playerLevel": "id levelXp conValue lvRate",
    "language": "id type LanguageID zn en tw kr jp ver",
    "goodsShop": "id goodsID tag sort goodsType goodsNameNote goodsDesNote goodsName goodsDes littleIconName "
                 "iconName skinName international payType payGold pbItem goodsPro",
    "mgRating": "id floorID classID teacherLevel payGold maxMakeGold speed type",
    "talkNote": "id talkCond talkObj talkState talkExpre talkFile talkTextNote talkText",
    "goodsPro": "id type1 type1ver type2 type2ver",
    "mgBallLevel": "id Level ballType ballCount totalHp birthTime refreshTime dropType dropPercent dropCount "
                   "ballChip",
    "mgBallSpell": "id itemcost Goldcost spell1 spell2",
    "achievements": "id guid guidNum acNameTemp acDesbTemp acName acDes acType acCostCount rewType rewCount "
                    "rewIcon",
    "acrewbox": "id boxID guid rewType rewCount",
    "incomeRewards": "id incomeNeeds incomeReward",
    "mgBallReward": "id RewNameTemp RewDesbTemp RewName RewDes RewCostCount rewType rewCount rewCh rewEg "
                    "rewIcon",
    "BulletConfig": "id bulletName killValue speed coinCost",
}
COLUMNS = {name: cols.split() for name, cols in COLUMNS.items()}

# Modules of tools/content that add panel and character templates: each has add(c), which
# puts its documents in c.files (one module an area, so they stay apart).
OBJECT_MODULES = ["objects_avatar", "objects_hud", "objects_lift", "objects_pickups", "objects_popup",
                  "objects_panels", "objects_world", "objects_chars", "objects_roles",
                  "objects_quests", "objects_bosses"]

# Generated texts take ids from this base up, clear of the fixed texts.
GENERATED_TEXT_BASE = 300000


class OnceDict(dict):
    """A dict whose paths are given once: two modules making one template is a design fault."""

    def __setitem__(self, key, value):
        assert key not in self or self[key] == value, f"{key} is made twice, differently"
        super().__setitem__(key, value)


class Content:
    """Rows of every table, plus the texts, sprites, effects, templates and slots the rows use."""

    def __init__(self):
        self.tables = {name: [] for name in COLUMNS}
        self.texts = {}          # language id -> ((english, zn, tw), placeholders)
        self.next_text = GENERATED_TEXT_BASE
        self.sprites = {}        # atlas -> set of sprite names
        self.voices = set()      # voice line names
        self.effects = set()     # effect template names
        self.templates = {}      # object template store path the world instantiates -> its object
        self.files = OnceDict()  # other generated templates (panels, characters): path under assets/ -> doc
        self.slots = {}          # floor -> list of slot records
        self.placeholders = {}   # language id -> placeholders its use fills

    def row(self, table, **cells):
        missing = [c for c in COLUMNS[table] if c not in cells]
        extra = [c for c in cells if c not in COLUMNS[table]]
        assert not missing and not extra, f"{table}: missing {missing}, unknown {extra}"
        self.tables[table].append([cells[c] for c in COLUMNS[table]])

    def text(self, wording, placeholders=0):
        """A new text id for `wording`, a triple (English, Simplified, Traditional Chinese)."""
        text_id = self.next_text
        self.next_text += 1
        self.texts[text_id] = (wording, placeholders)
        return text_id

    def sprite(self, atlas, name):
        self.sprites.setdefault(atlas, set()).add(name)
        return name


def num(value):
    """Number cell text: integral values without a fraction, others with at most 6 decimals."""
    if isinstance(value, int):
        return str(value)
    rounded = round(value)
    if abs(value) >= 1e15 or abs(value - rounded) < 1e-9:
        return str(int(rounded))
    return f"{value:.6f}".rstrip("0").rstrip(".")


def price(base, growth, step, floor=1):
    """A price on a curve: base x growth^step, scaled to the floor and rounded to whole gold."""
    return float(round(base * (growth ** step) * D.FLOOR_SCALE[floor]))


def slot_id(floor, classroom, number):
    return f"_{floor}_{classroom:02d}_{number:03d}"


COLOURS = [("FFD34D", "FFA93A", "FF7B2E"), ("6FD3FF", "3FA9F5", "2B7BD9"), ("9BE36B", "5CC24A", "3C9A3A"),
           ("F59BD0", "D86FB5", "B04C94"), ("C9A0FF", "9F72F0", "7A4FD6"), ("FF8A80", "F0625A", "C8463F")]


# ---------------------------------------------------------------- facilities


def build_facilities(c):
    for floor in range(1, D.FLOORS + 1):
        for kind, kind_id in sorted(D.CURVE_KINDS.items(), key=lambda kv: kv[1]):
            curve = floor * 10 + kind_id
            up_base, up_growth, pay_base, pay_growth = D.CURVE[kind]
            if kind == "deco":
                pay_base = D.DECO_ROOM_GOLD / D.DECORATIONS[floor]
            for level in range(1, D.MAX_LEVEL + 1):
                pay = pay_base * pay_growth ** (level - 1) * D.FLOOR_SCALE[floor]
                c.row("itemPay", id=f"{curve}_{level}", itemGoldType=num(curve), itemLevel=num(level),
                      updateGold=num(0.0 if level == 1 else price(up_base, up_growth, level - 2, floor)),
                      # a decoration's gold is added whole; the others' is cut to whole gold by the payout
                      npcMakeGold=num(round(pay, 2) if kind == "deco" else float(round(pay))),
                      starLevel=num(star_at(level, D.STAR_FROM_LEVEL)), tempA="0")

    c.effects.add(UPGRADE_EFFECT)

    for floor in range(1, D.FLOORS + 1):
        colour = COLOURS[floor - 1]
        # the hall's builds first, then each classroom in turn: its lectern opens it
        plan = [(0, number, kind) for number, kind in D.HALL]
        plan += [(0, number, kind) for number, kind in D.FIXTURES]
        plan += [(0, number, "sealed") for number in D.SEALED_SLOTS.get(floor, [])]
        for index, lectern in enumerate(D.CLASSROOM_LECTERN[floor], start=1):
            plan.append((index, lectern, "lectern"))
            plan.append((index, D.ENERGY_CUBE, "cube"))
            plan += [(index, 101 + seat, "study") for seat in range(D.STUDY_SEATS[floor])]
            plan += [(index, 401 + rest, "rest") for rest in range(D.REST_FITTINGS[floor])]
            plan += [(index, 501 + deco, "deco") for deco in range(D.DECORATIONS[floor])]
            if D.BALLOON_ROOMS.get(floor, (0, 0))[0] == index:
                plan.append((index, D.BALLOON_ROOMS[floor][1], "balloon"))
        plan += [(0, number, kind) for number, kind in D.HALL_LAST]
        poses = (D.ACTIVITY_POSES[(floor + i) % len(D.ACTIVITY_POSES)] for i in range(len(plan)))
        slots = []
        previous = "0"   # each build waits for the one before it
        builds = 0       # builds so far: the price grows along the chain
        lectern_id = "0"
        chain = sum(1 for _, _, kind in plan if kind in BUILT_KINDS)
        growth = D.BUILD_PRICE_SPAN ** (1.0 / (chain - 1))
        for classroom, number, kind in plan:
            uid = slot_id(floor, classroom, number)
            k = KINDS[kind]
            built = kind in BUILT_KINDS
            pay = 0.0
            if built:
                pay = D.FIRST_BUILD_PAY if floor == 1 and builds == 0 else price(D.BUILD_PAY[kind], growth, builds, floor)
            curve = floor * 10 + D.CURVE_KINDS[kind] if kind in D.CURVE_KINDS else 0
            npc = next(poses) if kind == "rest" else k["npcExType"]
            name, description = item_wording(floor, classroom, number, kind)
            label = name[0] if classroom == 0 else f"{name[0]} {floor}-{classroom}"
            c.row("itemPro", id=uid, floorID=num(floor), classID=num(classroom), itemType=num(k["itemType"]),
                  itemTypeSec=num(k["itemTypeSec"]), itemNameNote=label, itemDesNote="",
                  itemName=num(c.text(name)), itemDes=num(c.text(description)),
                  buildPay=num(pay), frontItem=previous if built else lectern_id if kind == "cube" else "0",
                  buildBoxCount=num(D.BUILD_BOXES[kind] if built else 0), maxLevel=num(slot_levels(kind)),
                  colour1=colour[0], colour2=colour[1], colour3=colour[2], effectsName=UPGRADE_EFFECT,
                  playerExType=num(k["playerExType"]), npcExType=num(npc),
                  npcExtime=num(k["npcExtime"]), npcExCount=num(k["npcExCount"]), itemGoldType=num(curve),
                  updateGoldX="100", npcMakeGoldX="100")
            slots.append({"id": uid, "classroom": classroom, "kind": kind})
            if built:
                previous = uid
                builds += 1
            if kind == "lectern":
                lectern_id = uid  # the classroom's energy cube is offered once its classroom is open
                build_teacher(c, floor, classroom, uid)
        at = L.positions(floor, slots)
        for s in slots:
            s["position"] = at[s["id"]]
            c.templates[model_template(floor, s["id"])] = L.model(floor, s, at[s["id"]])
        c.slots[floor] = slots
        c.templates[ground_template(floor)] = L.ground(floor, slots)


# Kind codes of each slot kind. playerExType: 1 upgrade offer, 2 reception (students and
# drones, no upgrade), 3 lectern, 4 research building, 6 lift, 7 helicopter parking (no
# offer once built), 8 VIP pad, 9 drone pad, 11 balloon room, 0 nothing; 4, 6, 8, 9 and 11
# stand from the start. npcExType: 1 a classroom seat, 12 and up an activity place (the
# visitor's animation, ACTIVITY_POSES), 2 no build offer, 0 no visitors. itemType: 1 a
# facility, 2 a decoration feeding its classroom's extra gold, 3 never offered by the
# build tips. itemTypeSec: 1 study seat, 2 rest fitting, 6 lectern, 0 no research factor.
# npcExtime is seconds of one payout cycle, npcExCount the cycles of a visit.
KINDS = {
    "reception": dict(itemType=1, itemTypeSec=0, playerExType=2, npcExType=0, npcExtime=0, npcExCount=0),
    "study": dict(itemType=1, itemTypeSec=1, playerExType=1, npcExType=1, npcExtime=5, npcExCount=6),
    "rest": dict(itemType=1, itemTypeSec=2, playerExType=1, npcExType=13, npcExtime=4, npcExCount=2),
    "lectern": dict(itemType=1, itemTypeSec=6, playerExType=3, npcExType=0, npcExtime=0, npcExCount=0),
    "deco": dict(itemType=2, itemTypeSec=0, playerExType=1, npcExType=0, npcExtime=0, npcExCount=0),
    "research": dict(itemType=3, itemTypeSec=0, playerExType=4, npcExType=2, npcExtime=0, npcExCount=0),
    "lift": dict(itemType=3, itemTypeSec=0, playerExType=6, npcExType=2, npcExtime=0, npcExCount=0),
    "drone_pad": dict(itemType=3, itemTypeSec=0, playerExType=9, npcExType=2, npcExtime=0, npcExCount=0),
    "vip_pad": dict(itemType=3, itemTypeSec=0, playerExType=8, npcExType=2, npcExtime=0, npcExCount=0),
    "balloon": dict(itemType=3, itemTypeSec=0, playerExType=11, npcExType=2, npcExtime=0, npcExCount=0),
    "parking": dict(itemType=1, itemTypeSec=0, playerExType=7, npcExType=0, npcExtime=0, npcExCount=0),
    # summoned by a video and built at once; built, it offers teacher advancement
    "cube": dict(itemType=5, itemTypeSec=0, playerExType=10, npcExType=0, npcExtime=0, npcExCount=0),
    # offered like a build, but its option only tells that the area is sealed
    "sealed": dict(itemType=3, itemTypeSec=0, playerExType=0, npcExType=0, npcExtime=0, npcExCount=0),
}
BUILT_KINDS = ("reception", "study", "rest", "lectern", "deco", "parking")  # built from cubes, in the build chain


def slot_levels(kind):
    """A kind's highest level; 0 for kinds without levels (the reception's popup offers no
    upgrade). The lectern's levels are its teacher's, read from the teacher rows: with levels
    of its own it would count 3 stars it never shows and hold its classroom's star at 0."""
    return {"study": D.MAX_LEVEL, "rest": D.MAX_LEVEL, "deco": D.MAX_LEVEL}.get(kind, 0)


def star_at(level, star_from_level):
    """Stars shown at a level: the highest star whose first level it has reached, else 0."""
    return max([star for star, first in star_from_level.items() if level >= first], default=0)


UPGRADE_EFFECT = "effects_13"  # the flash a facility shows when it goes up a level


def ground_template(floor):
    """The floor's ground, instantiated under the floor root; it holds the floor's slots."""
    return model_template(floor, slot_id(floor, 0, 1))


def model_template(floor, uid):
    """The model a slot creates when it is built (and the ground, by its own id)."""
    return f"AssetsPackage/Maps/Level{floor}/{uid}"


def item_wording(floor, classroom, number, kind):
    """Name and description of a slot's facility, each in the three languages."""
    description = P.say(P.ITEM_DESCRIPTIONS[kind])
    if classroom == 0:
        return P.say(P.HALL_NAMES[number]), description
    if kind == "lectern":
        # the lectern opens the classroom and carries its name
        return P.fill(P.CLASSROOM, P.CLASSROOM_POWERS[(floor, classroom)]), description
    if kind == "study":
        return P.say("Student desk"), description if number == 101 else P.say(P.ITEM_DESCRIPTIONS["seat"])
    if kind == "deco":
        return P.say(P.DECORATION_NAMES[(number - 501) % len(P.DECORATION_NAMES)]), description
    return P.say(P.ITEM_NAMES[kind]), description


def build_teacher(c, floor, classroom, lectern):
    key = f"{floor}{classroom:02d}"
    for level in range(1, D.TEACHER_LEVELS + 1):
        c.row("teacher", id=f"{key}_{level}", floorID=num(floor), classID=num(classroom), teacherLevel=num(level),
              payGold=num(0.0 if level == 1 else price(D.TEACHER_PAY[0], D.TEACHER_PAY[1], level - 2, floor)),
              starLevel=num(star_at(level, D.TEACHER_STAR_FROM_LEVEL)),
              MakeGoldBonus=num(price(D.TEACHER_BONUS[0], D.TEACHER_BONUS[1], level - 1, floor)))
    c.row("recruitTeacher", id=key, lecternID=lectern, classNameNote=f"Classroom {floor}-{classroom}",
          className="0", payGold=num(price(D.RECRUIT_PAY, 1.0, 0, floor) * classroom))
    for level in range(1, D.RATING_LEVELS + 1):
        c.row("mgRating", id=f"{key}_{level}", floorID=num(floor), classID=num(classroom), teacherLevel=num(level),
              payGold=num(price(200.0, 2.0, level - 1, floor)), maxMakeGold=num(price(600.0, 2.0, level - 1, floor)),
              speed=num(D.RATING_SPEED[level - 1]), type=num(D.RATING_TYPE[level - 1]))


# ---------------------------------------------------------------- floors, students, drones, levels


def build_floors(c):
    for floor in range(1, D.FLOORS + 1):
        c.row("floor", id=str(floor), unlockGold=num(0.0 if floor == 1 else price(D.FLOOR_UNLOCK_GOLD, 1.0, 0, floor - 1)),
              unlockLevel=num(D.FLOOR_UNLOCK_LEVEL[floor - 1]), requireStudent=num(D.FLOOR_REQUIRE_STUDENTS),
              requirePro=num(price(600.0, 1.0, 0, floor)), starPer="100", requireDrones=num(D.FLOOR_REQUIRE_DRONES))
        for n in range(1, D.STUDENTS_PER_FLOOR[floor] + 1):
            c.row("FDstudent", id=f"{floor}_{n}", floorID=num(floor), studentCount=num(n),
                  payGold=num(0.0 if floor == 1 and n == 1 else price(D.STUDENT_PAY[0], D.STUDENT_PAY[1], n - 1, floor)))
        for n in range(1, D.DRONES_PER_FLOOR + 1):
            c.row("FDdrones", id=f"{floor}_{n}", floorID=num(floor), dronesCount=num(n),
                  payGold=num(price(D.DRONE_PAY[0], D.DRONE_PAY[1], n - 1, floor)),
                  restExgold=num(price(D.DRONE_PICKUP[0], D.DRONE_PICKUP[1], n - 1, floor)))
    for level in range(1, D.PLAYER_LEVELS + 1):
        c.row("playerLevel", id=str(level), levelXp=num(int(round(D.PLAYER_XP[0] * D.PLAYER_XP[1] ** (level - 1)))),
              conValue="0", lvRate="0")


# ---------------------------------------------------------------- research


def build_research(c):
    for pay_id, group in sorted(D.RESEARCH_GROUPS.items()):
        base, growth, factor, seconds, time_growth, levels, first_unlock, unlock_step = group
        for level in range(1, levels + 1):
            c.row("projectPay", id=f"{pay_id}_{level}", payID=num(pay_id), projectLevel=num(level),
                  payGold=num(price(base, growth, level - 1)), increaseFactor=num(factor),
                  searchTime=num(int(round(seconds * time_growth ** (level - 1)))),
                  unlockLv=str(first_unlock + unlock_step * (level - 1)))
    for floor in range(1, D.FLOORS + 1):
        for function, name, pay_id, gold_x, max_level in D.FLOOR_RESEARCH:
            if function == 1:  # the capacity research fills the floor's student rows
                max_level = (D.STUDENTS_PER_FLOOR[floor] - D.BASE_STUDENT_CAP) // D.CAPACITY_STEP
            add_research(c, f"{floor}_{function}", floor, function, name, pay_id, gold_x * D.FLOOR_SCALE[floor],
                         max_level)
    for function, name, pay_id, gold_x, max_level in D.COMMON_RESEARCH:
        add_research(c, str(function), 0, function, name, pay_id, gold_x, max_level)


def add_research(c, key, floor, function, name, pay_id, gold_x, max_level):
    c.row("projectPro", id=key, floorID=num(floor), iconName=c.sprite("Research", f"Research_{function}"),
          projectNameNote=name, projectIntNote="", projectName=num(c.text(P.say(name))),
          projectInt=num(c.text(P.RESEARCH_EFFECT[function], 1)), type="0", projectFunction=num(function), payID=num(pay_id),
          goldX=num(float(gold_x)), maxLevel=num(max_level))


# ---------------------------------------------------------------- quests, mentor lines, events


def build_quests(c):
    mentor_ids = {}
    for line_id, english in sorted(D.MENTOR_LINES.items(), key=lambda kv: int(kv[0])):
        add_mentor(c, line_id, P.say(english), D.BALLOON_GIRL_PORTRAIT if line_id == D.BALLOON_GIRL_LINE else None)
        mentor_ids[line_id] = True

    # Floor 1's tutorial steps, by quest id: (text, questType, UIType, count, slot it points at).
    # Students and drones are bought at the reception.
    reception, sofa = slot_id(1, 0, 301), slot_id(1, 0, 302)
    first_room = slot_id(1, 1, D.CLASSROOM_LECTERN[1][0])
    tutorial = {
        1: ("Build the reception desk", 1, "GameEvent_UpdateBuild", 1, reception),
        2: ("Watch the drones deliver", 2, "GameEvent_UpdateDroneCount", 1, reception),
        7: ("Buy a second drone", 2, "GameEvent_UpdateDroneCount", 2, reception),
        8: ("Recruit your first student", 2, "GameEvent_RecuitStudent", 1, reception),
        9: ("Build the first classroom", 1, "GameEvent_UpdateBuild", 1, first_room),
        # taking the teacher's place ends with the interaction "PlayTeacher", which carries the floor
        11: ("Train the teacher", 2, "PlayTeacher", 1, first_room),
        15: ("Upgrade the lounge sofa", 2, "GameEvent_UpdateBuild", 3, sofa),
        17: ("Upgrade the first classroom", 2, "GameEvent_UpdateBuild", 2, first_room),
    }
    chain_ends = D.FLOOR_FIRST_QUEST[1:] + [D.FLOOR_LAST_QUEST + 1]
    for floor, (first, end) in enumerate(zip(D.FLOOR_FIRST_QUEST, chain_ends), start=1):
        chain = [s for s in c.slots[floor] if s["kind"] in BUILT_KINDS]  # in build order
        desk, lab = slot_id(floor, 0, 301), slot_id(floor, 0, 601)
        asked = []  # slots a build quest asked for so far, in that order
        for quest_id in range(first, end):
            step = quest_id - first
            select = 0
            kind = step % 5
            upgradable = [s for s in asked if slot_levels(s["kind"])]
            unasked = [s for s in chain if s not in asked]
            # the chain builds in order: a slot a later tutorial quest builds holds up the generic ones
            later = {t[4] for q, t in tutorial.items() if floor == 1 and q > quest_id and t[1] == 1}
            if unasked and unasked[0]["id"] in later:
                unasked = []
            if floor == 1 and quest_id in tutorial:
                text, qtype, ui_type, count, pointing = tutorial[quest_id]
                select = TUTORIAL_OPTIONS.get(quest_id, 0)
            # every quest that is not an event quest points at a slot ("0" marks event quests)
            elif kind == 2 and upgradable:
                target = upgradable[-1]
                level = min(slot_levels(target["kind"]), 2 + step // 10)
                text, qtype, ui_type, count, pointing = "Upgrade a facility", 2, "GameEvent_UpdateBuild", level, target["id"]
            elif kind in (0, 2, 3) and unasked:
                # nothing built to upgrade yet: build instead
                text, qtype, ui_type, count, pointing = "Build the next facility", 1, "GameEvent_UpdateBuild", 1, unasked[0]["id"]
            elif kind == 1:
                students = min(D.STUDENTS_PER_FLOOR[floor], 2 + step // 2)
                text, qtype, ui_type, count, pointing = "Recruit students", 2, "GameEvent_RecuitStudent", students, desk
            else:
                function = 1 + (step // 5) % len(D.FLOOR_RESEARCH)
                text, qtype, ui_type, count, pointing = "Level up a research project", 3, str(function), 1 + step // 25, lab
                select = D.RESEARCH_TAB_UP  # a floor's own projects are on the Up tab
            if qtype == 1:
                asked += [s for s in chain if s["id"] == pointing and s not in asked]
            start_yy = 0
            if step % 10 == 0:
                start_yy = quest_id + 1000
                add_mentor(c, str(start_yy), P.fill(P.FLOOR_LINE, floor, P.lower_first(P.say(text))))
            unlock = D.QUEST_UNLOCKS.get(quest_id, "0")
            add_quest(c, quest_id, floor, text, qtype, ui_type, select, count, pointing,
                      float(price(20.0, 1.1, step, floor)), quest_id + 1 if quest_id + 1 < end else 0, start_yy,
                      unlock=unlock)
    special = {
        10001: "Calm the crazy teacher", 10002: "Calm the crazy student", 10003: "Put out the fire",
        10004: "Defeat the fire boss", 10005: "Defeat the ice boss",
    }
    for quest_id in D.SPECIAL_QUESTS:
        add_quest(c, quest_id, 0, special[quest_id], 0, "0", 0, 1, "0", 60.0, 0, 0, repeat=1)
    pay_tutorial(c)


def pay_tutorial(c):
    """Raises the tutorial's rewards where the curve gives less than the next goal costs:
    the first drone, the first research and the first classroom come before any income."""
    import checks
    column = COLUMNS["quest"].index("questRew")
    by_id = {r[0]: r for r in c.tables["quest"]}
    walk = checks.tutorial_costs(c)
    gold = float(system_config()["InitGold"])
    for (quest_id, cost), (_, next_cost) in zip(walk, walk[1:] + [(None, 0.0)]):
        gold -= cost
        reward = max(float(by_id[quest_id][column]), float(math.ceil(next_cost - gold)))
        by_id[quest_id][column] = num(reward)
        gold += reward


# Option a tutorial quest highlights in the interaction popup (1-based): the lectern with
# its teacher lists the upgrade, then the teacher's place.
TUTORIAL_OPTIONS = {11: 2}


def add_mentor(c, line_id, wording, portrait=None):
    """A mentor line; the mentor's portraits take turns, another speaker brings its own."""
    if portrait is None:
        portrait = D.MENTOR_PORTRAITS[len(c.tables["babayy"]) % len(D.MENTOR_PORTRAITS)]
    c.row("babayy", id=line_id, cnTextNote=wording[0], cnText=num(c.text(wording)),
          npcImg=c.sprite("Father", portrait), soundFile=voice(c, line_id), textPos="0")


def voice(c, name):
    c.voices.add(name)
    return name


def add_quest(c, quest_id, floor, text, qtype, ui_type, select, count, pointing, reward, next_quest, start_yy,
              repeat=0, unlock="0"):
    c.row("quest", id=str(quest_id), floorID=num(floor), questTextNote=text, questText=num(c.text(P.say(text))),
          questType=num(qtype), isRepeat=num(repeat), UIType=ui_type, UISelect=num(select),
          questReqCount=num(count), PointingItemID=pointing, PointingY="150" if pointing != "0" else "0",
          questRew=num(reward), nextEvent="0", nextQuest=num(next_quest), startYY=num(start_yy), endYY="0",
          systemOpen=unlock, tempTextStartYY="", tempTextEndYY="")


CLAIM_TEXT = 10085  # the plain claim button's caption, shared with the reward panels


def build_events(c):
    for event_id, name, kind, rew_type, count, quest, is_ad in D.EVENTS:
        add_event(c, str(event_id), name, 60 if kind == 2 else 50, kind, rew_type, count, quest, is_ad)


FREE_GOLD_TITLES = 3  # the free-gold offer shows one of its title sprites "<eventImg>_0" to "_2" at random


def add_event(c, event_id, name, weight, kind, rew_type, count, quest, is_ad):
    # a boss event's second button hires the guard; the others' claims three times after a video
    second = "Call the guard" if kind == 3 else "Claim x3"
    c.row("gameEvent", id=event_id, eventNameNote=name, eventName=num(c.text(P.say(name))), eventWeight=num(weight),
          eventType=num(kind), eventTarget="0", eventImg=event_sprite(c, event_id),
          eventRewType=num(rew_type), eventRewCount=num(float(count)), btnTextNote="Claim", btnText=num(CLAIM_TEXT),
          btn2TextNote=second, btn2Text=num(c.text(P.say(second))), btn2RewX="3",
          isAD=num(is_ad), questID=num(quest))


def event_sprite(c, event_id):
    name = c.sprite("Special", f"Event_{event_id}")
    if event_id == "1":
        for n in range(FREE_GOLD_TITLES):
            c.sprite("Special", f"{name}_{n}")
    return name


# ---------------------------------------------------------------- shop, achievements, balloon game


def build_shop(c):
    effects = []  # "goodsPro" rows in id order, each a distinct pair of effects

    def effect_row(pairs):
        if not pairs:
            return 0
        row = tuple(pairs[0]) + (tuple(pairs[1]) if len(pairs) > 1 else (0, 0))
        if row not in effects:
            effects.append(row)
        return effects.index(row) + 1

    sort = 0
    for goods_id, name, template, material, pay_type, pay, pairs in D.SKINS:
        sort += 1
        name_text = D.SKIN_NAME_TEXTS.get(goods_id) or c.text(P.say(name))
        icon = shop_sprites(c, template, f"Icon_{template}")
        c.sprite("GoodsIcon", template)      # the turntable's prize icon
        c.row("goodsShop", id=str(goods_id), goodsID=num(goods_id), tag="0", sort=num(sort), goodsType="1",
              goodsNameNote=name, goodsDesNote="", goodsName=num(name_text), goodsDes="0",
              littleIconName=icon, iconName=template, skinName=c.sprite("GoodsIcon", material), international="2",
              payType=num(pay_type), payGold=pay, pbItem="0", goodsPro=num(effect_row(pairs)))
    for goods_id, name, goods_type, pay_type, pay, icon, pairs in D.ITEM_GOODS:
        sort += 1
        shop_sprites(c, icon, icon)
        c.row("goodsShop", id=str(goods_id), goodsID=num(goods_id), tag="0", sort=num(sort), goodsType=num(goods_type),
              goodsNameNote=name, goodsDesNote="", goodsName=num(c.text(P.say(name))),
              goodsDes=num(c.text(P.say(P.GOODS_DESCRIPTIONS[name]))),
              littleIconName=icon, iconName=icon, skinName="",
              international="2", payType=num(pay_type), payGold=pay,
              pbItem="_".join(str(g) for g in D.BUNDLES.get(goods_id, [])) or "0", goodsPro=num(effect_row(pairs)))
    for pro_id, (type1, ver1, type2, ver2) in enumerate(effects, start=1):
        c.row("goodsPro", id=num(pro_id), type1=num(type1), type1ver=num(ver1), type2=num(type2), type2ver=num(ver2))


def shop_sprites(c, icon, little):
    """The sprites a goods row's cells show: its picture and small icon from both atlases
    (the shop cell and a bundle's content rows read "SkinShop", the reward cells "GoodsIcon")."""
    for atlas in ("SkinShop", "GoodsIcon"):
        c.sprite(atlas, icon)
        c.sprite(atlas, little)
    return little


def build_achievements(c):
    # a line's guid is the id its callers report progress under: its count kind x 100 + 1
    lines = [(301, "Floors opened", 3, [2, 3, 4, 5, 6]), (401, "Player level", 4, [5, 10, 20, 30, 40]),
             (501, "Special quests", 5, [1, 5, 20, 50, 100]), (801, "Students", 8, [10, 25, 60, 100, 150]),
             (901, "Drones", 9, [3, 10, 20, 40, 60]), (1301, "Stars", 13, [10, 80, 200, 360, 600])]
    row_id = 0
    for guid, name, ac_type, goals in lines:
        c.sprite("Achievement", f"Achievement_{guid}")
        name_id = c.text(P.say(name))
        des_id = c.text(P.say(P.ACHIEVEMENT_GOALS[name]))
        for level, goal in enumerate(goals, start=1):
            row_id += 1
            rew_type = 1 + (level - 1) % 3
            count = [1000.0 * level, 300.0, 5.0 * level][rew_type - 1]
            c.row("achievements", id=num(row_id), guid=num(guid), guidNum=num(len(goals)), acNameTemp=name,
                  acDesbTemp="", acName=num(name_id), acDes=num(des_id), acType=num(ac_type),
                  acCostCount=num(float(goal)), rewType=num(rew_type), rewCount=num(count), rewIcon="")
    row_id = 0
    for box in range(1, 6):
        for index, (rew_type, count) in enumerate([(1, 5000.0 * box), (3, 10.0 * box)]):
            row_id += 1
            c.row("acrewbox", id=num(row_id), boxID=num(box), guid=num(5 * box if index == 0 else 0),
                  rewType=num(rew_type), rewCount=num(count))
    for i in range(D.INCOME_MILESTONES):
        c.row("incomeRewards", id=num(i + 1), incomeNeeds=num(float(round(1000 * 4 ** i))),
              incomeReward=num(float(round(200 * 4 ** i))))


def build_balloon(c):
    row = 0
    for level in range(1, D.BALLOON_LEVELS + 1):
        kinds = [(1, 8 + level, 40 * level), (2, 1 + level // 4, 80 * level)]
        if level % 5 == 0:
            kinds.append((3, 1, 400 * level))
        for ball_type, count, hp in kinds:
            row += 1
            c.row("mgBallLevel", id=num(row), Level=num(level), ballType=num(ball_type), ballCount=num(count),
                  totalHp=num(hp), birthTime=num(1000 * (ball_type - 1) + 500), refreshTime=num(1500 - 30 * level),
                  dropType=num(1 + (level + ball_type) % 3), dropPercent="20", dropCount=num(10 * level),
                  ballChip=num(2 + level))
    for i in range(1, D.BALLOON_SPELLS + 1):
        c.row("mgBallSpell", id=num(i), itemcost=num(5 * i), Goldcost=num(price(500.0, 1.5, i - 1)), spell1=num(50),
              spell2=num(40))
    skins = [(1, 4, 5), (2, 5, 10), (3, 6, 15)]
    skin_names = {goods_id: name for goods_id, name, *_ in D.SKINS}
    for reward_id, goods_id, level in skins:
        name = skin_names[goods_id]  # a reward is named after the skin it gives
        c.row("mgBallReward", id=num(reward_id), RewNameTemp=name, RewDesbTemp="", RewName=num(c.text(P.say(name))),
              RewDes=num(c.text(P.say("Clear the balloon levels to win it."))), RewCostCount=num(float(level)), rewType="3",
              rewCount="1", rewCh="0", rewEg=num(goods_id), rewIcon=c.sprite("GoodsIcon", f"BalloonReward_{reward_id}"))


# Talk bubbles, by the codes the characters raise (condition, speaker, state): condition
# 1 an ambient line, 2 a fixed one; speaker 2 a boy, 3 a girl (students and VIPs), 4 a
# teacher, 0 the fire boss, 1 the ice boss; the state is the occasion (12 the avatar's
# touch, 101 and 102 a lesson's success and failure, 16 and 17 turning crazy and being
# calmed, 6 a teaching cycle, 8 a reward VIP touched, 20 and 21 a boss attacking and hit,
# and an activity place's itemTypeSec, added by build_talk).
TALK_LINES = [
    # (speakers, state, condition, face, line)
    ((2, 3), 12, 1, "Face_Happy", "Hi, headmaster!"),
    ((2, 3), 101, 1, "Face_Proud", "I got it!"),
    ((2, 3), 102, 1, "Face_Tired", "Oops, not again..."),
    ((2, 3), 16, 2, "Face_Angry", "I am going crazy!"),
    ((2, 3), 17, 2, "Face_Happy", "Sorry, I feel better now."),
    ((4,), 6, 1, "Face_Proud", "Attention, class!"),
    ((4,), 12, 1, "Face_Happy", "Good day, headmaster."),
    ((4,), 16, 2, "Face_Angry", "No more homework, ever!"),
    ((4,), 17, 2, "Face_Happy", "Back to the lesson."),
    ((2,), 8, 2, "Face_Proud", "I am a VIP, you know."),
    ((0, 1), 20, 2, "Face_Angry", "Get out of my way!"),
    ((0, 1), 21, 2, "Face_Tired", "Ouch, that stings!"),
]
ACTIVITY_LINE = ("Face_Happy", "Ahh, much better.")
TALK_VOICE_BASE = 2000  # a bubble's voice line is this plus its row id, clear of the mentor's lines


def talk_codes(c):
    """Every (condition, speaker, state) the characters raise, with the face and line it shows."""
    codes = []
    for speakers, state, cond, face, english in TALK_LINES:
        codes += [(cond, speaker, state, face, english) for speaker in speakers]
    rest_kinds = sorted({int(r[COLUMNS["itemPro"].index("itemTypeSec")]) for r in c.tables["itemPro"]
                         if int(r[COLUMNS["itemPro"].index("npcExType")]) > 11})
    for kind in rest_kinds:
        codes += [(1, speaker, kind, *ACTIVITY_LINE) for speaker in (2, 3)]
    return codes


def build_talk(c):
    texts = {}
    for talk_id, (cond, obj, state, face, english) in enumerate(talk_codes(c), start=1):
        if english not in texts:
            texts[english] = c.text(P.say(english))
        c.row("talkNote", id=num(talk_id), talkCond=num(cond), talkObj=num(obj), talkState=num(state),
              talkExpre=c.sprite("Expression", face), talkFile=num(TALK_VOICE_BASE + talk_id), talkTextNote=english,
              talkText=num(texts[english]))
        voice(c, str(TALK_VOICE_BASE + talk_id))


def build_bullets(c):
    c.row("BulletConfig", id="1", bulletName="Chalk", killValue="1", speed="10", coinCost="0")
    c.row("BulletConfig", id="2", bulletName="Eraser", killValue="3", speed="8", coinCost="100")


def build_language(c):
    both = {text_id: (wording, T.PLACEHOLDERS.get(text_id, 0)) for text_id, wording in T.FIXED.items()}
    assert set(T.PLACEHOLDERS) <= set(T.FIXED), "placeholder count for a text that does not exist"
    for text_id, entry in c.texts.items():
        assert text_id not in both, f"text id {text_id} twice"
        both[text_id] = entry
    for row_id, text_id in enumerate(sorted(both), start=1):
        (english, zn, tw), placeholders = both[text_id]
        c.placeholders[text_id] = placeholders
        c.row("language", id=num(row_id), type="1", LanguageID=num(text_id), zn=zn, en=english, tw=tw,
              kr="", jp="", ver="1")


# ---------------------------------------------------------------- writing


def csv_cell(text):
    """Quotes a cell that holds a comma or a quote, or starts or ends with one; the reader's rules
    undo exactly this. Line breaks never reach a cell."""
    assert "\n" not in text and "\r" not in text, f"line break in cell {text!r}"
    if "," in text or '"' in text:
        return '"' + text.replace('"', '""') + '"'
    return text


def read_csv(text):
    """The reader's dialect, enough to check what we write: records split at commas, quoted cells
    joined back, doubled quotes undone."""
    rows = []
    for line in text.split("\n")[:-1]:
        assert line.count('"') % 2 == 0, line
        cells, open_cell = [], None
        for piece in line.split(","):
            if open_cell is not None:
                open_cell += "," + piece
                if (len(piece) - len(piece.rstrip('"'))) % 2 == 1:
                    cells.append(open_cell[1:-1].replace('""', '"'))
                    open_cell = None
            elif piece.startswith('"'):
                lead = len(piece) - len(piece.lstrip('"'))
                trail = len(piece) - len(piece.rstrip('"'))
                if lead % 2 == 1 and trail % 2 == 1 and len(piece) >= 3 and piece.count('"') % 2 == 0:
                    cells.append(piece[1:-1].replace('""', '"'))
                elif lead % 2 == 0:
                    cells.append(piece)
                else:
                    open_cell = piece
            else:
                cells.append(piece)
        assert open_cell is None, line
        rows.append(cells)
    return rows


DESCRIPTION_ROW = "column"


def table_text(name, rows):
    columns = COLUMNS[name]
    lines = [",".join(columns), ",".join(DESCRIPTION_ROW for _ in columns)]
    for row in rows:
        lines.append(",".join(csv_cell(cell) for cell in row))
    text = "\n".join(lines) + "\n"
    assert read_csv(text)[2:] == rows, f"{name}: cells do not survive the dialect"
    return text


def system_config():
    return {
        "AutoAddGoldTime": 5, "InitGold": 50, "DroneGetGoldTime": 60,
        "FloorStartQuest": ["87", "158", "211", "263", "321"],
        "ClassroomStarRevenue1": 1.1, "ClassroomStarRevenue2": 1.25, "ClassroomStarRevenue3": 1.5,
        "StudyRevenue": 1, "RestRevenue": 0.8, "DecorateRevenue": 1.2, "ClassroomRevenueTotal": 1,
        "OfflineTime": 7200, "Energyprobability": 0.12, "InvestmentCD": 300, "InvestmentRevenue": 600,
        "RoleLevelUpRevenue": 120, "ClassStarUpRevenue": 300, "SpecialCDTime": [480, 900],
        "BossCDTime": [900, 1200],
        "GuaranteedAmount": D.GUARANTEED_AMOUNT,
        "OfflineRevenue": 0.2, "BallonBaseAttack": 125, "BallonBaseSkillAttack": 100, "BallonEnergyTrough": 120,
        "BallonReleaseConditions": 15,
    }


def build():
    c = Content()
    build_facilities(c)
    build_floors(c)
    build_research(c)
    build_quests(c)
    build_events(c)
    build_shop(c)
    build_achievements(c)
    build_balloon(c)
    build_talk(c)
    build_bullets(c)
    # before the language table: templates may bring texts of their own
    for name in OBJECT_MODULES:
        __import__(name).add(c)
    build_language(c)
    for name in D.CODE_VOICES:
        voice(c, name)
    import checks
    import economy
    import lookups
    checks.check(c, system_config())
    lookups.check(c)
    lookups.check_quest_rows(c, system_config())
    c.economy = economy.model(c, system_config(), checks.STAR_TARGETS)
    economy.check(c.economy)
    return c


def manifest_entries(c):
    """Placeholder entries for every sprite and voice line a row names: the engine needs
    only their names, and a clip length for voices. Effect and object templates are
    listed with the template file they load from."""
    entries = {}
    for name in c.effects:
        path = f"AssetsPackage/Effect/{name}"
        entries[path] = {"kind": "template", "file": f"{path}.json"}
    for path in c.templates:
        entries[path] = {"kind": "template", "file": f"{path}.json"}
    for atlas, names in c.sprites.items():
        for name in names:
            entries[f"AssetsPackage/GUI/UIRes/{atlas}/{name}"] = {"kind": "sprite", "width": 128, "height": 128}
    for name in c.voices:
        for language in ("cn", "en"):
            entries[f"AssetsPackage/Sounds/Dubbing/{language}/{name}"] = {"kind": "audio", "length": 2}
    return entries


MAPS = "AssetsPackage/Maps/"  # wholly ours: what we no longer make there is stale


def manifest_text(base_path, entries):
    """The resource manifest: the entries already there, in their order and form, then the
    generated ones that are missing, sorted; entries under the Maps folder that we no
    longer make are dropped. One entry a line, as the file is kept."""
    with open(base_path, encoding="utf-8") as f:
        base = json.load(f)["entries"]
    base = {k: v for k, v in base.items() if not k.startswith(MAPS) or k in entries}
    merged = list(base.items()) + sorted((k, v) for k, v in entries.items() if k not in base)
    def entry(value):
        return "{ " + ", ".join(f"{json.dumps(k, ensure_ascii=False)}: {json.dumps(v, ensure_ascii=False)}"
                                for k, v in value.items()) + " }"
    lines = [f"    {json.dumps(key, ensure_ascii=False)}: {entry(value)}" for key, value in merged]
    return '{\n  "entries": {\n' + ",\n".join(lines) + "\n  }\n}\n"


def template_text(doc):
    """A ground or model template: one object, its members in the order the layout gives them;
    vectors on one line."""
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    return re.sub(r"\[\s*(-?[0-9.e]+),\s*(-?[0-9.e]+),\s*(-?[0-9.e]+)\s*\]", r"[\1, \2, \3]", text) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(HERE, "..", "assets"))
    parser.add_argument("--docs", default=os.path.join(HERE, "..", "docs"), help="where ECONOMY.md goes")
    args = parser.parse_args()
    c = build()
    import economy
    import lookups
    print(economy.table(c.economy), end="")
    write(os.path.join(args.docs, "ECONOMY.md"), economy.doc(c.economy))
    excels = os.path.join(args.out, "AssetsPackage", "Excels")
    for name in sorted(COLUMNS):
        write(os.path.join(excels, f"{name}.csv"), table_text(name, c.tables[name]))
    write(os.path.join(excels, "SystemConfigData.txt"), json.dumps(system_config(), indent=2) + "\n")
    slots = {str(f): c.slots[f] for f in sorted(c.slots)}
    write(os.path.join(args.out, "AssetsPackage", "Maps", "slots.json"), json.dumps(slots, indent=1) + "\n")
    templates = {os.path.join(args.out, *path.split("/")) + ".json": path for path in c.templates}
    for file, path in sorted(templates.items()):
        write(file, template_text(c.templates[path]))
    for path, doc in sorted(c.files.items()):
        write(os.path.join(args.out, *path.split("/")) + ".json", template_text(doc))
    # a slot that is gone takes its template with it
    maps = os.path.join(args.out, *MAPS.split("/"))
    for folder, _, files in os.walk(maps):
        for name in files:
            file = os.path.join(folder, name)
            if folder != maps and file not in templates:
                os.remove(file)
    # the committed manifest is the base, so reruns into a scratch folder give the same file
    base = os.path.join(HERE, "..", "assets", "manifest.json")
    manifest = manifest_text(base, manifest_entries(c))
    lookups.check_paths(c, json.loads(manifest)["entries"])
    write(os.path.join(args.out, "manifest.json"), manifest)


if __name__ == "__main__":
    main()
