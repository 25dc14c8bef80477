"""The cargo lift's material cube and the delivery drone, as character templates."""

CUBE_SIZE = 0.7        # the stack's pitch is 0.748: a small gap between cubes
DRONE_MODELS = 3       # one cube, two cubes, three or more: the model shows what a drone carries


def cube():
    """A material cube: the lift gives each its colour through the renderer's own material."""
    s = CUBE_SIZE
    return {"name": "cube", "transform": {"scale": [s, s, s]}, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"}]}


def drone():
    """A drone: its first three children are its models, each with the grabber "paws"."""
    models = [{"name": f"Drone_{i}", "active": i == 1, "components": [
        {"type": "MeshFilter", "fields": {"mesh": f"Drone_{i}"}}, {"type": "MeshRenderer"}],
        "children": [{"name": "paws", "transform": {"position": [0, -0.4, 0]}}]}
        for i in range(1, DRONE_MODELS + 1)]
    return {"name": "DroneRoot", "children": models}


def add(c):
    c.files["AssetsPackage/Charactors/cube"] = cube()
    c.files["AssetsPackage/Charactors/DroneRoot"] = drone()
    # the flash at a pad when a drone is bought
    c.files["AssetsPackage/Effect/effects_2"] = {"name": "effects_2", "components": [
        {"type": "ParticleSystem", "fields": {"duration": 0.6, "loop": False}}]}
