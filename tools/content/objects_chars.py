"""The walking characters' templates under "Charactors/": the boy and girl students (the boy's
controller carries the activity clips whose lengths the spawner reads), the VIP student
shared by both VIP kinds, the walking teacher, the helicopter with its landing and take-off
states, the two bosses (each with its own trigger and states) and the ice block put over a frozen student. Each walker has a
capsule trigger on a kinematic body for its contacts, a navigation agent at the base walking
speed, a talk-bubble anchor and the figure "Character_01"."""

STUDENT_BOY = "AssetsPackage/Charactors/Character"
STUDENT_GIRL = "AssetsPackage/Charactors/Character_14"
VIP = "AssetsPackage/Charactors/Character_2"
TEACHER = "AssetsPackage/Charactors/Character_3"
HELICOPTER = "AssetsPackage/Charactors/helicopter"
FIRE_BOSS = "AssetsPackage/Charactors/CharacterBoss"
ICE_BOSS = "AssetsPackage/Charactors/CharacterBoss2"
ICE_BLOCK = "AssetsPackage/Charactors/ice_Special effects"

WALK_SPEED = 4  # the walkers' base speed; the goods scale it

# Activity clips of the boy's controller with their lengths in seconds (key: activity type).
ACTIVITY_CLIPS = [
    ("Idle_1", 2.0), ("Idle_2_2", 2.4), ("Idle_3_2", 2.2), ("Idle_4_2", 2.6), ("Idle_5_1", 2.0),
    ("Idle_16_2", 2.4), ("Idle_17_2", 2.2), ("Idle_18_2", 2.8), ("Idle_20_2", 2.4), ("Idle_21_2", 2.6),
]
ACTIVITY_TYPES = [11, 12, 13, 14, 15, 16, 17, 18, 20, 21]
CRAZY_RUN = 19  # "Animation_int" of the crazy run


def state(name, length=1.0, loop=False, layer=0):
    return {"name": name, "length": length, "loop": loop, "layer": layer}


def when(parameter, mode, threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def walker_animator(clips):
    """Idle and run by "Speed"; each activity by "Animation_int" = its type, back to idle at 0."""
    states = [state("Idle", loop=True), state("Run", 0.8, loop=True), state("CrazyRun", 0.8, loop=True)]
    transitions = [
        {"from": "Idle", "to": "Run", "conditions": [when("Speed", "greater", 0.1)]},
        {"from": "Run", "to": "Idle", "conditions": [when("Speed", "less", 0.1)]},
        {"from": "Idle", "to": "CrazyRun", "conditions": [when("Animation_int", "equals", CRAZY_RUN)]},
        {"from": "CrazyRun", "to": "Idle", "conditions": [when("Animation_int", "equals", 0)]},
    ]
    for (name, length), kind in zip(clips, ACTIVITY_TYPES):
        states.append(state(name, length, loop=True))
        transitions.append({"from": "Idle", "to": name, "conditions": [when("Animation_int", "equals", kind)]})
        transitions.append({"from": name, "to": "Idle", "conditions": [when("Animation_int", "equals", 0)]})
    return {"type": "Animator", "fields": {"controller": {
        "states": states,
        "parameters": [{"name": "Speed", "type": "float"}, {"name": "Animation_int", "type": "int"}],
        "transitions": transitions,
        "defaultState": "Idle",
    }}}


def walker(name, tag, clips):
    return {
        "name": name, "tag": tag,
        "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2,
                                                   "isTrigger": True}},
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "NavMeshAgent", "fields": {"speed": WALK_SPEED, "angularSpeed": 720, "stoppingDistance": 0.1}},
            walker_animator(clips),
        ],
        "children": [
            {"name": "Character_01", "components": [{"type": "SkinnedMeshRenderer"}]},
            {"name": "expression", "transform": {"position": [0, 2.4, 0]}},
            joints(),
        ],
    }


def student(name):
    """A walker with the tap box, switched on only while the student is crazy or frozen. It sits
    over the head, out of the avatar's reach: the avatar's contacts come from the body, so
    switching the box on never opens the popup again."""
    template = walker(name, "student", ACTIVITY_CLIPS)
    template["components"].append(
        {"type": "BoxCollider", "fields": {"center": [0, 2.8, 0], "size": [1.2, 1.0, 1.2], "isTrigger": True}})
    return template


def joints():
    """The joint chain to the head: the hat joint carries the crazy fire, "Expression" the bubble."""
    head = {"name": "Head_jnt", "transform": {"position": [0, 0.4, 0]}, "children": [
        {"name": "Hat_jnt", "transform": {"position": [0, 0.3, 0]}},
        {"name": "Expression", "transform": {"position": [0, 0.5, 0]}},
    ]}
    spine = {"name": "Spine_jnt", "transform": {"position": [0, 0.3, 0]}, "children": [head]}
    body = {"name": "Body_jnt", "transform": {"position": [0, 0.2, 0]}, "children": [spine]}
    return {"name": "Hips_jnt", "transform": {"position": [0, 1.0, 0]}, "children": [body]}


def ice_block():
    """Put over a frozen student; melts through "Ablation" in the second before the student goes on."""
    return {"name": "ice_Special effects", "components": [{"type": "Animator", "fields": {"controller": {
        "states": [state("Idle", loop=True), state("Ablation", 1.0)],
        "parameters": [],
        "transitions": [],
        "defaultState": "Idle",
    }}}]}


def crazy_fire(c):
    """The fire on a crazy walker's hat; "effects_1" (the puff where it is calmed) comes with the world."""
    c.effects.add("effects_6")
    c.files["AssetsPackage/Effect/effects_6"] = {
        "name": "effects_6", "components": [{"type": "ParticleSystem", "fields": {"duration": 1.0, "loop": True}}]}


def helicopter():
    return {
        "name": "helicopter", "active": False,
        "components": [{"type": "Animator", "fields": {"controller": {
            "states": [state("Idle", loop=True), state("helicopter1", 3.0), state("helicopter2", 3.0)],
            "parameters": [],
            "transitions": [],
            "defaultState": "Idle",
        }}}],
    }


def teacher_walker():
    """The walking teacher: the walker with a way from its walk into the crazy run. Going crazy
    asks for the walk and the crazy run in the same frame, and the walk is taken first."""
    template = walker("Character_3", "teacher", [])
    controller = template["components"][3]["fields"]["controller"]
    controller["transitions"].append(
        {"from": "Run", "to": "CrazyRun", "conditions": [when("Animation_int", "equals", CRAZY_RUN)]})
    return template


# ---------------------------------------------------------------- bosses

BOSS_REACH = 3.0  # radius of the boss's trigger: what it burns or freezes, where the avatar's laser reaches it
BOSS_LAYER = 1    # the layer its states cross-fade on


def boss(name, ice):
    """A boss: its trigger is its reach, on a kinematic body; the laser aims at "Hips_jnt",
    the bubble sits on "Expression"; the walk and attack states differ by kind."""
    walk, attack = ("boss2Walk2", "boss2Attack") if ice else ("bossWalk2", "bossAttack")
    states = [state("Idle", loop=True),
              state("bossIdle1", loop=True, layer=BOSS_LAYER), state(walk, 0.8, loop=True, layer=BOSS_LAYER),
              state(attack, 3.0, layer=BOSS_LAYER), state("bossInjured2", loop=True, layer=BOSS_LAYER),
              state("bossDie", 2.0, layer=BOSS_LAYER), state("bossDie_2", 2.0, layer=BOSS_LAYER)]
    return {
        "name": name, "tag": "boss",
        "components": [
            {"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": BOSS_REACH, "isTrigger": True}},
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "NavMeshAgent", "fields": {"speed": WALK_SPEED, "angularSpeed": 720, "stoppingDistance": 0.1}},
            {"type": "Animator", "fields": {"controller": {
                "states": states, "parameters": [], "transitions": [], "defaultState": "Idle"}}},
        ],
        "children": [
            {"name": "Character_01", "components": [{"type": "SkinnedMeshRenderer"}]},
            {"name": "Hips_jnt", "transform": {"position": [0, 1.2, 0]}},
            {"name": "Expression", "transform": {"position": [0, 3.2, 0]}},
        ],
    }


def add(c):
    c.files[STUDENT_BOY] = student("Character")
    c.files[STUDENT_GIRL] = student("Character_14")
    c.files[VIP] = walker("Character_2", "student", ACTIVITY_CLIPS)
    c.files[TEACHER] = teacher_walker()
    c.files[FIRE_BOSS] = boss("CharacterBoss", False)
    c.files[ICE_BOSS] = boss("CharacterBoss2", True)
    c.files[HELICOPTER] = helicopter()
    c.files[ICE_BLOCK] = ice_block()
    crazy_fire(c)
