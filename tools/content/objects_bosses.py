"""The boss event panel "ShowBossUI" in the landscape layout and the portrait one
("vertical/ShowBossUI_Ver"): the event's title and picture, the reward, the tip, the fight
button, the guard button with its video mark, and the close button."""

from objects_panels import LAYOUTS, UI, button, image, node, portrait, text


def show_boss(layout):
    return node("ShowBossUI", full=True, children=[
        node("Img_Black", full=True, components=[image(color=[0, 0, 0, 0.6])]),
        node("Emp_Ver", (640, 560), (0, 0), [image()], [
            text("Txt_EventName", (0, 230), (560, 60), 38),
            node("Img_Title", (360, 160), (0, 110), [image()]),
            text("Txt_Gold", (0, 0), (420, 60), 40),
            text("Txt_Tips", (0, -70), (560, 60), 26),
            button("Btn_Fight", (-150, -190), (240, 90), [text("Txt_Fight", (0, 0), (220, 80), 30)]),
            button("Btn_Security", (150, -190), (240, 90), [
                text("Txt_Security", (0, 0), (220, 80), 30),
                node("Img_SecurityAd", (48, 48), (100, 35), [image()])]),
            button("Btn_Close", (290, 250), (80, 80))])])


def add(c):
    for layout in LAYOUTS:
        suffix = "_Ver" if portrait(layout) else ""
        c.files[f"{UI}{layout}ShowBossUI{suffix}"] = show_boss(layout)
