"""The role controllers' templates under "Charactors/": the visiting balloon girl's body
"Charactors/NPCCtrl" (her controller, a navigation agent, and a trigger on a kinematic body
that meets the avatar's "Finish" trigger) and her model "Charactors/Role_Girl1", which the
controller puts under the body at its set-up (its animator plays by the booleans "idle" and
"walk")."""

VISITOR = "AssetsPackage/Charactors/NPCCtrl"
VISITOR_MODEL = "AssetsPackage/Charactors/Role_Girl1"

WALK_SPEED = 2.5  # a stroll: slower than the students


def state(name, length=1.0, loop=False):
    return {"name": name, "length": length, "loop": loop}


def visitor():
    return {
        "name": "NPCCtrl",
        "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2,
                                                   "isTrigger": True}},
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "NavMeshAgent", "fields": {"speed": WALK_SPEED, "angularSpeed": 360, "stoppingDistance": 0.1}},
            {"type": "NPCCtrl"},
        ],
    }


def visitor_model():
    """Any-state switches: each boolean brings its own state."""
    return {
        "name": "Role_Girl1",
        "components": [{"type": "Animator", "fields": {"controller": {
            "states": [state("Idle", loop=True), state("Walk", 1.0, loop=True)],
            "parameters": [{"name": "idle", "type": "bool"}, {"name": "walk", "type": "bool"}],
            "transitions": [
                {"from": "", "to": "Idle", "conditions": [{"parameter": "idle", "mode": "if"}]},
                {"from": "", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}]},
            ],
            "defaultState": "Idle",
        }}}],
        "children": [{"name": "Girl1", "components": [{"type": "SkinnedMeshRenderer"}]}],
    }


def add(c):
    c.files[VISITOR] = visitor()
    c.files[VISITOR_MODEL] = visitor_model()
