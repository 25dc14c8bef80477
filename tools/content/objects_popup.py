"""The interaction popup "SelectUIOne" (landscape bubble with its list inside, portrait list
handed to the main screen) and its option row "Item_SelectItem", in both layouts, and the
option icons of the sprite folder "SelectTwo"."""

PANELS = "AssetsPackage/GUI/UI_Prefabs/"

# Every option icon the popup names. The three the option table gives only by role:
# clearing every fire, thawing every frozen student, and the balloon mini-game.
ICONS = ["shengji", "miehuo", "jianzao", "xueyuan", "wurenji", "peiyanglaoshi", "tidailaoshi", "guyong",
         "banyun", "dakaibaoxiang", "shangxialou", "yanfa", "fajiangjin", "jianxuefei", "zhishengji", "jiedong",
         "chuansong"]
CLEAR_ALL_FIRES = "miehuo_all"
UNFREEZE_ALL = "jiedong_all"
MINI_GAME = "xiaoyouxi"

STARS = 3  # the floor's star row


def node(name, size=(100, 40), at=(0, 0), components=None, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["rect"] = {"anchoredPosition": [at[0], at[1]], "sizeDelta": [size[0], size[1]]}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def image():
    return comp("Image")


def text(size=24):
    return comp("Text", fontSize=size)


def bools_animator(names, states):
    return comp("Animator", controller={
        "states": [{"name": s, "length": 0.3} for s in states],
        "parameters": [{"name": n, "type": "bool"} for n in names],
        "defaultState": states[0]})


def popup(landscape):
    stars = [node(f"Star{i + 1}", (40, 40), (-50 + 50 * i, 0), [comp("Toggle")]) for i in range(STARS)]
    children = [
        node("Btn_Click", (160, 160), components=[image(), comp("Button")]),
        node("Emp_SelectGroup", (400, 400), (220, 0), [comp("ToggleGroup")], active=False),
        node("Emp_Star", (200, 50), (0, 110), children=stars, active=False),
    ]
    if landscape:
        children[1:1] = [node("Img_Three", (60, 60), (0, 60), [image()]),
                         node("Img_Two", (60, 60), (-50, 40), [image()]),
                         node("Img_One", (60, 60), (50, 40), [image()]),
                         node("Emp_TakeCube", (260, 90), (0, -120), [image(), comp("Button")], children=[
                             node("Txt_SelectName", (240, 40), (0, 18), [text(28)]),
                             node("Txt_No", (240, 30), (0, -22), [text(20)])], active=False)]
    root = {"name": "SelectUIOne", "rect": {"sizeDelta": [200, 200]},
            "components": [bools_animator(["isHide"], ["Show", "Hide"])], "children": children}
    return root


def row(landscape):
    width = 420 if landscape else 640
    children = [
        node("Emp_ToggleLine", (120, 6), (-width / 2, 0), children=[node("Img_ToggleLine", (120, 6), components=[image()])]),
        node("Btn_SelectItem", (width, 110), components=[image(), comp("Button")], children=[
            node("Img_SelectBtn", (width, 110), components=[image(), comp("Animation", clips=[{"name": "press", "length": 0.2}],
                                                                           clip="press", playAutomatically=False)])]),
        node("Img_SelectIco", (80, 80), (-width / 2 + 50, 0), [image()]),
        node("Img_IsAudio", (36, 36), (-width / 2 + 80, 30), [image()], active=False),
        node("Txt_SelectName", (220, 36), (-40, 28), [text(26)]),
        node("Txt_SelectTips", (260, 30), (-20, -4), [text(18)]),
        node("Img_SelectTypeLine", (2, 80), (width / 2 - 120, 0), [image()], active=False),
        node("Img_SelectGoldIcon", (30, 30), (width / 2 - 100, -30), [image()], active=False),
        node("Txt_SelectGold", (120, 30), (width / 2 - 50, -30), [text(22)], active=False),
        node("Txt_No", (240, 30), (-20, -34), [text(20)]),
        node("Img_StarBase", (60, 60), (width / 2 - 40, 28), [image()], children=[
            node("Img_StarProgress", (60, 60), components=[comp("Image", **{"type": 3})]),
            node("Txt_Star", (60, 24), (0, -36), [text(16)])], active=False),
    ]
    return {"name": "Item_SelectItem", "rect": {"sizeDelta": [width, 110]},
            "components": [comp("Toggle"), bools_animator(["isGet", "isCancel"], ["Idle", "Get", "Cancel"]),
                           comp("TweenComponent", id="pulse", kind="punchScale", to=[0.1, 0.1, 0],
                                duration=0.6, loops=-1, autoPlay=False)],
            "children": children}


def add(c):
    for name in ICONS + [CLEAR_ALL_FIRES, UNFREEZE_ALL, MINI_GAME]:
        c.sprite("SelectTwo", name)
    c.files[PANELS + "SelectUIOne"] = popup(True)
    c.files[PANELS + "vertical/SelectUIOne_Ver"] = popup(False)
    c.files[PANELS + "Item_SelectItem"] = row(True)
    c.files[PANELS + "vertical/Item_SelectItem_Ver"] = row(False)
