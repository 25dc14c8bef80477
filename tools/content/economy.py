"""The pace of the game: a model player climbs the six floors on the generated tables,
and the hours each floor's three gates take come out as a table for the designer.

A floor's gates are what the floor-change panel asks before the next floor opens:
- afford: the floor fully built, with the students the next floor's unlock needs (the
  gold of its build chain, its students and their capacity research);
- stars: the stars of all floors at the next floor's star target (on the top floor:
  every star of the school);
- level: the player level the next floor asks for (on the top floor: the level it leads
  to, TOP_FLOOR_LEVEL of the design).
Each is counted in hours from the player's arrival on the floor. The model stops when a
floor's gates are all met and the next floor's unlock gold is held.

How the model plays (its assumptions, not rules of the game):
- Payouts are credited at their formula value: the base gold of the item's level plus
  its classroom teacher's bonus, times the classroom's star factor, plus the classroom's
  decoration gold, into the money at the classroom total factor. No goods,
  buffs, research bonus, teacher advancement, VIP students, videos, events or offline
  gold; of the quests, only floor 1's tutorial rewards, which pay the first builds (the
  tutorial check proves they do). Floors left behind keep paying the income they had
  when the player left them, as the game's background income does.
- A student's round: a walk to a seat, the lesson (npcExCount payouts, one every
  npcExtime seconds), up to three activities while places are free (a walk, then
  npcExCount cycles of npcExtime seconds, each paying at its end), a walk out and a 30 s
  rest. A walk takes WALK_SECONDS. A seat or place is held from the walk to it on; when
  all are held the flow is capped at their number over the time one is held. A rest
  fitting is one activity place. A classroom seats students once its lectern is built
  (the teacher comes with it) and its teacher stays at level 1.
- Energy: each study payout drops an orb at the system configuration's chance; the
  player collects every orb and claims a full bar at once.
- Purchases, each as soon as its gold is there, the cheapest first: the floor's next
  build in chain order, the next student while more students would still find seats
  (at least the 25 the unlock needs), the capacity research when the floor is full;
  once the floor is built with its students, the star that costs the least gold on any
  floor, until the star target; then the next floor's unlock gold. Builds complete at
  once (carrying the cubes is not counted).
"""

import math

import design as D

WALK_SECONDS = 6.0
REST_SECONDS = 30.0
ACTIVITIES = 3            # activity places a student visits after a lesson, at most
STEP = 5.0                # seconds of one model step
LIMIT_HOURS = 12.0        # a floor that takes longer stops the model there
REQUIRED_STUDENTS = 25    # students of a floor before the next one opens
BASE_STUDENT_CAP = 10


class Slot:
    def __init__(self, r):
        self.id = r["id"]
        self.floor, self.room = int(r["floorID"]), int(r["classID"])
        self.npc, self.sec, self.kind = int(r["npcExType"]), int(r["itemTypeSec"]), int(r["itemType"])
        self.curve, self.max_level = r["itemGoldType"], int(r["maxLevel"])
        self.build_pay, self.boxes = float(r["buildPay"]), int(r["buildBoxCount"])
        self.gold_x, self.up_x = int(r["npcMakeGoldX"]) / 100, int(r["updateGoldX"]) / 100
        self.seconds, self.cycles = int(r["npcExtime"]), int(r["npcExCount"])
        self.level = 0    # 0 while not built

    @property
    def seat(self):
        return self.npc == 1

    @property
    def place(self):
        return self.npc > 11


class School:
    """The tables the model reads, and the model player's progress."""

    def __init__(self, c, config, star_targets):
        from checks import rows
        self.config = config
        self.star_targets = star_targets
        self.slots = {f: [] for f in range(1, D.FLOORS + 1)}
        for r in rows(c, "itemPro"):
            self.slots[int(r["floorID"])].append(Slot(r))
        self.chain = {f: [s for s in slots if s.boxes > 0] for f, slots in self.slots.items()}
        # a classroom's counted items: its first row and every row that takes cubes
        self.room_items = {}
        for f, slots in self.slots.items():
            seen = set()
            for s in slots:
                key = (f, s.room)
                if key not in seen or s.boxes > 0:
                    self.room_items[key] = self.room_items.get(key, 0) + 1
                seen.add(key)
        self.pays = {(p["itemGoldType"], int(p["itemLevel"])): p for p in rows(c, "itemPay")}
        self.bonus = {}
        for t in rows(c, "teacher"):
            self.bonus.setdefault((int(t["floorID"]), int(t["classID"])), float(t["MakeGoldBonus"]))
        self.student_price = {f: [] for f in self.slots}
        for r in rows(c, "FDstudent"):
            self.student_price[int(r["floorID"])].append(float(r["payGold"]))
        groups = {}
        for r in rows(c, "projectPay"):
            groups.setdefault(r["payID"], []).append(r)
        self.capacity = {}
        for p in rows(c, "projectPro"):
            if p["projectFunction"] == "1":
                levels = groups[p["payID"]][:int(p["maxLevel"])]
                self.capacity[int(p["floorID"])] = [(float(r["payGold"]) * float(p["goldX"]) / 100,
                                                     int(r["increaseFactor"]) // 100) for r in levels]
        self.floors = {int(r["id"]): r for r in rows(c, "floor")}
        self.level_xp = [int(r["levelXp"]) for r in rows(c, "playerLevel")]
        self.tutorial_gold = sum(float(q["questRew"]) for q in rows(c, "quest")
                                 if q["floorID"] == "1" and int(q["id"]) <= D.TUTORIAL_LAST_QUEST)
        self.star_factor = {1: config["ClassroomStarRevenue1"], 2: config["ClassroomStarRevenue2"],
                            3: config["ClassroomStarRevenue3"]}
        self.students = {f: 0 for f in self.slots}
        self.cap_level = {f: 0 for f in self.slots}

    # ---------------------------------------------------------------- the tables' formulas

    def star(self, s):
        return int(self.pays[(s.curve, s.level)]["starLevel"]) if s.level and s.max_level else 0

    def make_gold(self, s):
        if s.curve == "0" or not s.level:
            return 0.0
        return float(self.pays[(s.curve, s.level)]["npcMakeGold"]) * s.gold_x

    def room_star(self, f, room):
        built = [s for s in self.slots[f] if s.room == room and s.level]
        if room == 0 or len(built) < self.room_items[(f, room)] - 1:
            return 0
        return min([self.star(s) for s in built if s.max_level] or [3])

    def cap(self, f):
        return BASE_STUDENT_CAP + sum(add for _, add in self.capacity.get(f, [])[:self.cap_level[f]])

    def max_cap(self, f):
        return BASE_STUDENT_CAP + sum(add for _, add in self.capacity.get(f, []))

    # ---------------------------------------------------------------- a floor's flow of students

    def flow(self, f, students=None, everything=False):
        """Income per second, energy orbs per second, seats and the share of them in use."""
        students = self.students[f] if students is None else students
        taught = {s.room for s in self.slots[f] if s.sec == 6 and (s.level or everything)}
        seat_gold, place_gold, seats, places = [], [], [], []
        for room in {s.room for s in self.slots[f]}:
            built = [s for s in self.slots[f] if s.room == room and (s.level or everything)]
            factor = self.star_factor.get(self.room_star(f, room), 1.0) if not everything else self.star_factor[3]
            teacher = self.bonus.get((f, room), 0.0) if room in taught else 0.0
            extra = sum(self.make_gold(s) for s in built if s.kind == 2)
            for s in built:
                base = teacher + math.floor(self.make_gold(s))
                if s.seat and room in taught:
                    seats.append(s)
                    seat_gold.append(max(base * factor, 1.0) + extra)
                elif s.place:
                    places.append(s)
                    place_gold.append(max(base * factor, 1.0) + extra * factor)
        if not seats or not students:
            return 0.0, 0.0, len(seats), 0.0
        lesson = sum(s.cycles * s.seconds for s in seats) / len(seats)
        payouts = sum(s.cycles for s in seats) / len(seats)
        seat_hold = WALK_SECONDS + lesson
        visit = sum(s.cycles * s.seconds for s in places) / len(places) if places else 0.0
        place_hold = WALK_SECONDS + visit
        visits = ACTIVITIES if places else 0
        for _ in range(50):
            round_ = 2 * WALK_SECONDS + lesson + visits * place_hold + REST_SECONDS
            lessons = min(students / round_, len(seats) / seat_hold)
            activities = min(ACTIVITIES * lessons, len(places) / place_hold) if places else 0.0
            nxt = activities / lessons
            if abs(nxt - visits) < 1e-9:
                break
            visits = (visits + nxt) / 2
        income = lessons * payouts * sum(seat_gold) / len(seat_gold)
        if places:
            income += activities * (sum(s.cycles for s in places) / len(places)) * sum(place_gold) / len(place_gold)
        income *= self.config["ClassroomRevenueTotal"]
        orbs = lessons * payouts * self.config["Energyprobability"]
        return income, orbs, len(seats), lessons * seat_hold / len(seats)

    def students_wanted(self, f):
        """Students that keep the floor's built seats full, at least the 25 the unlock needs."""
        _, _, seats, _ = self.flow(f, 1)
        if not seats:
            return REQUIRED_STUDENTS
        low, high = 1, self.max_cap(f)
        while low < high:
            mid = (low + high) // 2
            if self.flow(f, mid)[3] >= 0.999:
                high = mid
            else:
                low = mid + 1
        return max(REQUIRED_STUDENTS, low)

    # ---------------------------------------------------------------- the player's purchases

    def star_step(self, top_floor):
        """The cheapest next star of a built item on floors up to top_floor: (cost, slot, level)."""
        best = None
        for f in range(1, top_floor + 1):
            for s in self.slots[f]:
                if not s.level or not s.max_level or s.level >= s.max_level:
                    continue
                want = self.star(s) + 1
                cost, level = 0.0, s.level
                while level < s.max_level:
                    level += 1
                    cost += float(self.pays[(s.curve, level)]["updateGold"]) * s.up_x
                    if int(self.pays[(s.curve, level)]["starLevel"]) >= want:
                        break
                else:
                    continue
                if best is None or cost < best[0]:
                    best = (cost, s, level)
        return best

    def stars(self):
        return sum(self.star(s) for f in self.slots for s in self.slots[f])

    def max_stars(self):
        return sum(3 for f in self.slots for s in self.slots[f] if s.max_level)

    def built(self, f):
        return all(s.level for s in self.chain[f])

    def shop(self, f, gold, star_target):
        """Buys what the gold pays for; returns the gold left, whether anything was bought
        and the price of the next buy (infinite when there is none)."""
        bought = False
        wanted = self.students_wanted(f)
        while True:
            options = []
            nxt = next((s for s in self.chain[f] if not s.level), None)
            if nxt:
                options.append((nxt.build_pay, "build", nxt))
            if self.students[f] < wanted:
                if self.students[f] < self.cap(f):
                    options.append((self.student_price[f][self.students[f]], "student", None))
                elif self.cap_level[f] < len(self.capacity.get(f, [])):
                    options.append((self.capacity[f][self.cap_level[f]][0], "capacity", None))
            if self.built(f) and self.students[f] >= REQUIRED_STUDENTS and self.stars() < star_target:
                step = self.star_step(f)
                if step:
                    options.append((step[0], "star", step))
            if not options:
                return gold, bought, math.inf
            cost, what, arg = min(options, key=lambda o: o[0])
            if cost > gold:
                return gold, bought, cost
            gold -= cost
            bought = True
            if what == "build":
                arg.level = 1
                wanted = self.students_wanted(f)
            elif what == "student":
                self.students[f] += 1
            elif what == "capacity":
                self.cap_level[f] += 1
            else:
                arg[1].level = arg[2]


def model(c, config, star_targets):
    """Plays the school floor by floor; a list of one record per floor."""
    school = School(c, config, star_targets)
    gold = float(config["InitGold"]) + school.tutorial_gold
    level, energy, background = 1, 0.0, 0.0
    top = len(school.level_xp)
    result = []
    for f in range(1, D.FLOORS + 1):
        last = f == D.FLOORS
        star_target = school.max_stars() if last else star_targets[f + 1]
        level_target = D.TOP_FLOOR_LEVEL if last else int(school.floors[f + 1]["unlockLevel"])
        unlock = 0.0 if last else float(school.floors[f + 1]["unlockGold"])
        t, gates, income, orbs, next_cost = 0.0, {}, None, 0.0, 0.0
        while True:
            bought = False
            if gold >= next_cost:
                gold, bought, next_cost = school.shop(f, gold, star_target)
            if bought or income is None:
                income, orbs, _, _ = school.flow(f)
            if "afford" not in gates and school.built(f) and school.students[f] >= REQUIRED_STUDENTS:
                gates["afford"] = t
            if "stars" not in gates and school.stars() >= star_target:
                gates["stars"] = t
            if "level" not in gates and level >= level_target:
                gates["level"] = t
            if len(gates) == 3 and gold >= unlock:
                gold -= unlock
                break
            if t > LIMIT_HOURS * 3600:
                break
            gold += (income + background) * STEP
            energy += orbs * STEP
            while level < top and energy >= school.level_xp[level - 1]:
                energy -= school.level_xp[level - 1]
                level += 1
            t += STEP
        full = school.flow(f, school.max_cap(f), everything=True)
        fill = next((n for n in range(1, school.max_cap(f) + 1) if school.flow(f, n, everything=True)[3] >= 0.999), None)
        result.append({
            "floor": f, "builds": len(school.chain[f]), "seats": full[2], "capacity": school.max_cap(f),
            "busy": full[3], "fill": fill, "students": school.students[f], "income": income + background,
            "afford": gates.get("afford"), "stars": gates.get("stars"), "level": gates.get("level"),
            "stretch": t, "star_target": star_target, "level_target": level_target,
        })
        background += income
    return result


def hours(seconds):
    return None if seconds is None else seconds / 3600


def table(result):
    """The model's table in Markdown: one row a floor."""
    lines = ["| Floor | Builds | Seats | Student capacity | Students that fill the seats | Seats in use at capacity "
             "| Hours to afford the floor | Hours to the star target | Hours to the level | Hours on the floor "
             "| Gold per second on leaving |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in result:
        cells = [r["floor"], r["builds"], r["seats"], r["capacity"], r["fill"] or "-", f"{r['busy']:.0%}"]
        cells += ["-" if r[k] is None else f"{hours(r[k]):.2f}" for k in ("afford", "stars", "level")]
        cells += [f"{hours(r['stretch']):.2f}", f"{r['income']:.4g}"]
        lines.append("| " + " | ".join(str(x) for x in cells) + " |")
    return "\n".join(lines) + "\n"


def check(result, low=0.3, high=2.0, spread=2.0, busy=0.5):
    """Each gate of each floor within low..high hours, the three within a factor of
    spread of each other, and seats and students sized together: a full floor keeps at
    least `busy` of its seats in use, and at least that share of its students is
    needed to fill them."""
    for r in result:
        f = r["floor"]
        times = {k: hours(r[k]) for k in ("afford", "stars", "level")}
        for k, h in times.items():
            assert h is not None, f"floor {f}: the model never reaches its {k} gate in {LIMIT_HOURS:.0f} h"
            assert low <= h <= high, f"floor {f}: {h:.2f} h to its {k} gate, outside {low}-{high} h"
        assert max(times.values()) <= spread * min(times.values()), f"floor {f}: gates out of step {times}"
        assert r["busy"] >= busy, f"floor {f}: {r['busy']:.0%} of its {r['seats']} seats in use at full capacity"
        assert r["fill"] and r["fill"] >= busy * r["capacity"], f"floor {f}: {r['fill']} students fill its seats"


DOC_HEAD = """# The pace of the game

Written by tools/gen_content.py from its economy model (tools/content/economy.py); do
not edit by hand. Rerun the generator after changing the design: it fails when a floor
leaves the pace below.

A floor's gates are the next floor's requirements, counted in hours from the player's
arrival on the floor: its builds and students paid ("afford"), the star target of all
floors ("stars"; on the top floor every star of the school) and the player level
("level"; on the top floor level {top}). Each lies between 0.3 and 2 hours, and the three
within a factor of two of each other. "Seats in use" is the share of a fully built
floor's seats that its full student capacity keeps busy; "students that fill the seats"
the fewest that keep them all busy. "Hours on the floor" runs until the player also
holds the next floor's unlock gold.

"""


def doc(result):
    text = DOC_HEAD.format(top=D.TOP_FLOOR_LEVEL) + table(result) + "\n## How the model plays\n\n"
    body = __doc__.split("How the model plays (its assumptions, not rules of the game):\n", 1)[1]
    body = body.replace("WALK_SECONDS", f"{WALK_SECONDS:g} s").replace("TOP_FLOOR_LEVEL of the design",
                                                                       f"level {D.TOP_FLOOR_LEVEL}")
    return text + body.strip() + "\n"
