"""Rules the generated content must keep; the generator stops on the first broken one."""

import re

import design as D

STAR_TARGETS = {1: 10, 2: 10, 3: 80, 4: 200, 5: 360, 6: 600}
BASE_STUDENT_CAP = D.BASE_STUDENT_CAP
LANGUAGES = ("zn", "en", "tw")
# "{0}", "{1:d2}", "{2,5}": a positional placeholder with an optional format
PLACEHOLDER = re.compile(r"\{(\d+)(?:[,:][^{}]*)?\}")


def placeholders(text):
    return {int(index) for index in PLACEHOLDER.findall(text)}


def check_language(c):
    """Every text in every language holds exactly the placeholders its use fills, and no
    other brace (a stray one makes the formatting fail)."""
    for r in rows(c, "language"):
        text_id = int(r["LanguageID"])
        for language in LANGUAGES:
            text = r[language]
            assert text, f"text {text_id}: no {language} wording"
            rest = PLACEHOLDER.sub("", text)
            assert "{" not in rest and "}" not in rest, f"text {text_id} ({language}): stray brace in {text!r}"
        found = {language: placeholders(r[language]) for language in LANGUAGES}
        assert found["zn"] == found["en"] == found["tw"], f"text {text_id}: placeholders differ between languages {found}"
        wanted = set(range(c.placeholders[text_id]))
        assert found["en"] == wanted, f"text {text_id}: placeholders {sorted(found['en'])}, its use fills {sorted(wanted)}"


# Kind codes of "itemPro" and what the slot, the popup and the characters make of them.
PLAYER_KINDS = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}
FROM_START = {4, 6, 8, 9, 11}          # playerExType: the slot stands built from its creation
UPGRADE_OFFERS = {1, 3}                # playerExType whose built popup offers "GameEvent_UpdateBuild"
ACTIVITY_POSES = {12, 13, 14, 15, 16, 17, 18, 20, 21}   # npcExType: a visitor's animation at the place
NO_OFFER = 2                           # npcExType: the slot never offers a build
ITEM_KINDS = {1, 2, 3, 5}
ONE_PER_FLOOR = {2: "reception", 4: "research building", 6: "lift"}  # the floor's students, research, way out


def check_kinds(items):
    """Each row's kind codes make its slot offered, built and used as its kind says."""
    by_floor = {}
    for i in items:
        by_floor.setdefault(int(i["floorID"]), []).append(i)
        uid = i["id"]
        player, npc, kind, sub = int(i["playerExType"]), int(i["npcExType"]), int(i["itemType"]), int(i["itemTypeSec"])
        boxes, levels = int(i["buildBoxCount"]), int(i["maxLevel"])
        assert player in PLAYER_KINDS and kind in ITEM_KINDS, f"{uid}: unknown kind codes"
        assert npc in (0, 1, NO_OFFER) or npc in ACTIVITY_POSES, f"{uid}: npcExType {npc} has no meaning"
        if player in FROM_START:
            # never built: cubes would hold the floor's build progress under 100 %, levels its stars
            assert boxes == 0 and levels == 0 and kind == 3, f"{uid}: stands from the start, yet buildable"
        if boxes > 0:
            assert npc != NO_OFFER and kind in (1, 2), f"{uid}: needs cubes but is never offered for building"
        if levels > 0:
            assert player in UPGRADE_OFFERS, f"{uid}: has levels its popup never offers"
            assert boxes > 0, f"{uid}: has levels but is never built"
        # the lectern: hires and trains its teacher; the teacher-advancement router finds it by type 3
        assert (sub == 6) == (player == 3), f"{uid}: a lectern is itemTypeSec 6 with playerExType 3"
        if sub == 6:
            assert kind == 1 and i["classID"] != "0" and i["itemGoldType"] == "0", f"{uid}: lectern"
        if npc == 1:
            assert sub == 1 and i["classID"] != "0", f"{uid}: a classroom seat is a study fitting of a classroom"
        if npc in ACTIVITY_POSES:
            assert 2 <= sub <= 5, f"{uid}: an activity place is a rest fitting (itemTypeSec 2-5)"
        if npc == 1 or npc in ACTIVITY_POSES:
            assert int(i["npcExtime"]) > 0 and int(i["npcExCount"]) > 0, f"{uid}: visitors need a payout cycle"
        if kind == 2:
            # a decoration feeds its classroom; counted as a fitting it would feed itself
            assert npc == 0 and not 1 <= sub <= 6 and i["itemGoldType"] != "0", f"{uid}: decoration"
        if kind == 5:
            assert player == 10, f"{uid}: only the energy cube is built at once"
        if player == 10:
            assert kind == 5, f"{uid}: the energy cube is built at once"

    for floor, rows_ in by_floor.items():
        first = rows_[0]
        # the first row always counts for the build progress: it must be the floor's first build
        assert first["frontItem"] == "0" and int(first["buildBoxCount"]) > 0, f"floor {floor}: first row not a build"
        assert int(first["npcExType"]) != NO_OFFER and int(first["playerExType"]) not in FROM_START
        for code, name in ONE_PER_FLOOR.items():
            found = [r["id"] for r in rows_ if r["playerExType"] == str(code)]
            assert len(found) == 1, f"floor {floor}: {len(found)} slots of the {name}"
        classrooms = {}
        for r in rows_:
            classrooms.setdefault(r["classID"], []).append(r)
        for classroom, slots in classrooms.items():
            lecterns = [r for r in slots if r["playerExType"] == "3"]
            cubes = [r for r in slots if r["playerExType"] == "10"]
            seats = [r for r in slots if r["npcExType"] == "1"]
            assert len(lecterns) <= 1, f"floor {floor} classroom {classroom}: two lecterns"
            assert lecterns or not (cubes or seats), f"floor {floor} classroom {classroom}: seats without a lectern"


def tutorial_costs(c):
    """Floor 1's tutorial quests in the order they run, each with the gold its goal costs
    when the player does just what the quests ask: builds (with any earlier build of the
    chain still missing), drones, students, upgrades and research levels."""
    items = {i["id"]: i for i in rows(c, "itemPro")}
    quests = {q["id"]: q for q in rows(c, "quest")}
    pays = {(p["itemGoldType"], int(p["itemLevel"])): float(p["updateGold"]) for p in rows(c, "itemPay")}
    teachers = {}
    for t in rows(c, "teacher"):
        teachers.setdefault((t["floorID"], t["classID"]), []).append(float(t["payGold"]))
    drones = [float(r["payGold"]) for r in rows(c, "FDdrones") if r["floorID"] == "1"]
    students = [float(r["payGold"]) for r in rows(c, "FDstudent") if r["floorID"] == "1"]
    research = {r["projectFunction"]: r for r in rows(c, "projectPro") if r["floorID"] == "1"}
    groups = {}
    for r in rows(c, "projectPay"):
        groups.setdefault(r["payID"], []).append(float(r["payGold"]))
    levels = {}       # built item -> level
    owned = {"drones": 0, "students": 0}
    studied = {}      # research function -> level

    def build(uid):
        cost = 0.0
        while uid not in ("0", "3") and uid not in levels:
            levels[uid] = 1
            cost += float(items[uid]["buildPay"])
            uid = items[uid]["frontItem"]
        return cost

    walk = []
    quest = quests["1"]
    while True:
        goal, target, ui = int(quest["questReqCount"]), quest["PointingItemID"], quest["UIType"]
        cost = 0.0
        if quest["questType"] == "1":
            cost = build(target)
        elif quest["questType"] == "3":
            row = research[ui]
            prices = groups[row["payID"]]
            for level in range(studied.get(ui, 0) + 1, goal + 1):
                cost += prices[min(level, len(prices)) - 1] * float(row["goldX"]) / 100
            studied[ui] = max(studied.get(ui, 0), goal)
        elif ui in ("GameEvent_UpdateDroneCount", "GameEvent_RecuitStudent"):
            key, prices = ("drones", drones) if ui == "GameEvent_UpdateDroneCount" else ("students", students)
            for n in range(owned[key] + 1, goal + 1):
                cost += prices[min(n, len(prices)) - 1]
            owned[key] = max(owned[key], goal)
        elif ui == "GameEvent_UpdateBuild":
            assert target in levels, f"quest {quest['id']} upgrades {target} before it is built"
            item = items[target]
            for level in range(levels[target] + 1, goal + 1):
                if item["itemTypeSec"] == "6":
                    cost += teachers[(item["floorID"], item["classID"])][level - 1]
                else:
                    cost += pays[(item["itemGoldType"], level)]
            levels[target] = max(levels[target], goal)
        elif ui == "PlayTeacher":
            assert target in levels, f"quest {quest['id']}: the teacher's lectern is not built"
        walk.append((quest["id"], cost))
        if int(quest["id"]) >= D.TUTORIAL_LAST_QUEST or quest["nextQuest"] == "0":
            return walk
        quest = quests[quest["nextQuest"]]


def check_tutorial_gold(c, config):
    """The tutorial never waits on income: the starting gold and the rewards of the quests
    done so far pay for each next goal."""
    rewards = {q["id"]: float(q["questRew"]) for q in rows(c, "quest")}
    gold = float(config["InitGold"])
    for quest_id, cost in tutorial_costs(c):
        assert gold >= cost, f"tutorial quest {quest_id} costs {cost:.0f} gold with {gold:.0f} at hand"
        gold += rewards[quest_id] - cost


def floor_stars(c):
    """The stars each floor can reach, by the game's own count: a built item shows the
    starLevel of its level's "itemPay" row (0 to 3), and a floor's stars are its items'.
    Slots without levels, or without a curve (the lectern), keep 0."""
    best = {}
    for p in rows(c, "itemPay"):
        star = int(p["starLevel"])
        assert 0 <= star <= 3, f"itemPay {p['id']}: {star} stars, an item shows 0 to 3"
        best[p["itemGoldType"]] = max(best.get(p["itemGoldType"], 0), star)
    stars = {f: 0 for f in range(1, D.FLOORS + 1)}
    maximum = {f: 0 for f in range(1, D.FLOORS + 1)}
    for i in rows(c, "itemPro"):
        floor = int(i["floorID"])
        if i["maxLevel"] != "0":
            maximum[floor] += 3   # the floor's star maximum: 3 for every slot with levels
            stars[floor] += best.get(i["itemGoldType"], 0)
    return stars, maximum


def rows(c, table):
    from gen_content import COLUMNS
    cols = COLUMNS[table]
    return [dict(zip(cols, r)) for r in c.tables[table]]


def check(c, config):
    check_language(c)
    items = rows(c, "itemPro")
    pays = rows(c, "itemPay")
    teachers = rows(c, "teacher")

    # ids unique per table
    for table in c.tables:
        ids = [r[0] for r in c.tables[table]]
        assert len(ids) == len(set(ids)), f"{table}: duplicate ids"

    # tables read by position
    floor_ids = [r["id"] for r in rows(c, "floor")]
    assert floor_ids == [str(f) for f in range(1, D.FLOORS + 1)], "floor rows out of order"
    pro_ids = [int(r["id"]) for r in rows(c, "goodsPro")]
    assert pro_ids == list(range(1, len(pro_ids) + 1)), "goodsPro ids must run 1, 2, 3, ..."
    assert rows(c, "mgBallSpell"), "no balloon attack upgrades"
    needs = [float(r["incomeNeeds"]) for r in rows(c, "incomeRewards")]
    assert needs == sorted(needs) and len(set(needs)) == len(needs), "income milestones must rise"

    # every slot with levels reaches star 3 on its curve, so the floor's star maximum (3 a
    # levelled slot) is what it can give; the floors below each floor reach its target
    max_star = {int(p["itemGoldType"]) for p in pays}
    for i in items:
        if i["maxLevel"] != "0":
            curve = [p for p in pays if p["itemGoldType"] == i["itemGoldType"]]
            assert len(curve) == int(i["maxLevel"]), f"{i['id']}: {len(curve)} level rows for {i['maxLevel']} levels"
            assert curve[-1]["starLevel"] == "3", f"{i['id']}: its last level shows {curve[-1]['starLevel']} stars"
            steps = [int(p["starLevel"]) for p in curve]
            assert steps == sorted(steps) and steps[0] == 0, f"{i['id']}: stars must rise from 0"
    for t in teachers:
        assert 0 <= int(t["starLevel"]) <= 3, f"teacher {t['id']}: the lectern shows 0 to 3 stars"
    stars, maximum = floor_stars(c)
    assert stars == maximum, f"floors reach {stars} stars of their maximum {maximum}"
    for floor in range(2, D.FLOORS + 1):
        reachable = sum(stars[f] for f in range(1, floor))
        assert reachable >= STAR_TARGETS[floor], f"floor {floor}: {reachable} stars below {STAR_TARGETS[floor]}"

    # a floor opens with 25 students: enough rows to price them, and research that lifts the cap
    for floor in range(1, D.FLOORS + 1):
        students = [r for r in rows(c, "FDstudent") if r["floorID"] == str(floor)]
        assert len(students) >= D.FLOOR_REQUIRE_STUDENTS, f"floor {floor}: {len(students)} student rows"
        assert [int(r["studentCount"]) for r in students] == list(range(1, len(students) + 1))
        capacity = [r for r in rows(c, "projectPro") if r["floorID"] == str(floor) and r["projectFunction"] == "1"]
        assert capacity, f"floor {floor}: no capacity research"
        group = [r for r in rows(c, "projectPay") if r["payID"] == capacity[0]["payID"]]
        levels = min(int(capacity[0]["maxLevel"]), len(group))
        # each level adds the whole part of its percent / 100 to the cap
        cap = BASE_STUDENT_CAP + sum(int(r["increaseFactor"]) // 100 for r in group[:levels])
        assert cap >= D.FLOOR_REQUIRE_STUDENTS, f"floor {floor}: student cap reaches only {cap}"

    # every facility and decoration is built from cubes and counts for the build progress
    for i in items:
        if i["itemType"] in ("1", "2"):
            assert int(i["buildBoxCount"]) > 0, f"{i['id']}: no cubes"

    check_kinds(items)
    check_tutorial_gold(c, config)

    # floor 1's first build within the starting gold
    first = items[0]
    assert first["floorID"] == "1" and first["frontItem"] == "0"
    assert float(first["buildPay"]) <= config["InitGold"], "floor 1's first build costs more than the start gold"
    assert config["InitGold"] == 50

    # skins 1 (standard) and 12 (free videos)
    shop = {r["goodsID"]: r for r in rows(c, "goodsShop")}
    assert shop["1"]["iconName"] == "Skin_Nor" and shop["1"]["goodsType"] == "1"
    assert shop["12"]["goodsType"] == "1" and shop["12"]["payType"] == "3"

    # cross references
    ids = {i["id"] for i in items}
    item_by_id = {i["id"]: i for i in items}
    for i in items:
        assert i["frontItem"] == "0" or i["frontItem"] in ids, f"{i['id']}: front item {i['frontItem']}"
        assert i["itemGoldType"] == "0" or int(i["itemGoldType"]) in max_star, f"{i['id']}: no curve"
    pay_ids = {r["payID"] for r in rows(c, "projectPay")}
    for p in rows(c, "projectPro"):
        assert p["payID"] in pay_ids, f"research {p['id']}: no cost group"
    quest_ids = {r["id"] for r in rows(c, "quest")}
    mentor_ids = {r["id"] for r in rows(c, "babayy")}
    event_ids = {r["id"] for r in rows(c, "gameEvent")}
    for q in rows(c, "quest"):
        event_quest = int(q["id"]) in D.SPECIAL_QUESTS
        assert (q["PointingItemID"] == "0") == event_quest, f"quest {q['id']}: only event quests point at nothing"
        assert q["nextQuest"] == "0" or q["nextQuest"] in quest_ids, f"quest {q['id']}: next {q['nextQuest']}"
        assert q["PointingItemID"] == "0" or q["PointingItemID"] in ids, f"quest {q['id']}: {q['PointingItemID']}"
        target = item_by_id.get(q["PointingItemID"])
        if q["questType"] == "1":
            assert target and int(target["buildBoxCount"]) > 0, f"quest {q['id']}: builds what is never built"
        if q["questType"] == "2" and q["UIType"] == "GameEvent_UpdateBuild":
            # progress is the item's level (a lectern's is its teacher's): it must reach the goal
            assert target, f"quest {q['id']}: upgrades nothing"
            top = int(target["maxLevel"])
            if target["itemTypeSec"] == "6":
                top = sum(1 for t in teachers if (t["floorID"], t["classID"]) == (target["floorID"], target["classID"]))
            assert top >= int(q["questReqCount"]), f"quest {q['id']}: level out of reach"
        for col in ("startYY", "endYY"):
            assert q[col] == "0" or q[col] in mentor_ids, f"quest {q['id']}: mentor line {q[col]}"
        assert q["nextEvent"] == "0" or q["nextEvent"] in event_ids
    for e in rows(c, "gameEvent"):
        assert e["questID"] == "0" or e["questID"] in quest_ids, f"event {e['id']}: quest {e['questID']}"
    for quest in config["FloorStartQuest"]:
        assert quest in quest_ids, f"floor start quest {quest}"
    for r in rows(c, "recruitTeacher"):
        assert r["lecternID"] in ids
    for r in rows(c, "mgBallReward"):
        assert r["rewEg"] in shop and shop[r["rewEg"]]["goodsType"] == "1", f"balloon reward {r['id']}"
    for s in rows(c, "goodsShop"):
        for part in s["pbItem"].split("_"):
            assert part == "0" or part in shop, f"bundle {s['id']}: {part}"
