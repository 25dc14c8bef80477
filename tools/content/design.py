"""The school's content design: the few numbers the generator grows every table from.

Prices and payouts follow curves (base x growth ** (level - 1)); floor n's numbers are
floor 1's times FLOOR_SCALE[n], its guaranteed reward amount over floor 1's, which keeps
each floor's economy in step with the rewards paid in seconds of income.
"""

FLOORS = 6
GUARANTEED_AMOUNT = [1000, 10000, 325000, 10000000, 325000000, 10000000000]  # the system configuration's
FLOOR_SCALE = {f: GUARANTEED_AMOUNT[f - 1] / GUARANTEED_AMOUNT[0] for f in range(1, FLOORS + 1)}

# Classrooms per floor, by the number of each classroom's lectern slot. Building the
# lectern opens the classroom (its diploma scene is looked up by this slot id), so the
# lectern carries the classroom's name; its teacher figure inside the model is "_201".
CLASSROOM_LECTERN = {
    1: [308, 309],
    2: [312, 313, 313],
    3: [303, 309, 318],
    4: [311, 311, 314],
    5: [307, 310, 308],
    6: [309, 308, 311],
}
# Study seats (slots 101 up), rest fittings (401 up) and decorations (501 up) per
# classroom, by floor. Every one of them reaches 3 stars, so these counts set the stars a
# floor can give: the floors below each floor must reach its star target (checks.py),
# with the last stars left to chase. Seats are sized to the students a full floor holds
# (the economy model's check: most of them in use), decorations carry the rest of the
# stars.
STUDY_SEATS = {1: 3, 2: 3, 3: 4, 4: 5, 5: 6, 6: 7}
REST_FITTINGS = {1: 1, 2: 1, 3: 4, 4: 5, 5: 6, 6: 6}
DECORATIONS = {1: 2, 2: 2, 3: 9, 4: 14, 5: 21, 6: 16}
# Each classroom's energy cube (slot 701, after its lectern): summoned by a video, built
# at once, it lifts the classroom's items to star 1 and then offers teacher advancement.
ENERGY_CUBE = 701
# Hall (classroom 00) slots built in turn: the reception (each floor's first build), a
# rest fitting and a decoration; after the classrooms, the helicopter parking (its
# lights guide the VIP helicopter in; built like a facility, it offers nothing once
# built).
HALL = [(301, "reception"), (302, "rest"), (303, "deco")]
HALL_LAST = [(304, "parking")]
# Hall slots that stand from the start and are never built: the research building, the
# lift, the drone pad and the VIP pad (where the helicopter lands). Floor 6 also has the
# sealed slot 003, offered but never built.
FIXTURES = [(601, "research"), (602, "lift"), (603, "drone_pad"), (604, "vip_pad")]
SEALED_SLOTS = {6: [3]}
# The balloon room of floors 3 to 6, (classroom, number): the mini-game's scene has one
# floor variant per room, named like the room's slot. It stands from the start, after
# its classroom's other slots (a classroom's first row always counts as one of its items).
BALLOON_ROOMS = {3: (3, 2), 4: (3, 2), 5: (3, 2), 6: (1, 2)}
# The animation a visitor plays at an activity place (its npcExType); the floor's rest
# fittings take them in turn. 19 is the crazy run, never a place's.
ACTIVITY_POSES = [12, 13, 14, 15, 16, 17, 18, 20, 21]

# Level curves ("itemPay"): one per floor and levelled fitting kind.
CURVE_KINDS = {"study": 1, "rest": 2, "deco": 3}
MAX_LEVEL = 20
# An item shows 0 to 3 stars: the first level of each star. A floor's star maximum counts
# 3 for every slot with levels, so every levelled slot reaches star 3 by its last level.
STAR_FROM_LEVEL = {1: 5, 2: 10, 3: 15}
CURVE = {
    # kind: (first upgrade price, upgrade growth, payout at level 1, payout growth)
    "study": (20.0, 1.18, 2.0, 1.12),
    "rest": (16.0, 1.18, 1.5, 1.12),
    "deco": (24.0, 1.2, None, 1.12),
}
# A decoration's gold joins every payout of its classroom: a classroom's decorations
# together add this much at level 1 (times the floor's scale), however many there are.
DECO_ROOM_GOLD = 2.0
BUILD_PAY = {"study": 40.0, "rest": 30.0, "deco": 35.0, "reception": 30.0, "lectern": 60.0, "parking": 50.0}
BUILD_BOXES = {"study": 4, "rest": 3, "deco": 3, "reception": 3, "lectern": 5, "parking": 4}
FIRST_BUILD_PAY = 30.0       # the first build of floor 1, within the starting gold
BUILD_PRICE_SPAN = 60.0      # a floor's last build costs this many times its first (by kind)

TEACHER_LEVELS = 10
# The lectern's star badge follows the teacher rows, on the same 0-3 scale. The lectern
# itself has no levels of its own (its teacher has), so it holds no item star.
TEACHER_STAR_FROM_LEVEL = {1: 4, 2: 7, 3: 10}
TEACHER_PAY = (80.0, 1.35)
TEACHER_BONUS = (1.0, 1.2)
RECRUIT_PAY = 100.0
RATING_LEVELS = 5
# Teacher advancement by level: the pendulum's speed in percent (100 the normal fixed
# step, 200 twice as fast) and its grading table, 1 to 3 (narrower grades).
RATING_SPEED = [100, 125, 150, 175, 200]
RATING_TYPE = [1, 1, 2, 2, 3]

# Students a floor can hold once its capacity research is done: the rows that price
# them, and the research levels (5 students each) above the 10 of a new floor.
STUDENTS_PER_FLOOR = {1: 30, 2: 40, 3: 50, 4: 60, 5: 70, 6: 80}
BASE_STUDENT_CAP = 10
CAPACITY_STEP = 5
STUDENT_PAY = (10.0, 1.1)
DRONES_PER_FLOOR = 10
DRONE_PAY = (40.0, 1.6)       # the tutorial's first drone follows the first build
DRONE_PICKUP = (20.0, 1.15)

FLOOR_UNLOCK_GOLD = 5000.0
# Player level each floor asks for, and the level the top floor leads to (the economy
# model's level gate there). Energy comes from the orbs of study payouts, so a floor's
# levels are sized to the orbs its seats drop while it is built up.
FLOOR_UNLOCK_LEVEL = [0, 3, 7, 11, 15, 19]
TOP_FLOOR_LEVEL = 23
FLOOR_REQUIRE_STUDENTS = 25
FLOOR_REQUIRE_DRONES = 5

PLAYER_LEVELS = 60
PLAYER_XP = (70, 1.09)    # energy of level 1, growth a level

# Research: floor projects (functions 1 to 4, the Up tab of the research panel) and
# common projects above 10: levelled ones on the Deve tab, one-level ones (maxLevel 1)
# on the Power tab. Only these functions are read by the game: 1 student capacity,
# 2 study seats, 3 rest fittings, 4 decoration gold, 11 research speed, 12 offline
# minutes, 13 cubes the avatar carries, 14 drone speed and gold.
# (function, name, cost group, percent of the group's price, highest level)
FLOOR_RESEARCH = [
    (1, "Student capacity", 1, 100, 6),
    (2, "Study seat income", 2, 100, 10),
    (3, "Rest fitting income", 2, 80, 10),
    (4, "Decoration gold", 2, 90, 10),
]
COMMON_RESEARCH = [
    (11, "Research speed", 3, 100, 10),
    (12, "Offline time", 3, 120, 10),
    (13, "Cube capacity", 4, 100, 1),
    (14, "Drone speed and gold", 5, 100, 1),
]
# Cost groups: (first price, growth, percent each level adds, seconds, growth of seconds,
# levels, player level of the first level, levels between two unlocks). A timed project
# is finished when its level reaches the rows of its group, so a one-level project's
# group has one row.
RESEARCH_GROUPS = {
    1: (100.0, 1.6, 500, 30, 1.3, 14, 1, 2),    # capacity: +5 students a level
    2: (150.0, 1.5, 10, 60, 1.3, 10, 1, 2),
    3: (300.0, 1.5, 10, 120, 1.3, 10, 1, 2),
    4: (0.0, 1.0, 100, 900, 1.0, 1, 6, 0),      # one more cube on every trip
    5: (0.0, 1.0, 100, 1200, 1.0, 1, 10, 0),    # drones twice as fast, with their gold
}
# The research panel's tabs, as quests select them: 1 Deve, 2 Up, 3 Power.
RESEARCH_TAB_DEVE, RESEARCH_TAB_UP, RESEARCH_TAB_POWER = 1, 2, 3

# Shop. Goods ids that other parts of the game name: skin 1 the standard skin; 12 makes
# every video free once owned; 18 and 19 the sign-in's skins of days 3 and 7; 30 to 33
# the turntable prize's skin group and 34 its single skin (worn, no teacher or student
# goes crazy); 37 (worn, no boss comes); 38 the balloon girl's gift (worn, energy orbs
# count twice). The shop's money button grants skins 7 to 10, goods without a model 11,
# 12, 13 and 20 to 26, and bundles 27 to 29. Prices are the numbers a cell shows: gold,
# the money price it writes as "$ {0}", videos, fragments or sign-in days.
# Effects: (goods-effect kind, percent) pairs, at most two a goods; kinds 1 income,
# 2 avatar speed, 3 offline income, 4 cubes a drone carries (a count), 5 student price,
# 6 VIP gold, 7 build price, 8 decoration gold, 9 lesson gold, 10 cubes the avatar
# carries, 11 drone gold, 12 research time, 13 daily free students, 14 free drones,
# 16 seated students drop gold, 17 random VIP visits, 19 a permanent guard, 21 study
# seat prices, 22 lectern and teacher prices, 23 teacher advancement price, 24 teacher
# advancement gold, 26 balloon game gold, 27 student speed.
SKINS = [
    # goodsID, name, template, material, payType, price, effects
    (1, "School uniform", "Skin_Nor", "Character_Nor", 1, "0", []),
    (2, "Sports kit", "Skin_Sport", "Character_Sport", 1, "5000", [(2, 20)]),
    (4, "Night cape", "Skin_Cape", "Character_Cape", 4, "30", [(8, 20), (27, 10)]),
    (5, "Ice armour", "Skin_Ice", "Character_Ice", 4, "40", [(10, 50)]),
    (6, "Flame suit", "Skin_Flame", "Character_Flame", 4, "50", [(11, 30)]),
    (7, "Lab coat", "Skin_Lab", "Character_Lab", 2, "1.99", [(1, 20), (3, 20)]),
    (12, "Video star", "Skin_Video", "Character_Video", 3, "5", [(1, 10)]),
    (18, "Treasure hunter", "Skin_New9", "Character_New9", 5, "3", [(16, 100), (1, 12)]),
    (19, "Star pupil", "Skin_New8", "Character_New8", 5, "7", [(1, 15), (8, 10)]),
    (30, "Chemistry teacher", "Skin_Teacher1", "Character_Teacher1", 7, "0", [(9, 10)]),
    (31, "Sports teacher", "Skin_Teacher2", "Character_Teacher2", 7, "0", [(9, 10)]),
    (32, "Music teacher", "Skin_Teacher3", "Character_Teacher3", 7, "0", [(9, 15)]),
    (33, "Head teacher", "Skin_Teacher4", "Character_Teacher4", 7, "0", [(9, 20)]),
    (34, "Blue-haired girl", "Skin_Student2", "Character_Student2", 7, "0", [(26, 20)]),
    (37, "Ghost hood", "Skin_Ghost", "Character_Ghost", 4, "80", [(6, 20)]),
    (38, "Balloon cap", "Skin_Balloon", "Character_Balloon", 7, "0", [(26, 30), (27, 10)]),
]
# Skins whose shop name is the fixed text the sign-in or the turntable also shows.
SKIN_NAME_TEXTS = {18: 100445, 19: 100446, 34: 101121}
ITEM_GOODS = [
    # goodsID, name, goodsType, payType, price, icon, effects
    (10, "Gold for a video", 3, 3, "1", "Shop_Gold", []),
    (17, "Fragments for a video", 2, 3, "1", "Shop_item3", []),
    (11, "Double income", 2, 2, "4.99", "Shop_Double", [(1, 100)]),
    (13, "Free drones", 2, 2, "2.99", "Shop_Drones", [(14, 100), (4, 1)]),
    (20, "Free students", 2, 2, "2.99", "Shop_Students", [(13, 100), (5, 20)]),
    (21, "Cheaper upgrades", 2, 2, "2.99", "Shop_Discount", [(7, 20), (21, 10)]),
    (22, "Teacher discount", 2, 2, "1.99", "Shop_Teacher", [(22, 20), (23, 20)]),
    (23, "VIP invitations", 2, 2, "1.99", "Shop_VIP", [(17, 100), (6, 50)]),
    (24, "Security guard", 2, 2, "2.99", "Shop_Guard", [(19, 100)]),
    (25, "Lab equipment", 2, 2, "1.99", "Shop_Lab", [(12, 20), (3, 50)]),
    (26, "Master class", 2, 2, "1.99", "Shop_Master", [(9, 20), (24, 20)]),
    (27, "Starter bundle", 4, 2, "0.99", "Shop_Bundle", []),
    (28, "Teacher bundle", 4, 2, "3.99", "Shop_BundleTeacher", []),
    (29, "Automation bundle", 4, 2, "4.99", "Shop_BundleAuto", []),
]
BUNDLES = {27: [11, 21], 28: [22, 26], 29: [13, 24]}

BALLOON_LEVELS = 20
BALLOON_SPELLS = 20
INCOME_MILESTONES = 20

# Quest chain: each floor's quests run from its first id up to the next floor's first id.
FLOOR_FIRST_QUEST = [1, 87, 158, 211, 263, 321]
FLOOR_LAST_QUEST = 340
# Floor 1's tutorial runs up to this quest: each of its rewards pays at least what the
# next quest asks for, so the tutorial never waits on income.
TUTORIAL_LAST_QUEST = 17
SPECIAL_QUESTS = [10001, 10002, 10003, 10004, 10005]

# Mentor lines raised outside the quest rows.
MENTOR_LINES = {
    "1": "Welcome, headmaster! Let us open the school.",
    "3": "Tap the site to start building.",
    "59": "The VIP helicopter is leaving.",
    "186": "Care for a balloon game?",
}

# Main-screen features that finishing a quest unlocks, by quest id: floor 1's buttons
# and buffs, the income panel and the timed events (whose timers wait for it), and on
# floor 2 the first boss and the balloon girl (who visits floor 2 while it is the
# highest floor open).
QUEST_UNLOCKS = {12: "First_MinRevenue", 15: "Btn_Shop", 18: "First_InsertEvent", 20: "Btn_SignIn",
                 22: "First_DroneBuff", 25: "Btn_Achievement", 28: "First_SppeedUpBuff", 30: "Btn_Revenue",
                 35: "Btn_Turntable", 40: "Btn_Notice", 89: "First_ShowBallonGirl", 92: "First_Boss"}
# The mentor's portraits (each shows the mentor's name) in turn, and the balloon girl's.
MENTOR_PORTRAITS = ["npcImg1", "npcImg2", "npcImg3", "npcImg5"]
BALLOON_GIRL_PORTRAIT = "npcImg4"
BALLOON_GIRL_LINE = "186"

# Timed events: (id, name, kind, reward kind, amount, event quest, isAD)
# kind 1 outside the random picks, 2 special, 3 floor (boss). The ids are the ones
# the event code acts on: 1 free gold, 2 more students, 7 crazy teacher, 8 crazy
# student, 9 fire, 10 fire boss, 14 ice boss. The special roll picks by position
# among the kind-2 rows: the crazy teacher, the crazy student and the fire first,
# then the offers; the floor roll takes the first two kind-3 rows.
# isAD: 0 one plain button; 1 a video only (the free gold: one video a claim, the
# first claim ever free); 2 an offer with a plain and a video button, which needs
# no object in the world.
EVENTS = [
    (1, "Free gold", 1, 2, 300, 0, 1),
    (7, "Crazy teacher", 2, 2, 300, 10001, 0),
    (8, "Crazy student", 2, 2, 300, 10002, 0),
    (9, "Fire", 2, 2, 300, 10003, 0),
    (2, "Special students", 2, 3, 5, 0, 2),
    (5, "VIP visit", 2, 4, 2, 0, 2),
    (10, "Fire boss", 3, 2, 600, 10004, 0),
    (14, "Ice boss", 3, 2, 600, 10005, 0),
]

# Voice lines the code plays by name: the landscape tutorial card, the camera sequences'
# tips, the popup's cancel hint (54), the free-view lesson (57), the free-gold offer (60),
# the rating prompt (61) and the attack hint (62).
CODE_VOICES = ["52", "53", "54", "55", "56", "57", "60", "61", "62"]
