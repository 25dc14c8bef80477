"""The school world's floor panels as templates: the floor strip, the floor star-up, the
free view, the energy cube and the classroom star reward, each in the landscape layout
and the portrait one ("vertical/<name>_Ver"); the classrooms' cutscene overlays; and the
few small templates those panels open whose own owners have not made them yet."""

UI = "AssetsPackage/GUI/UI_Prefabs/"
EFFECTS = "AssetsPackage/GUI/UIEffect/"

# the two layouts: the canvas each is drawn for
LAYOUTS = {"": (1280, 720), "vertical/": (720, 1280)}

FLOORS = 6
CLIP_SECONDS = 4.0   # the cutscene overlays' clip length

# diploma animation name by lectern, as the quest manager names them
DIPLOMAS = ["QuantumTunnel", "MindControl", "LaserEyes", "Lightning", "X-RayVision", "Flying", "Invisibility",
            "Transformation", "MidasTouch", "MaterialAssimilation", "IronSkin", "FlyingArrow", "GreenGiant",
            "Zombie", "Vampire", "Magic", "Fire"]


def node(name, size=None, at=None, components=None, children=None, active=None, full=False):
    """A UI object: a rectangle of `size` at `at` (from its parent's centre), or stretched over
    its parent with `full`."""
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if full:
        o["rect"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    else:
        rect = {}
        if at is not None:
            rect["anchoredPosition"] = [at[0], at[1]]
        rect["sizeDelta"] = list(size or (100, 40))
        o["rect"] = rect
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def image(**fields):
    return comp("Image", **fields)


def text(name, at, size=(400, 50), font=30, active=None):
    return node(name, size, at, [comp("Text", fontSize=font, alignment=4)], active=active)


def button(name, at, size=(260, 90), children=None):
    return node(name, size, at, [image(), comp("Button")], children)


def animator(bools):
    return comp("Animator", controller={"states": [{"name": "idle", "length": 1, "loop": True}],
                                        "parameters": [{"name": b} for b in bools]})


def panel(name, layout, children, components=None):
    return node(name, full=True, components=components or [image(color=[0, 0, 0, 0.6])], children=children)


def portrait(layout):
    return layout == "vertical/"


# ---------------------------------------------------------------- the floor strip


def change_scene(c, layout):
    w, h = LAYOUTS[layout]
    tall = portrait(layout)
    strip_w, strip_h = (300, 700) if tall else (260, 560)
    strip_x = -180 if tall else -380
    side_x = 150 if tall else 220
    # the strip's top is floor 6: the pictures in reverse hierarchy order are floors 1 to 6
    pictures = [node(f"Floor{f}", (strip_w - 20, strip_h - 40), (0, strip_h * (f - 1 - (FLOORS - 1) / 2)),
                     [image(sprite=f"AssetsPackage/GUI/UIRes/ChangeScene/{c.sprite('ChangeScene', f'ENFloor{f}')}")])
                for f in range(FLOORS, 0, -1)]
    content = node("Content", (strip_w, strip_h * FLOORS), (0, 0), children=pictures)
    strip = node("Scroll View", (strip_w, strip_h), (strip_x, 0),
                 [image(color=[1, 1, 1, 0.1]), comp("ScrollRect", content="Viewport/Content", horizontal=False)],
                 [node("Viewport", full=True, children=[content])])
    lift = node("Lift", (200, 300), (strip_x + strip_w / 2 + 110, 0), children=[
        node("L_stairs", (200, 300), (0, 0), [comp("MeshFilter", mesh="Lift1")]),
        node("3dtext_1", (80, 60), (0, 120), [comp("Label3D", text="1")])])
    lines = [text(n, (0, 100 - 50 * i), (520, 44), 26) for i, n in enumerate(
        ["Txt_RoleLv", "Txt_BuildProgress", "Txt_StudentCount", "Txt_LvProgress"])]
    lock = node("Img_Lock", (560, 300), (side_x, 40), [image(color=[0, 0, 0, 0.3])],
                [text("Txt_LockValue", (0, 130), (400, 44), 28)] + lines)
    action = node("Btn_Lock", (300, 100), (side_x, -h / 2 + 140), children=[
        button("Btn_Lock2", (0, 0), (300, 100), [
            text("Txt_IntoFloor", (0, 0), (280, 80), 36),
            node("Emp_Gold", (280, 90), (0, 0), children=[
                text("Txt_value", (0, 20), (260, 44), 30), text("Txt_Gold", (0, -22), (260, 40), 26)])])])
    children = [
        node("Img_Base", full=True, components=[image()]),
        node("Img_Base2", (w, 160), (0, h / 2 - 80), [image()]),
        text("Txt_Title", (0, h / 2 - 60), (400, 70), 44),
        text("Txt_Tips", (strip_x, -strip_h / 2 - 40), (420, 44), 24),
        strip,
        lift,
        text("Txt_Floor", (side_x, h / 2 - 170), (200, 80), 56),
        text("Txt_StarTxt", (side_x - 80, h / 2 - 240), (200, 44), 26),
        text("Txt_StarNum", (side_x + 80, h / 2 - 240), (120, 44), 26),
        text("Txt_CurrProgress", (side_x, 40), (300, 80), 48),
        lock,
        action,
        button("Btn_Close", (w / 2 - 70, h / 2 - 70), (90, 90)),
        node("Emp_First", (300, 120), (strip_x, -strip_h / 2 + 60), [image()], active=False),
        node("heiren", full=True, components=[image(color=[0, 0, 0, 1])], active=False),
    ]
    root = panel("ChangeSceneUI", layout, children,
                 [image(color=[0, 0, 0, 0.6]), animator(["isHide", "isHide2", "isShow1", "isShow2"])])
    return root


# ---------------------------------------------------------------- the small panels


def up_star(layout):
    return panel("UpStarUI", layout, [node("Img_Base", (620, 420), (0, 0), [image()], [
        text("Txt_EventName", (0, 150), (560, 60), 36),
        text("Txt_GoldValue", (0, 30), (420, 60), 40),
        button("Btn_TenGetReward", (0, -120), (300, 100), [text("Txt_TenGetValue", (0, 0), (280, 80), 30)]),
        button("Btn_Close", (280, 180), (80, 80))])])


def free_view(layout):
    w, h = LAYOUTS[layout]
    return node("FreeViewUI", full=True, children=[
        node("Emp_RockerCtrl", full=True, components=[image(color=[0, 0, 0, 0])]),
        button("Btn_LeaveClass", (w / 2 - 160, -h / 2 + 90), (240, 90), [text("Txt_Leave", (0, 0), (220, 80), 32)]),
        text("Txt_Tips", (0, h / 2 - 80), (600, 60), 28),
        node("Img_Finger", (120, 120), (0, -100), [image()], active=False)])


def power_cube(layout):
    return node("PowerCubeUI", full=True, children=[
        node("Img_Black", full=True, components=[image(color=[0, 0, 0, 0.6]), comp("Button")]),
        node("Emp_Ver", (600, 460), (0, 0), [image()], [
            text("Txt_EventName", (0, 170), (520, 60), 36),
            text("Txt_Gold", (0, 50), (520, 120), 26),
            button("Btn_GetReward", (0, -130), (300, 100), [text("Txt_GetValue", (0, 0), (280, 80), 30)]),
            button("Btn_Close", (270, 200), (80, 80))])])


def classroom_up_star(layout):
    return node("ClassroomUpStarUI", full=True, children=[
        node("Img_Black", full=True, components=[image(color=[0, 0, 0, 0.6]), comp("Button")]),
        node("Emp_Ver", (640, 520), (0, 0), [image()], [
            text("Txt_EventName", (0, 200), (560, 60), 38),
            text("Txt_Value", (0, 110), (520, 50), 30),
            text("Txt_Gold", (0, 30), (420, 60), 40),
            button("Btn_NorGet", (-150, -150), (240, 90), [text("Txt_NorValue", (0, 0), (220, 80), 30)]),
            button("Btn_GetRewardTen", (150, -150), (240, 90), [text("Txt_GetTenValue", (0, 0), (220, 80), 30)]),
            button("Btn_Close", (290, 230), (80, 80))])])


def opened_by_panels(layout):
    """Panels the classrooms and the free view open, kept plain until their owners build
    them: the classroom bonus label and the tutorial panel."""
    label = node("Item_ClassroomAdd", (220, 60), components=[comp("Image", raycastTarget=False)],
                 children=[text("Txt_Value", (0, 0), (220, 60), 28)])
    teaching = node("TeachingUI", full=True, components=[image(color=[0, 0, 0, 0.3])])
    return {"Item_ClassroomAdd": label, "TeachingUI": teaching}


# ---------------------------------------------------------------- cutscene overlays


def words(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0 and name[i - 1] not in "-":
            out += " "
        out += ch
    return out


def overlay(c, diploma):
    label = c.text((f"{words(diploma)} class is open!", "新教室开课啦！", "新教室開課啦！"))
    clips = [{"name": "Hor", "length": CLIP_SECONDS}, {"name": "Ver", "length": CLIP_SECONDS}]
    return node(f"{diploma}DiplomaAnim", full=True, components=[
        comp("Animation", clips=clips, clip="Hor", playAutomatically=False),
        comp("ClassroomAnimUI", LanguageID=label, text1="Txt_1", text2="Txt_2")], children=[
        text("Txt_1", (0, 120), (900, 120), 60), text("Txt_2", (0, -120), (900, 120), 60)])


# ---------------------------------------------------------------- the lift model of the floor strip


def lift_models():
    """The floor strip's lift model per floor: only its mesh is read."""
    return {f"AssetsPackage/Charactors/Lift{f}": {"name": f"Lift{f}", "components": [comp("MeshFilter", mesh=f"Lift{f}")]}
            for f in range(1, FLOORS + 1)}


# the interface effects the panels show: the gold of a reward, the unlock's level-up burst
UI_EFFECTS = ["effects_3", "effects_4_Hor", "effects_4_Ver"]


def ui_effect(name):
    return {"name": name, "components": [comp("ParticleSystem", duration=2.5, loop=False)]}


def add(c):
    for name in UI_EFFECTS:
        c.effects.add(name)
        c.files[f"AssetsPackage/Effect/{name}"] = ui_effect(name)
    for layout in LAYOUTS:
        suffix = "_Ver" if portrait(layout) else ""
        made = {"ChangeSceneUI": change_scene(c, layout), "UpStarUI": up_star(layout), "FreeViewUI": free_view(layout),
                "PowerCubeUI": power_cube(layout), "ClassroomUpStarUI": classroom_up_star(layout)}
        made.update(opened_by_panels(layout))
        for name, doc in made.items():
            c.files[f"{UI}{layout}{name}{suffix}"] = doc
    # the tutorial panel's landscape layout on tablets
    c.files[f"{UI}Ipad/TeachingUI_Ipad"] = opened_by_panels("")["TeachingUI"]
    for diploma in DIPLOMAS:
        c.files[f"{EFFECTS}{diploma}DiplomaAnim"] = overlay(c, diploma)
    c.files.update(lift_models())
