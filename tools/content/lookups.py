"""What the game's lookups act on: every column that selects behaviour holds only values
the code acts on, every value a feature needs occurs, and every path the code forms
from a row is in the resource manifest. The generator stops on the first broken rule.
"""

import design as D

# ---------------------------------------------------------------- quests

# Main-screen features a finished quest unlocks ("systemOpen"); each needs its quest.
UNLOCK_KEYS = {"Btn_SignIn", "Btn_Notice", "Btn_Shop", "Btn_Turntable", "Btn_Revenue", "Btn_Achievement",
               "First_ShowBallonGirl", "First_Boss", "First_SppeedUpBuff", "First_DroneBuff", "First_MinRevenue",
               "First_InsertEvent"}
# The floor a key's quest must be on: the balloon girl comes to floor 2 only, while it is
# the highest floor open.
UNLOCK_FLOOR = {"First_ShowBallonGirl": 2}
# A key's quest comes within this share of its floor's chain, so the feature is met early.
UNLOCK_EARLY = 0.5
# What a quest of kind 2 can wait for: the measured keys, the interaction keys the game
# reports, and the popup options' keys.
MEASURED_KEYS = {"GameEvent_UpdateDroneCount", "GameEvent_RecuitStudent", "GameEvent_UpdateBuild"}
INTERACTION_KEYS = {"UnLock", "PlayTeacher", "LevelUp", "PlayBallon", "TeacherStar"}
OPTION_KEYS = {"GameEvent_UpdateBuild", "UIEvent_Fire", "GameEvent_ClearAllFire", "GameEvent_BuildItem",
               "GameEvent_RecuitStudent", "GameEvent_UpdateDroneCount", "GameEvent_PlayTeacher",
               "GameEvent_RecuitTeacher", "GameEvent_TakeCube", "UIEvent_ShowTreasureBoxKey", "UIEvent_ChangeFloor",
               "UIEvent_ShowResearchUI", "UIEvent_TeaCrazy", "UIEvent_StuCrazy", "GameEvent_VipStudent",
               "UIEvent_TheKingOfFire", "GameEvent_ClearAllIce", "UIEvent_Ice", "GameEvent_CreateCubeBuild",
               "UIEvent_ShowTeacherAdvancedUI", "UIEvent_ShowMiniGameBallon", "UIEvent_ShowBallonGirlTalk"}
QUEST_TYPES = set(range(1, 9))
EVENT_QUESTS = {"10001", "10002", "10003", "10004", "10005"}
# Research functions the game reads: a floor's, and those common to all floors.
FLOOR_FUNCTIONS = {1, 2, 3, 4}
COMMON_FUNCTIONS = {11, 12, 13, 14}

# ---------------------------------------------------------------- events

EVENT_TYPES = {1, 2, 3}
EVENT_REWARDS = {1, 2, 3, 4}
IS_AD = {0, 1, 2}
SPECIAL_ROLES = ["7", "8", "9"]   # crazy teacher, crazy student, fire: positions 0 to 2 of the special rows
FLOOR_ROLES = ["10", "14"]        # fire boss, ice boss: the floor roll's two candidates
EVENT_QUEST = {"7": "10001", "8": "10002", "9": "10003", "10": "10004", "14": "10005"}

# ---------------------------------------------------------------- items

HALL_KINDS = {7: "helicopter parking", 8: "VIP pad"}   # playerExType every floor's hall holds
PLAYER_KINDS = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}        # playerExType with a feature of its own: each occurs
ITEM_KINDS = {1, 2, 3, 5}
# Options the interaction popup lists for a built slot, by its playerExType (a quest's
# UISelect picks one of them, 1-based; 0 leaves the first): an ordinary item its upgrade,
# the reception its students and drones, the lectern with its teacher the upgrade and
# the teacher's place; the others one option each.
SLOT_OPTIONS = {0: 1, 1: 1, 2: 2, 3: 2, 4: 1, 6: 1, 8: 1, 9: 1, 10: 1, 11: 1}
# The visitor animations of activity places (npcExType): the clip kinds 12 to 21 but 19,
# the crazy run.
ACTIVITY_KINDS = set(range(12, 22)) - {19}
BALLOON_ROOM = 11

# ---------------------------------------------------------------- shop

GOODS_TYPES = {1, 2, 3, 4}
PAY_TYPES = set(range(1, 9))
# Goods ids the money button grants, by what it grants.
MONEY_SKINS = {7, 8, 9, 10}
MONEY_GOODS = {11, 12, 13} | set(range(20, 27))
MONEY_BUNDLES = {27, 28, 29}
# Skins other parts of the game grant or test by id: the standard skin, free videos,
# the sign-in's, the turntable prize's, the two that keep events away, the balloon girl's.
NEEDED_SKINS = {1, 12, 18, 19, 30, 31, 32, 33, 34, 37, 38}
# Goods-effect kinds the game acts on (15, 18, 20, 25, 28 and 29 have no reader).
EFFECT_KINDS = set(range(1, 15)) | {16, 17, 19, 21, 22, 23, 24, 26, 27}

# ---------------------------------------------------------------- growth

ACHIEVEMENT_LINES = {301: 3, 401: 4, 501: 5, 801: 8, 901: 9, 1301: 13}   # guid -> what it counts
ACHIEVEMENT_REWARDS = {1, 2, 3}
RATING_TYPES = {1, 2, 3}        # the teacher-advancement grading tables
RATING_SPEEDS = (100, 200)      # pendulum speed in percent: the fixed step at 0.02 s down to half of it
PORTRAITS = {"npcImg1", "npcImg2", "npcImg3", "npcImg4", "npcImg5"}
MENTOR_PORTRAITS = {"npcImg1", "npcImg2", "npcImg3", "npcImg5"}   # those that show the mentor's name
# Talk codes the characters raise: (condition, speaker, state), the activity places' own
# states added from the items.
TALK_CODES = ({(1, s, 12) for s in (2, 3, 4)} | {(1, s, st) for s in (2, 3) for st in (101, 102)}
              | {(2, s, st) for s in (2, 3, 4) for st in (16, 17)} | {(1, 4, 6), (2, 2, 8)}
              | {(2, b, st) for b in (0, 1) for st in (20, 21)})
BALL_TYPES = {1, 2, 3}
DROP_TYPES = {1, 2, 3}


def rows(c, table):
    from checks import rows as table_rows
    return table_rows(c, table)


def within(value, allowed, what):
    assert value in allowed, f"{what}: {value!r} is not a value the game acts on"


def check_quests(c):
    quests = rows(c, "quest")
    by_floor = {}
    for q in quests:
        if q["id"] not in EVENT_QUESTS:
            by_floor.setdefault(q["floorID"], []).append(q["id"])
    research = {(r["floorID"], r["projectFunction"]): r for r in rows(c, "projectPro")}
    items = {i["id"]: i for i in rows(c, "itemPro")}
    keys = {}
    for q in quests:
        qid, qtype, ui = q["id"], int(q["questType"]), q["UIType"]
        key = q["systemOpen"]
        if key != "0":
            within(key, UNLOCK_KEYS, f"quest {qid} systemOpen")
            assert key not in keys, f"unlock {key} on quests {keys[key]} and {qid}"
            keys[key] = qid
            chain = by_floor[q["floorID"]]
            assert chain.index(qid) < UNLOCK_EARLY * len(chain), f"unlock {key}: quest {qid} comes late in its floor"
            if key in UNLOCK_FLOOR:
                assert q["floorID"] == str(UNLOCK_FLOOR[key]), f"unlock {key} belongs on floor {UNLOCK_FLOOR[key]}"
        if qid in EVENT_QUESTS:
            continue
        within(qtype, QUEST_TYPES, f"quest {qid} questType")
        if qtype == 2:
            within(ui, MEASURED_KEYS | INTERACTION_KEYS | OPTION_KEYS, f"quest {qid} UIType")
            target = items.get(q["PointingItemID"])
            options = SLOT_OPTIONS.get(int(target["playerExType"]), 0) if target else 0
            assert 0 <= int(q["UISelect"]) <= options, f"quest {qid}: option {q['UISelect']} of {options}"
        if qtype == 3:
            row = research.get((q["floorID"], ui)) or research.get(("0", ui))
            assert row, f"quest {qid}: no research {ui} on floor {q['floorID']}"
            tab = research_tab(row, q["floorID"])
            assert q["UISelect"] == str(tab), f"quest {qid}: research {ui} is on tab {tab}, it selects {q['UISelect']}"
    missing = UNLOCK_KEYS - set(keys)
    assert not missing, f"no quest unlocks {sorted(missing)}"
    # the tutorial's teaching quest waits for the end of the player's lesson, at the lectern it points at
    teach = next(q for q in quests if q["id"] == "11")
    assert teach["UIType"] == "PlayTeacher" and items[teach["PointingItemID"]]["itemTypeSec"] == "6", "quest 11"


def research_tab(row, floor):
    """The research panel's tab a row shows on while the player is on `floor`."""
    if row["floorID"] == floor:
        return D.RESEARCH_TAB_UP
    if row["maxLevel"] == "1":
        return D.RESEARCH_TAB_POWER
    return D.RESEARCH_TAB_DEVE


def check_research(c):
    groups = {}
    for r in rows(c, "projectPay"):
        groups.setdefault(r["payID"], []).append(r)
    tabs = {D.RESEARCH_TAB_DEVE: 0, D.RESEARCH_TAB_POWER: 0}
    for p in rows(c, "projectPro"):
        function = int(p["projectFunction"])
        within(function, FLOOR_FUNCTIONS if p["floorID"] != "0" else COMMON_FUNCTIONS, f"research {p['id']}")
        if p["floorID"] == "0":
            tabs[research_tab(p, "-")] += 1
            # a timed project is done when its level reaches its group's rows
            assert len(groups[p["payID"]]) == int(p["maxLevel"]), f"research {p['id']}: levels and rows differ"
    assert all(tabs.values()), f"a research tab is empty: {tabs}"


def check_events(c):
    events = rows(c, "gameEvent")
    for e in events:
        eid = e["id"]
        within(int(e["eventType"]), EVENT_TYPES, f"event {eid} eventType")
        within(int(e["eventRewType"]), EVENT_REWARDS, f"event {eid} eventRewType")
        within(int(e["isAD"]), IS_AD, f"event {eid} isAD")
        assert 0 <= int(e["eventWeight"]) <= 100, f"event {eid}: weight"
        if eid in EVENT_QUEST:
            assert e["questID"] == EVENT_QUEST[eid] and e["isAD"] != "2", f"event {eid}: its scene and quest"
    special = [e for e in events if e["eventType"] == "2"]
    floor = [e for e in events if e["eventType"] == "3"]
    assert [e["id"] for e in special[:3]] == SPECIAL_ROLES, "special events 7, 8, 9 must come first"
    assert [e["id"] for e in floor[:2]] == FLOOR_ROLES, "floor events 10 and 14 must come first"
    for e in special[3:]:
        # an offer creates nothing in the world: only isAD 2 lets it fire
        assert e["isAD"] == "2" and e["questID"] == "0", f"event {e['id']}: an offer needs isAD 2 and no quest"
    assert {int(e["isAD"]) for e in events} == IS_AD, "an isAD form is never used"
    by_id = {e["id"]: e for e in events}
    assert by_id["1"]["eventType"] == "1" and by_id["1"]["isAD"] == "1", "free gold: only through a video"
    assert by_id["2"]["eventRewType"] == "3", "event 2 gives more student places"


def check_items(c):
    items = rows(c, "itemPro")
    poses = set()
    for floor in range(1, D.FLOORS + 1):
        hall = [i for i in items if i["floorID"] == str(floor) and i["classID"] == "0"]
        for kind, name in HALL_KINDS.items():
            found = [i for i in hall if i["playerExType"] == str(kind)]
            assert len(found) == 1, f"floor {floor}: {len(found)} slots of the {name}"
    for floor, (room, number) in D.BALLOON_ROOMS.items():
        uid = f"_{floor}_{room:02d}_{number:03d}"
        row = next((i for i in items if i["id"] == uid), None)
        assert row and row["playerExType"] == str(BALLOON_ROOM), f"floor {floor}: no balloon room {uid}"
    assert {i["floorID"] for i in items if i["playerExType"] == str(BALLOON_ROOM)} == {str(f) for f in D.BALLOON_ROOMS}
    for column, wanted in (("playerExType", PLAYER_KINDS), ("itemType", ITEM_KINDS)):
        missing = wanted - {int(i[column]) for i in items}
        assert not missing, f"no slot has {column} {sorted(missing)}"
    for i in items:
        if int(i["npcExType"]) > 11:
            within(int(i["npcExType"]), ACTIVITY_KINDS, f"{i['id']} npcExType")
            poses.add(int(i["npcExType"]))
    missing = ACTIVITY_KINDS - poses
    assert not missing, f"no activity place plays the animations {sorted(missing)}"


def check_shop(c):
    shop = rows(c, "goodsShop")
    goods = {int(s["goodsID"]): s for s in shop if s["international"] == "2"}
    effects = {int(r["id"]): r for r in rows(c, "goodsPro")}
    used = set()
    for gid, s in goods.items():
        kind, pay = int(s["goodsType"]), int(s["payType"])
        within(kind, GOODS_TYPES, f"goods {gid} goodsType")
        within(pay, PAY_TYPES, f"goods {gid} payType")
        price = s["payGold"]
        if pay in (3, 4, 5):
            assert price.isdigit(), f"goods {gid}: price {price!r} is a count"
        else:  # a number the cell formats itself, never "$1.99"
            assert price.replace(".", "", 1).isdigit(), f"goods {gid}: price {price!r} is not a number"
        if pay == 2 or kind == 4:
            grants = MONEY_SKINS if kind == 1 else MONEY_BUNDLES if kind == 4 else MONEY_GOODS
            assert gid in grants, f"goods {gid}: the money button grants nothing for this id"
        if kind == 4:
            assert s["pbItem"] != "0" and all(int(p) in goods for p in s["pbItem"].split("_")), f"bundle {gid}"
        if int(s["goodsPro"]):
            row = effects[int(s["goodsPro"])]
            for col in ("type1", "type2"):
                if row[col] != "0":
                    within(int(row[col]), EFFECT_KINDS, f"goods {gid} effect")
                    used.add(int(row[col]))
        if s["iconName"] == "Shop_Gold":
            assert kind == 3, "the free-gold goods counts down: goods type 3"
    for gid in NEEDED_SKINS:
        assert gid in goods and goods[gid]["goodsType"] == "1", f"goods {gid} must be a skin"
    assert any(s["iconName"] == "Shop_Gold" for s in goods.values()), "no free-gold goods"
    assert any(s["iconName"] == "Shop_item3" for s in goods.values()), "no fragment goods"
    assert any(s["payType"] == "4" for s in goods.values()), "no skin is won by fragments"
    for column, wanted in (("goodsType", GOODS_TYPES), ("payType", {1, 2, 3, 4, 5})):
        missing = wanted - {int(s[column]) for s in goods.values()}
        assert not missing, f"no goods has {column} {sorted(missing)}"
    missing = EFFECT_KINDS - used
    assert not missing, f"no goods grants the effects {sorted(missing)}"


def check_growth(c):
    lines = set()
    for a in rows(c, "achievements"):
        guid = int(a["guid"])
        within(guid, ACHIEVEMENT_LINES, f"achievement {a['id']} guid")
        assert int(a["acType"]) == ACHIEVEMENT_LINES[guid], f"achievement {a['id']}: counts the wrong thing"
        within(int(a["rewType"]), ACHIEVEMENT_REWARDS, f"achievement {a['id']} rewType")
        lines.add(guid)
    assert lines == set(ACHIEVEMENT_LINES), f"achievement lines {sorted(set(ACHIEVEMENT_LINES) - lines)} missing"
    for b in rows(c, "acrewbox"):
        within(int(b["rewType"]), ACHIEVEMENT_REWARDS, f"reward box {b['id']} rewType")
    types = set()
    for r in rows(c, "mgRating"):
        within(int(r["type"]), RATING_TYPES, f"rating {r['id']} type")
        assert RATING_SPEEDS[0] <= int(r["speed"]) <= RATING_SPEEDS[1], f"rating {r['id']}: speed {r['speed']}"
        types.add(int(r["type"]))
    assert types == RATING_TYPES, f"grading tables {sorted(RATING_TYPES - types)} never used"
    portraits = {}
    for b in rows(c, "babayy"):
        within(b["npcImg"], PORTRAITS, f"mentor line {b['id']} portrait")
        portraits[b["id"]] = b["npcImg"]
    assert set(portraits.values()) == PORTRAITS, f"portraits {sorted(PORTRAITS - set(portraits.values()))} unused"
    assert portraits[D.BALLOON_GIRL_LINE] == D.BALLOON_GIRL_PORTRAIT, "the balloon girl speaks with her portrait"
    assert all(p in MENTOR_PORTRAITS for i, p in portraits.items() if i != D.BALLOON_GIRL_LINE)
    codes = {(int(t["talkCond"]), int(t["talkObj"]), int(t["talkState"])) for t in rows(c, "talkNote")}
    places = {int(i["itemTypeSec"]) for i in rows(c, "itemPro") if int(i["npcExType"]) > 11}
    wanted = TALK_CODES | {(1, s, p) for s in (2, 3) for p in places}
    assert not wanted - codes, f"no talk lines for {sorted(wanted - codes)}"
    assert codes <= wanted, f"talk lines nobody says: {sorted(codes - wanted)}"
    # a voice line name is one clip: a bubble must not play a mentor's line
    mentor = {b["soundFile"] for b in rows(c, "babayy")}
    talk = {t["talkFile"] for t in rows(c, "talkNote")}
    code = set(D.CODE_VOICES)
    assert not (mentor & talk or mentor & code or talk & code), "a voice line name serves two speakers"
    for b in rows(c, "mgBallLevel"):
        within(int(b["ballType"]), BALL_TYPES, f"balloon wave {b['id']} ballType")
        within(int(b["dropType"]), DROP_TYPES, f"balloon wave {b['id']} dropType")


def check(c):
    check_quests(c)
    check_research(c)
    check_events(c)
    check_items(c)
    check_shop(c)
    check_growth(c)


# ---------------------------------------------------------------- paths

def row_paths(c):
    """Every resource path the code forms from a row, with the kind the manifest lists it as."""
    paths = []

    def sprite(atlas, name):
        paths.append((f"AssetsPackage/GUI/UIRes/{atlas}/{name}", "sprite"))

    def voice(name):
        paths.extend((f"AssetsPackage/Sounds/Dubbing/{lang}/{name}", "audio") for lang in ("cn", "en"))

    for e in rows(c, "gameEvent"):
        sprite("Special", e["eventImg"])
        if e["id"] == "1":  # the free-gold offer picks one of three title sprites
            for n in range(3):
                sprite("Special", f"{e['eventImg']}_{n}")
    for b in rows(c, "babayy"):
        sprite("Father", b["npcImg"])
        voice(b["soundFile"])
    for t in rows(c, "talkNote"):
        sprite("Expression", t["talkExpre"])
        voice(t["talkFile"])
    for p in rows(c, "projectPro"):
        sprite("Research", p["iconName"])
    for r in rows(c, "mgBallReward"):
        sprite("GoodsIcon", r["rewIcon"])
    for a in rows(c, "achievements"):
        sprite("Achievement", f"Achievement_{a['guid']}")
    for s in rows(c, "goodsShop"):
        sprite("SkinShop", s["iconName"])          # shop cell, bundle background, prize on offer
        sprite("SkinShop", s["littleIconName"])    # a bundle's content row
        sprite("GoodsIcon", s["littleIconName"])
        if s["goodsType"] == "1":
            sprite("GoodsIcon", s["iconName"])     # the turntable's skin prize
            sprite("GoodsIcon", s["skinName"])     # fragment icon
    for name in D.CODE_VOICES:
        voice(name)
    for i in rows(c, "itemPro"):
        paths.append((f"AssetsPackage/Effect/{i['effectsName']}", "template"))
        paths.append((f"AssetsPackage/Maps/Level{i['floorID']}/{i['id']}", "template"))
    for f in rows(c, "floor"):
        paths.append((f"AssetsPackage/Maps/Level{f['id']}/_{f['id']}_00_001", "template"))
    return paths


def check_paths(c, manifest):
    """Every path formed from a row is a manifest entry of its kind."""
    for path, kind in row_paths(c):
        entry = manifest.get(path)
        assert entry is not None, f"{path} is not in the manifest"
        assert entry["kind"] == kind, f"{path} is listed as {entry['kind']}, used as {kind}"


# ---------------------------------------------------------------- quest keys, mentor lines, floor starts

def check_quest_rows(c, config):
    """A quest that waits for a key nothing sends can never finish; a mentor line that is not
    there opens an empty dialogue; a floor whose start quest belongs elsewhere never gets it."""
    quests = rows(c, "quest")
    mentor_ids = {b["id"] for b in rows(c, "babayy")}
    research = {r["projectFunction"] for r in rows(c, "projectPro")}
    for q in quests:
        qid, ui = q["id"], q["UIType"]
        # event quests advance by their id (the event's ending), never through a key
        if qid not in EVENT_QUESTS:
            carried = MEASURED_KEYS | INTERACTION_KEYS | OPTION_KEYS
            if q["questType"] == "3":
                assert ui in research, f"quest {qid}: UIType {ui!r} is no research type"
            else:
                assert ui in carried, f"quest {qid}: UIType {ui!r} is a key no update carries and no measure reads"
        for column in ("startYY", "endYY"):
            assert q[column] == "0" or q[column] in mentor_ids, f"quest {qid}: {column} {q[column]} has no babayy row"
    by_id = {q["id"]: q for q in quests}
    for index, quest_id in enumerate(config["FloorStartQuest"]):
        floor = index + 2  # element f - 2 is floor f's
        row = by_id.get(quest_id)
        assert row is not None, f"floor {floor}: start quest {quest_id} is no quest"
        assert row["floorID"] == str(floor), f"floor {floor}: start quest {quest_id} is a quest of floor {row['floorID']}"
    assert len(config["FloorStartQuest"]) == D.FLOORS - 1, "one start quest for each floor from 2 up"
