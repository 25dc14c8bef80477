"""The world's effect templates that the item slots create: the fire on a burning
facility's model and the puff shown where a fire was put out."""

EFFECTS = {
    # on the model while it burns, until the fire is put out
    "effects_8": {"duration": 1.0, "loop": True},
    # shown for 0.6 s where a fire went out (and by the popup's recruit and drone options)
    "effects_1": {"duration": 0.6, "loop": False},
}


def add(c):
    for name, fields in EFFECTS.items():
        c.effects.add(name)
        c.files[f"AssetsPackage/Effect/{name}"] = {
            "name": name, "components": [{"type": "ParticleSystem", "fields": dict(fields)}]}
