"""The quest system's world objects under "Charactors/": the quest arrow shown above the item
a quest is about (created once, moved and shown by the quest manager) and the security guard
placed at a floor's guard spot, tagged "Security" so that the floor's fall catcher sends it
back to its post."""

ARROW = "AssetsPackage/Charactors/Arrow"
GUARD = "AssetsPackage/Charactors/Characterbodyguard"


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
            {"type": "SecurityCtrl"},
        ],
        "children": [{"name": "Character_01", "components": [{"type": "SkinnedMeshRenderer"}]}],
    }


def add(c):
    c.files[ARROW] = arrow()
    c.files[GUARD] = guard()
