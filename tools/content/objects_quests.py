"""The quest system's world objects under "Charactors/": the quest arrow shown above the item
a quest is about (created once, moved and shown by the quest manager) and the security guard
placed at a floor's guard spot, tagged "Security" so that the floor's fall catcher sends it
back to its post; it walks by its navigation agent and plays by the booleans "Idle", "attack",
"run" and "idle"."""

ARROW = "AssetsPackage/Charactors/Arrow"
GUARD = "AssetsPackage/Charactors/Characterbodyguard"

GUARD_SPEED = 4.0  # a brisk patrol


def arrow():
    return {
        "name": "Arrow",
        "children": [{"name": "Arrow_01", "components": [{"type": "MeshRenderer"}]}],
    }


def guard():
    return {
        "name": "Characterbodyguard", "tag": "Security",
        "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2,
                                                   "isTrigger": True}},
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "NavMeshAgent", "fields": {"speed": GUARD_SPEED, "angularSpeed": 720, "stoppingDistance": 0.1}},
            guard_animator(),
            {"type": "SecurityCtrl"},
        ],
        "children": [{"name": "Character_01", "components": [{"type": "SkinnedMeshRenderer"}]}],
    }


def guard_animator():
    """Any-state switches: each boolean the guard plays brings its own state ("Idle" stands at
    its post, "idle" stops on its patrol)."""
    states = [("Idle", "Idle", True), ("Attack", "attack", True), ("Run", "run", True), ("Stop", "idle", True)]
    return {"type": "Animator", "fields": {"controller": {
        "states": [{"name": name, "length": 1.0, "loop": loop} for name, _, loop in states],
        "parameters": [{"name": flag, "type": "bool"} for _, flag, _ in states],
        "transitions": [{"from": "", "to": name, "conditions": [{"parameter": flag, "mode": "if"}]}
                        for name, flag, _ in states],
        "defaultState": "Idle",
    }}}


def add(c):
    c.files[ARROW] = arrow()
    c.files[GUARD] = guard()
