"""The school's content design: the few numbers the generator grows every table from.

Prices and payouts follow curves (base x growth ** (level - 1)); floor n's numbers are
floor 1's times FLOOR_SCALE ** (n - 1), which keeps each floor's economy in step with
its guaranteed reward amount.
"""

FLOORS = 6
FLOOR_SCALE = 30.0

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
# with the last stars left to chase.
STUDY_SEATS = {1: 3, 2: 3, 3: 6, 4: 10, 5: 14, 6: 14}
REST_FITTINGS = {1: 1, 2: 1, 3: 2, 4: 3, 5: 4, 6: 4}
DECORATIONS = {1: 2, 2: 2, 3: 6, 4: 7, 5: 11, 6: 11}
# Each classroom's energy cube (slot 701, after its lectern): summoned by a video, built
# at once, it lifts the classroom's items to star 1 and then offers teacher advancement.
ENERGY_CUBE = 701
# Hall (classroom 00) slots built in turn: the reception (each floor's first build), a
# rest fitting and a decoration.
HALL = [(301, "reception"), (302, "rest"), (303, "deco")]
# Hall slots that stand from the start and are never built: the research building, the
# lift and the drone pad. Floor 6 also has the sealed slot 003, offered but never built.
FIXTURES = [(601, "research"), (602, "lift"), (603, "drone_pad")]
SEALED_SLOTS = {6: [3]}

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
    "deco": (24.0, 1.2, 1.0, 1.12),
}
BUILD_PAY = {"study": 40.0, "rest": 30.0, "deco": 35.0, "reception": 30.0, "lectern": 60.0}
BUILD_BOXES = {"study": 4, "rest": 3, "deco": 3, "reception": 3, "lectern": 5}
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

STUDENTS_PER_FLOOR = 40
STUDENT_PAY = (10.0, 1.1)
DRONES_PER_FLOOR = 10
DRONE_PAY = (40.0, 1.6)       # the tutorial's first drone follows the first build
DRONE_PICKUP = (20.0, 1.15)

FLOOR_UNLOCK_GOLD = 5000.0
FLOOR_UNLOCK_LEVEL = [0, 3, 8, 14, 20, 26]
FLOOR_REQUIRE_STUDENTS = 25
FLOOR_REQUIRE_DRONES = 5

PLAYER_LEVELS = 60
PLAYER_XP = (20, 1.12)

# Research: floor projects 1..5 and common projects above 10.
# (function, name, cost group, percent of the group's price, highest level)
FLOOR_RESEARCH = [
    (1, "Student capacity", 1, 100, 6),
    (2, "Study seat income", 2, 100, 10),
    (3, "Rest fitting income", 2, 80, 10),
    (4, "Decoration gold", 2, 90, 10),
    (5, "Construction speed", 2, 70, 10),
]
COMMON_RESEARCH = [
    (11, "Research speed", 3, 100, 10),
    (12, "Offline time", 3, 120, 10),
    (13, "Cube capacity", 3, 90, 10),
    (14, "Drone speed and gold", 3, 110, 10),
]
# Cost groups: (first price, growth, percent each level adds, seconds, growth of seconds)
RESEARCH_GROUPS = {
    1: (100.0, 1.6, 500, 30, 1.3),      # capacity: +5 students a level
    2: (150.0, 1.5, 10, 60, 1.3),
    3: (300.0, 1.5, 10, 120, 1.3),
}
RESEARCH_GROUP_LEVELS = 10

# Shop: skin 1 is the standard skin, skin 12 is earned by free videos.
SKINS = [
    # goodsID, name, template, material, payType, price
    (1, "School uniform", "Skin_Nor", "Character_Nor", 1, "0"),
    (2, "Sports kit", "Skin_Sport", "Character_Sport", 1, "5000"),
    (3, "Lab coat", "Skin_Lab", "Character_Lab", 2, "$1.99"),
    (4, "Night cape", "Skin_Cape", "Character_Cape", 4, "30"),
    (5, "Ice armour", "Skin_Ice", "Character_Ice", 4, "40"),
    (6, "Flame suit", "Skin_Flame", "Character_Flame", 4, "50"),
    (12, "Video star", "Skin_Video", "Character_Video", 3, "5"),
    (15, "Treasure hunter", "Skin_New9", "Character_New9", 4, "60"),
    (16, "Star pupil", "Skin_New8", "Character_New8", 4, "60"),
]
# Effects a skin's owner gets: goodsID -> "goodsPro" row.
SKIN_EFFECTS = {15: 14, 16: 15}
# Skins the reward dialog and the sign-in also grant: their shop name is the fixed text those show.
SKIN_NAME_TEXTS = {15: 100445, 16: 100446}
# "goodsPro" rows in id order: (first kind, percent, second kind, percent)
GOODS_EFFECTS = [
    (1, 100, 0, 0), (2, 10, 0, 0), (3, 20, 1, 20), (1, 10, 0, 0), (1, 15, 0, 0),
    (2, 5, 0, 0), (3, 10, 0, 0), (1, 20, 2, 5), (1, 25, 0, 0), (2, 15, 0, 0),
    (3, 15, 0, 0), (1, 30, 0, 0), (2, 20, 0, 0), (1, 12, 3, 12), (1, 15, 2, 10),
]
ITEM_GOODS = [
    # goodsID, name, goodsType, payType, price, icon, "goodsPro" row
    (10, "Gold for a video", 2, 3, "1", "Shop_Gold", None),
    (18, "Fragments for a video", 2, 3, "1", "Shop_item3", None),
    (19, "Double income", 2, 2, "$4.99", "Shop_Double", 1),
    (30, "Sign-in gift", 3, 5, "7", "Shop_Sign", None),
    (31, "Cheaper upgrades", 2, 2, "$2.99", "Shop_Discount", 2),
    (38, "Starter bundle", 4, 2, "$0.99", "Shop_Bundle", 3),
]
BUNDLES = {38: [19, 31]}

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

# Main-screen buttons that finishing a floor-1 quest reveals.
QUEST_UNLOCKS = {15: "Btn_Shop", 20: "Btn_SignIn", 25: "Btn_Achievement", 30: "Btn_Revenue",
                 35: "Btn_Turntable", 40: "Btn_Notice"}

# Timed events: (id, name, kind, reward kind, amount, event quest)
# kind 1 outside the random picks, 2 special, 3 floor (boss). The ids are the
# ones the event code acts on: 1 free gold, 2 more students, 7 crazy teacher,
# 8 crazy student, 9 fire, 10 fire boss, 14 ice boss.
EVENTS = [
    (1, "Free gold", 1, 2, 300, 0),
    (2, "Special students", 2, 3, 5, 0),
    (5, "VIP visit", 2, 4, 2, 0),
    (7, "Crazy teacher", 2, 2, 300, 10001),
    (8, "Crazy student", 2, 2, 300, 10002),
    (9, "Fire", 2, 2, 300, 10003),
    (10, "Fire boss", 3, 2, 600, 10004),
    (14, "Ice boss", 3, 2, 600, 10005),
]

# Voice lines the code plays by name (the landscape tutorial card, the camera sequences' tips).
CODE_VOICES = ["52", "53", "55", "56"]
