"""Templates of the gold and energy pickups and their effects."""


def add(c):
    effect = "AssetsPackage/Effect/"
    # a gold pickup: a small trigger with a kinematic body, so it meets the floors' "GoldPoint" areas
    c.files[effect + "Effect_GetGold"] = {"name": "Effect_GetGold", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.3}},
        {"type": "Rigidbody", "fields": {"isKinematic": True}},
        {"type": "BigGold"}]}
    # the flashes at the avatar when it collects gold (12) or energy (9)
    for name in ("effects_12", "effects_9"):
        c.files[effect + name] = {"name": name, "components": [
            {"type": "ParticleSystem", "fields": {"duration": 0.6, "loop": False}}]}
    # an energy orb: the floor's group "EnergyObjs" holds inactive copies
    c.files["AssetsPackage/Charactors/energy"] = {"name": "energy", "components": [
        {"type": "Animator", "fields": {"controller": {"states": [{"name": "idle", "length": 1, "loop": True}]}}},
        {"type": "EnergyObj"}]}
