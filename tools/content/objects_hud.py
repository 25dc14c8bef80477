"""The main screen's templates (landscape "MainUI", portrait "MainUI_Ver", the wide-tablet
"MainUI_Ipad"), its two gold popups ("Item_AddGold", "Item_AddGetGold") and the two panels
its start opens ("OfflineRawardUI", "FingerUI"), each with its portrait variant.

Every child the main screen looks up is here once, with the component the screen takes
from it. The screen is laid out on a 1280 x 720 reference (720 x 1280 in portrait); the
places are rough: nothing but the tree, the names and the widget kinds is relied upon.
"""

PANELS = "AssetsPackage/GUI/UI_Prefabs/"

# widget kinds: what each child carries
TWEEN_SWELL = {"kind": "scale", "to": [1.15, 1.15, 1], "duration": 0.2, "autoPlay": False}
TWEEN_POP = {"kind": "scale", "useFrom": True, "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.25,
             "autoPlay": False}


def components(kind, name):
    if kind == "text":
        return [{"type": "Text", "fields": {"richText": True}}]
    if kind == "image":
        return [{"type": "Image"}]
    if kind == "button":
        return [{"type": "Image"}, {"type": "Button"}]
    if kind == "toggle":
        return [{"type": "Image"}, {"type": "Toggle"}]
    if kind == "slider":
        return [{"type": "Slider"}]
    if kind == "layout":
        return [{"type": "VerticalLayoutGroup"}]
    if kind in ("tween", "tip"):
        fields = dict(TWEEN_POP if kind == "tip" else TWEEN_SWELL)
        fields["id"] = name
        return [{"type": "Image"}, {"type": "TweenComponent", "fields": fields}]
    if kind == "list":  # the portrait option list: slides in and out on "isHide"
        return [{"type": "Animator", "fields": {"controller": {
            "states": [{"name": "Show", "length": 0.3}, {"name": "Hide", "length": 0.3}],
            "parameters": [{"name": "isHide", "type": "bool"}],
            "transitions": [
                {"from": "Show", "to": "Hide", "conditions": [{"parameter": "isHide", "mode": "if"}]},
                {"from": "Hide", "to": "Show", "conditions": [{"parameter": "isHide", "mode": "ifNot"}]}],
            "defaultState": "Show"}}}]
    assert kind in ("object", "rect"), kind
    return []


def node(name, kind="object", at=(0, 0), size=(120, 60), children=(), anchor=(0.5, 0.5), active=None):
    doc = {"name": name}
    if active is not None:
        doc["active"] = active
    doc["rect"] = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(at),
                   "sizeDelta": list(size)}
    comps = components(kind, name)
    if comps:
        doc["components"] = comps
    if children:
        doc["children"] = list(children)
    return doc


def stretched(name, comps=(), children=()):
    doc = {"name": name, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    if comps:
        doc["components"] = list(comps)
    if children:
        doc["children"] = list(children)
    return doc


def column(names, kind, x, top, step=-50, anchor=(0.5, 0.5), size=(160, 44)):
    """Children of one kind in a column from `top` down."""
    return [node(n, kind, (x, top + i * step), size, anchor=anchor) for i, n in enumerate(names)]


# --- the main screen's children, by group -----------------------------------------

def money_bar():
    """Money, the money-change texts and the two income figures, top centre."""
    surplus = node("Emp_SecRevenueBase", "tween", (0, -60), (260, 50), [
        node("Txt_SecRevenue2", "text", (0, 0), (220, 40)),
        node("Txt_SurplusRevenue", "text", (0, -36), (200, 32), active=False),
        node("Img_RevenueEffBase", "image", (120, 0), (40, 40), active=False),
    ])
    tip = node("Img_RevenueTip", "tip", (0, -150), (420, 120), [
        node("Txt_RevenueTip", "text", (0, 36), (400, 36)),
        node("Txt_SecRevenueTemp", "text", (0, 0), (400, 32)),
        node("Txt_SecRevenueFalseTemp", "text", (0, -36), (400, 32)),
    ])
    return node("Img_TopBase", "image", (0, -40), (560, 70), [
        node("Img_AddLight", "tween", (-200, 0), (60, 60)),
        node("Txt_Gold", "text", (-60, 0), (220, 50)),
        node("Txt_TotalGold", "text", (-60, -30), (220, 24)),
        node("Emp_AddGetGold", "rect", (-60, -70), (220, 40)),
        node("Img_SecRevenueBase", "button", (160, 0), (200, 50), [
            node("Txt_SecRevenue", "text", (0, 0), (180, 40)),
            surplus,
        ]),
        tip,
    ], anchor=(0.5, 1))


def level_and_floor():
    """Player level, floor progress and the building label, top left."""
    return [
        node("Img_LevelBG", "rect", (160, -50), (300, 80), [
            node("Img_progress", "image", (0, -20), (260, 16)),
            node("Txt_progressValue", "text", (0, -20), (260, 20)),
            node("Btn_LevelUp", "button", (120, 10), (60, 60)),
            node("Txt_Up", "text", (120, -24), (80, 24)),
            node("Emp_LevelUp", "object", (120, 40), (60, 30)),
        ], anchor=(0, 1)),
        node("Btn_FloorProgress", "button", (160, -130), (300, 50), [
            node("Txt_FloorProgress", "text", (0, 10), (280, 24)),
            node("Txt_FloorProgressValue", "text", (0, -12), (280, 24)),
            node("Txt_StarProgressValue", "text", (120, -12), (60, 24)),
            node("Img_Star", "object", (-130, 0), (30, 30)),
        ], anchor=(0, 1)),
        node("Txt_ManCount", "text", (160, -180), (300, 36), anchor=(0, 1)),
        node("Emp_BuildLevel", "object", (0, 120), (300, 40), [
            node("Txt_NameAndLv", "text", (0, 0), (300, 36)),
        ]),
        node("Emp_StarEff", "rect", (0, 0), (10, 10)),
    ]


def feature_buttons():
    """The feature buttons with their badges, top right."""
    def feature(name, label, extra=()):
        return node(name, "button", (0, 0), (90, 90), [node(label, "text", (0, -50), (120, 24)), *extra])
    buttons = [
        feature("Btn_Shop", "Txt_Shop", [node("Img_ShopRed", "object", (36, 36), (20, 20), active=False)]),
        feature("Btn_Turntable", "Txt_Turntable", [
            node("Img_Turntable", "tween", (0, 0), (80, 80)),
            node("Img_CanGetTurntable", "tween", (30, 36), (60, 24), [
                node("Txt_CanGetTurntable", "text", (0, 0), (60, 24))]),
        ]),
        feature("Btn_SignIn", "Txt_SignIn", [
            node("Img_CanGetSignIn", "tween", (30, 36), (60, 24), [node("Txt_CanGetSignIn", "text", (0, 0), (60, 24))]),
        ]),
        feature("Btn_Achievement", "Txt_Achievement",
                [node("Img_CanGetAchievement", "object", (36, 36), (20, 20), active=False)]),
        feature("Btn_Notice", "Txt_Notice", [node("Img_CanGetNotice", "object", (36, 36), (20, 20), active=False)]),
        feature("Btn_Revenue", "Txt_Revenue", [node("Img_CanGetRevenue", "object", (36, 36), (20, 20), active=False)]),
        feature("Btn_AddGold", "Txt_CurrTime"),
        node("Btn_AddMan", "button", (0, 0), (90, 90)),
    ]
    for i, b in enumerate(buttons):
        b["rect"]["anchoredPosition"] = [-60 - 100 * (i % 4), -60 - 120 * (i // 4)]
    return node("RightTop", "rect", (-20, -20), (440, 260), buttons, anchor=(1, 1))


def events_and_research():
    """Timed events, the research timer, the quest list and the buff list, left side."""
    return [
        node("Img_EventTitleBase", "rect", (200, -240), (360, 60), [
            node("Txt_EventTitle", "text", (0, 10), (340, 30)),
            node("Txt_EventTips", "text", (0, -16), (340, 24)),
        ], anchor=(0, 1)),
        node("Emp_ResearchTime", "button", (200, -300), (360, 50), [
            node("Slider_Research", "slider", (0, -10), (300, 16)),
            node("Txt_ResearchTime", "text", (0, 10), (300, 24)),
            node("Txt_ResearchSpeed", "text", (120, 10), (120, 24)),
            node("Img_ResearchIcon2", "object", (-160, 0), (40, 40)),
        ], anchor=(0, 1)),
        node("Emp_TaskList", "rect", (200, -420), (360, 200), [
            node("Emp_Group", "layout", (0, 0), (360, 200)),
        ], anchor=(0, 1)),
        node("Emp_BuffLst", "rect", (-80, 0), (120, 400), anchor=(1, 0.5)),
        node("Arrow", "rect", (0, 0), (60, 60)),
    ]


def controls(portrait):
    """Joystick, attack button, the OK and cancel pair and the delivery and reset buttons, bottom."""
    return [
        node("Emp_RockerCtrl", "image", (200, 200), (360, 360), [
            node("Img_RockerBase", "image", (0, 0), (220, 220), [node("Img_Rocker", "image", (0, 0), (100, 100))]),
            node("Img_teachingRocker", "object", (0, 140), (200, 60), active=False),
        ], anchor=(0, 0)),
        node("Btn_Attack", "button", (-160, 160), (140, 140), [
            node("Img_AttackProgress", "image", (0, 0), (140, 140)),
            node("Img_AttackArrow", "rect", (0, 90), (40, 40)),
        ], anchor=(1, 0), active=False),
        node("Emp_OKAndCancel", "object", (-200, 320), (320, 140), [
            node("Btn_Confirm", "button", (80, 0), (120, 120), [
                node("Img_ConfirmBase", "image", (0, 0), (120, 120)),
                node("Img_ConfirmIco", "image", (0, 0), (60, 60)),
            ]),
            node("Btn_Cancel", "button", (-80, 0), (120, 120), [
                node("Img_CancelBase", "image", (0, 0), (120, 120)),
                node("Img_CancelIco", "image", (0, 0), (60, 60)),
            ]),
        ], anchor=(1, 0)),
        node("Btn_Delivery", "button", (-380, 80), (100, 100), [
            node("Txt_Delivery", "text", (0, -56), (120, 24)),
            *([node("Txt_DeliveryValue", "text", (0, -80), (120, 24))] if portrait else []),
        ], anchor=(1, 0)),
        node("Btn_ResetView", "button", (-500, 80), (100, 100), [
            node("Txt_ResetView", "text", (0, -56), (140, 24)),
            *([node("Txt_ResetViewValue", "text", (0, -80), (120, 24))] if portrait else []),
        ], anchor=(1, 0)),
        node("Btn_Alpha", "button", (-620, 80), (100, 100), [node("Img_AlphaIco", "image", (0, 0), (60, 60))],
             anchor=(1, 0)),
        node("Btn_ShowLearning", "button", (-740, 80), (100, 100), anchor=(1, 0)),
        node("Txt_Leave", "text", (0, 60), (200, 36), anchor=(0.5, 0)),
    ]


def settings(portrait):
    """The settings group: sound, vibration, version, copy and developer group."""
    inner = [
        node("Toggle_Audio", "toggle", (0, 60), (200, 50), [
            node("Txt_Audio", "text", (-60, 0), (120, 40)),
            node("Img_AudioOpen", "image", (60, 0), (40, 40)),
            node("Img_AudioClose", "image", (60, 0), (40, 40), active=False),
        ]),
        node("Toggle_Shock", "toggle", (0, 0), (200, 50), [
            node("Txt_Shock", "text", (-60, 0), (120, 40)),
            node("Img_ShockOpen", "image", (60, 0), (40, 40)),
            node("Img_ShockClose", "image", (60, 0), (40, 40), active=False),
        ]),
        node("Txt_Setting", "text", (0, 120), (200, 40)),
        node("Txt_Version", "text", (0, -60), (200, 30)),
        node("Btn_Copy", "button", (0, -100), (200, 40), [node("Txt_CopyNum", "text", (0, 0), (200, 30))]),
        node("Emp_System", "object", (0, -150), (200, 40), active=False),
    ]
    if portrait:
        inner += [node("Btn_Quit", "button", (0, -200), (200, 40)),
                  node("Btn_UserAgreement", "button", (-60, -250), (110, 40)),
                  node("Btn_Privacy", "button", (60, -250), (110, 40))]
        return [node("Btn_Setting", "button", (-60, 60), (80, 80), anchor=(1, 0)),
                node("Img_Setting", "button", (0, 0), (360, 600), inner, active=False)]
    base = node("Img_SettingBase", "tip", (0, 0), (360, 520), [
        *inner,
        node("Btn_SettingClose", "button", (150, 230), (50, 50)),
        node("Txt_Alpha", "text", (0, 180), (200, 30)),
    ])
    return [node("Btn_Setting", "button", (-60, 60), (80, 80), anchor=(1, 0)),
            node("Btn_CancelSetting", "button", (0, 0), (1280, 720), [base], active=False),
            node("Img_Setting", "button", (-160, 60), (80, 80), anchor=(1, 0))]


def portrait_list():
    return [
        node("Emp_SelectTwoLst", "list", (0, 300), (700, 300), [
            node("Emp_SelectTwoLstItemBase", "rect", (0, 0), (700, 300), [
                node("Emp_SelectTwoLstItem", "object", (0, 0), (700, 300)),
            ]),
        ], anchor=(0.5, 0)),
        node("Txt_NameAndLvBase", "text", (0, 200), (400, 36)),
    ]


def main_screen(name, portrait):
    children = [money_bar(), *level_and_floor(), feature_buttons(), *events_and_research(),
                *controls(portrait), *settings(portrait)]
    if portrait:
        children += portrait_list()
    else:
        children.append(node("Txt_NameAndLv2", "text", (0, 160), (400, 36)))
    return stretched(name, children=children)


# --- the gold popups and the two panels the start opens ---------------------------

def add_gold(name):
    """The world gold label: coloured text over its plain outline layer, in a clip of 1.2 s."""
    return node(name, "rect", (0, 0), (240, 60), [
        {"name": "Emp_AddGold", "rect": {"sizeDelta": [240, 60]},
         "components": [{"type": "Animation", "fields": {"clips": [{"name": "AddGold", "length": 1.2}],
                                                         "playAutomatically": False}}],
         "children": [
             {"name": "Txt_GoldBase", "rect": {"sizeDelta": [240, 60]},
              "components": [{"type": "Text", "fields": {"richText": False}}]},
             {"name": "Txt_Gold", "rect": {"sizeDelta": [240, 60]},
              "components": [{"type": "Text", "fields": {"richText": True}}]},
         ]},
    ])


def add_get_gold(name):
    """The money-change text under the money counter, in a clip of 0.45 s."""
    doc = node(name, "rect", (0, 0), (220, 40), [node("Text_Value", "text", (0, 0), (220, 40))])
    doc["components"] = [{"type": "Animation", "fields": {"clips": [{"name": "AddGetGold", "length": 0.45}],
                                                          "playAutomatically": False}}]
    return doc


def add(c):
    c.files[PANELS + "MainUI"] = main_screen("MainUI", portrait=False)
    c.files[PANELS + "Ipad/MainUI_Ipad"] = main_screen("MainUI_Ipad", portrait=False)
    c.files[PANELS + "vertical/MainUI_Ver"] = main_screen("MainUI_Ver", portrait=True)
    for variant, suffix in (("", ""), ("vertical/", "_Ver")):
        c.files[PANELS + variant + "Item_AddGold" + suffix] = add_gold("Item_AddGold" + suffix)
        c.files[PANELS + variant + "Item_AddGetGold" + suffix] = add_get_gold("Item_AddGetGold" + suffix)
        # the offline panel covers the screen; the tutorial pointer's layer must let every touch through
        c.files[PANELS + variant + "OfflineRawardUI" + suffix] = stretched("OfflineRawardUI" + suffix,
                                                                          [{"type": "Image"}])
        c.files[PANELS + variant + "FingerUI" + suffix] = stretched("FingerUI" + suffix)
