"""The player's avatar, "Charactors/Players", and the effects it shows: the two teleport
flashes and the laser eye's hit. The avatar's body is a capsule on a rigid body (joystick
walking) with a navigation agent (walking to targets); its laser beam hangs at the end
of the head's joint chain, its skin effects under "Effect" (one a skin, named by the
skin's template as the skin loader names them), its carried cubes under the carry point."""

import design as D

AVATAR = "AssetsPackage/Charactors/Players"
BEAM_CHAIN = ["Hips_jnt", "Body_jnt", "Spine_jnt", "Head_jnt", "Hat_jnt", "leisheyan"]
TELEPORT_EFFECTS = ["effects_10", "effects_11"]
HIT_EFFECT = "Lasereye"
NAV_SPEED = 8          # the agent's speed before the speed goods (the avatar applies them)
CARRY_POINT = [0, 1.2, 0.6]  # in front of the chest: cubes line up along its x


def state(name, length=1.0, loop=False, layer=0):
    return {"name": name, "length": length, "loop": loop, "layer": layer}


def when(parameter, mode, threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def animator():
    """Walking and the laser on layer 0, carrying on layer 1, the fire and ice actions on layer 2."""
    return {"type": "Animator", "fields": {"controller": {
        "states": [
            state("Idle", loop=True), state("Run", 0.8, loop=True),
            state("LasereyeReady", 0.5, loop=True), state("LasereyeFire", 0.5, loop=True),
            state("Hands", loop=True, layer=1), state("Carry", loop=True, layer=1),
            state("Empty", loop=True, layer=2), state("Extinguishing", 1.5, layer=2), state("thaw", 1.5, layer=2),
        ],
        "parameters": [
            {"name": "Speed", "type": "float"}, {"name": "Take", "type": "bool"},
            {"name": "Lasereye", "type": "int"},
        ],
        "transitions": [
            {"from": "Idle", "to": "Run", "conditions": [when("Speed", "greater", 0.1)]},
            {"from": "Run", "to": "Idle", "conditions": [when("Speed", "less", 0.1)]},
            {"from": "Idle", "to": "LasereyeReady", "conditions": [when("Lasereye", "equals", 1)]},
            {"from": "Run", "to": "LasereyeReady", "conditions": [when("Lasereye", "equals", 1)]},
            {"from": "LasereyeReady", "to": "LasereyeFire", "conditions": [when("Lasereye", "equals", 2)]},
            {"from": "LasereyeReady", "to": "Idle", "conditions": [when("Lasereye", "equals", 0)]},
            {"from": "LasereyeFire", "to": "Idle", "conditions": [when("Lasereye", "equals", 0)]},
            {"from": "Hands", "to": "Carry", "conditions": [when("Take", "if")]},
            {"from": "Carry", "to": "Hands", "conditions": [when("Take", "ifNot")]},
        ],
        "defaultState": "Idle",
    }}}


def beam():
    """The joint chain down to the beam, "LasereyeSpot" at the beam's end."""
    node = {"name": BEAM_CHAIN[-1], "transform": {"position": [0, 0.1, 0.3]},
            "children": [{"name": "LasereyeSpot", "transform": {"position": [0, 0, 1]}}]}
    heights = {"Hips_jnt": 1.0, "Body_jnt": 0.2, "Spine_jnt": 0.3, "Head_jnt": 0.4, "Hat_jnt": 0.3}
    for joint in reversed(BEAM_CHAIN[:-1]):
        node = {"name": joint, "transform": {"position": [0, heights[joint], 0]}, "children": [node]}
    return node


def particles(name, seconds, active=True):
    doc = {"name": name,
           "components": [{"type": "ParticleSystem", "fields": {"duration": seconds, "loop": seconds == 0}}]}
    if not active:
        doc["active"] = False
    return doc


def avatar():
    skins = [s[2] for s in D.SKINS]
    return {
        "name": "Players", "tag": "Player",
        "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2}},
            {"type": "Rigidbody"},
            {"type": "NavMeshAgent", "fields": {"speed": NAV_SPEED, "angularSpeed": 720, "stoppingDistance": 0}},
            animator(),
            {"type": "Role", "fields": {"handle_item": "handle_item", "nav": ".", "meshRenderer": "characterPlayers"}},
        ],
        "children": [
            beam(),
            {"name": "Effect", "children": [particles(skin, 0, active=False) for skin in skins]},
            {"name": "characterPlayers",
             "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": skins[0]}}]},
            {"name": "handle_item", "transform": {"position": CARRY_POINT}},
            talk_trigger(),
        ],
    }


def talk_trigger():
    """The visitor offers her talk while this trigger touches her. It has the body's shape, so
    whatever else reacts to passing colliders (doors) sees it come and go with the body."""
    return {"name": "NPCTalk", "tag": "Finish",
            "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2,
                                                                  "isTrigger": True}}]}


def add(c):
    c.files[AVATAR] = avatar()
    for name in TELEPORT_EFFECTS:
        c.files[f"AssetsPackage/Effect/{name}"] = particles(name, 0.6)
        c.effects.add(name)
    c.files[f"AssetsPackage/Effect/{HIT_EFFECT}"] = particles(HIT_EFFECT, 2.0)
    c.effects.add(HIT_EFFECT)
