"""Wording of the texts the table rows carry (facility names, quest lines, research,
events, shop goods, achievements, mentor and talk lines) in English, Simplified
Chinese and Traditional Chinese.

The generator gives every such text an id of its own; it asks for the wording by
its English form (say) or builds it from the pieces below, and stops on an
English text that has no translation here.
"""

# English -> (Simplified Chinese, Traditional Chinese)
PHRASES = {
    # facilities outside the classrooms
    "Reception desk": ("接待台", "接待台"),
    "Lounge sofa": ("休息沙发", "休息沙發"),
    "Trophy cabinet": ("奖杯柜", "獎盃櫃"),
    "Sealed area": ("封闭区域", "封閉區域"),
    "Research lab": ("研发室", "研發室"),
    "Lift": ("电梯", "電梯"),
    "Drone pad": ("无人机停机坪", "無人機停機坪"),
    "Energy cube": ("能量立方", "能量立方"),
    "Helicopter parking": ("直升机停机位", "直升機停機位"),
    "VIP helipad": ("VIP停机坪", "VIP停機坪"),
    "Balloon room": ("气球室", "氣球室"),
    # facilities of a classroom
    "Student desk": ("课桌", "課桌"),
    "Rest corner": ("休息角", "休息角"),
    "Potted plant": ("盆栽", "盆栽"),
    "Wall poster": ("墙报", "牆報"),
    "Bookshelf": ("书架", "書架"),
    # what each kind of facility does
    "New students sign up here.": ("新学生在这里报到。", "新學生在這裡報到。"),
    "Students learn their powers here and pay tuition.": ("学生在这里修炼超能力并支付学费。",
                                                           "學生在這裡修煉超能力並支付學費。"),
    "One more seat for an eager student.": ("又多了一个给好学学生的座位。", "又多了一個給好學學生的座位。"),
    "The teacher's place. Hire a teacher to run the class.": ("老师的位置，雇一位老师来上课吧。",
                                                              "老師的位置，僱一位老師來上課吧。"),
    "Tired students recharge here between lessons.": ("疲惫的学生在课间来这里充电。", "疲憊的學生在課間來這裡充電。"),
    "Makes the school nicer and earns extra gold.": ("让学校更漂亮，还能多赚金币。", "讓學校更漂亮，還能多賺金幣。"),
    "Opens soon.": ("即将开放。", "即將開放。"),
    "Summon it to give the whole classroom a star, then train the teacher here.": (
        "召唤它让整间教室升一星，之后在这里培训老师。", "召喚它讓整間教室升一星，之後在這裡培訓老師。"),
    "Research new powers and better facilities here.": ("在这里研发新能力和更好的设施。", "在這裡研發新能力和更好的設施。"),
    "Ride up and down between the floors.": ("搭乘电梯往返各个楼层。", "搭乘電梯往返各個樓層。"),
    "Your delivery drones take off and land here.": ("你的送货无人机在这里起降。", "你的送貨無人機在這裡起降。"),
    "Its lights guide the VIP helicopter in.": ("它的灯光引导VIP直升机降落。", "它的燈光引導VIP直升機降落。"),
    "The VIP helicopter lands here with its students.": ("VIP直升机载着学生在这里降落。", "VIP直升機載著學生在這裡降落。"),
    "Pop balloons with your laser eyes and win prizes.": ("用激光眼射气球，赢取奖品。", "用雷射眼射氣球，贏取獎品。"),

    # floor 1's tutorial quests
    "Build the reception desk": ("建造接待台", "建造接待台"),
    "Watch the drones deliver": ("看无人机送货", "看無人機送貨"),
    "Buy a second drone": ("购买第二架无人机", "購買第二架無人機"),
    "Recruit your first student": ("招募第一位学生", "招募第一位學生"),
    "Build the first classroom": ("建造第一间教室", "建造第一間教室"),
    "Train the teacher": ("培养老师", "培養老師"),
    "Upgrade the lounge sofa": ("升级休息沙发", "升級休息沙發"),
    "Upgrade the first classroom": ("升级第一间教室", "升級第一間教室"),
    # the quests that follow
    "Build the next facility": ("建造下一个设施", "建造下一個設施"),
    "Recruit students": ("招募学生", "招募學生"),
    "Upgrade a facility": ("升级一个设施", "升級一個設施"),
    "Level up a research project": ("提升一项研发", "提升一項研發"),
    # event quests
    "Calm the crazy teacher": ("安抚发狂的老师", "安撫發狂的老師"),
    "Calm the crazy student": ("安抚发狂的学生", "安撫發狂的學生"),
    "Put out the fire": ("扑灭火灾", "撲滅火災"),
    "Defeat the fire boss": ("击败火焰首领", "擊敗火焰首領"),
    "Defeat the ice boss": ("击败冰霜首领", "擊敗冰霜首領"),

    # mentor lines raised outside the quests
    "Welcome, headmaster! Let us open the school.": ("欢迎你，校长！我们开学吧。", "歡迎你，校長！我們開學吧。"),
    "Tap the site to start building.": ("点击工地开始建造。", "點擊工地開始建造。"),
    "The VIP helicopter is leaving.": ("VIP直升机要起飞了。", "VIP直升機要起飛了。"),
    "Care for a balloon game?": ("来玩一局气球游戏吗？", "來玩一局氣球遊戲嗎？"),

    # research
    "Student capacity": ("学生容量", "學生容量"),
    "Study seat income": ("学习收入", "學習收入"),
    "Rest fitting income": ("休息收入", "休息收入"),
    "Decoration gold": ("装饰金币", "裝飾金幣"),
    "Construction speed": ("建造速度", "建造速度"),
    "Research speed": ("研发速度", "研發速度"),
    "Offline time": ("离线时长", "離線時長"),
    "Cube capacity": ("方块容量", "方塊容量"),
    "Drone speed and gold": ("无人机速度与金币", "無人機速度與金幣"),

    # timed events and their buttons
    "Free gold": ("免费金币", "免費金幣"),
    "Special students": ("特别学生", "特別學生"),
    "VIP visit": ("VIP来访", "VIP來訪"),
    "Crazy teacher": ("发狂的老师", "發狂的老師"),
    "Crazy student": ("发狂的学生", "發狂的學生"),
    "Fire": ("火灾", "火災"),
    "Fire boss": ("火焰首领", "火焰首領"),
    "Ice boss": ("冰霜首领", "冰霜首領"),
    "Claim x3": ("三倍领取", "三倍領取"),
    "Call the guard": ("叫保安", "叫保全"),

    # shop: skins
    "School uniform": ("校服", "校服"),
    "Sports kit": ("运动服", "運動服"),
    "Lab coat": ("实验服", "實驗服"),
    "Night cape": ("夜行斗篷", "夜行斗篷"),
    "Ice armour": ("寒冰铠甲", "寒冰鎧甲"),
    "Flame suit": ("火焰战衣", "火焰戰衣"),
    "Video star": ("视频明星", "影片明星"),
    "Chemistry teacher": ("化学老师", "化學老師"),
    "Sports teacher": ("体育老师", "體育老師"),
    "Music teacher": ("音乐老师", "音樂老師"),
    "Head teacher": ("班主任", "班導師"),
    "Blue-haired girl": ("蓝发女孩", "藍髮女孩"),
    "Ghost hood": ("幽灵兜帽", "幽靈兜帽"),
    "Balloon cap": ("气球帽", "氣球帽"),
    # shop: goods
    "Gold for a video": ("看视频领金币", "看影片領金幣"),
    "Watch a video and take a pile of gold.": ("看一段视频，领一大堆金币。", "看一段影片，領一大堆金幣。"),
    "Fragments for a video": ("看视频领碎片", "看影片領碎片"),
    "Watch a video and take a skin fragment.": ("看一段视频，领一块皮肤碎片。", "看一段影片，領一塊皮膚碎片。"),
    "Double income": ("双倍收入", "雙倍收入"),
    "Every facility earns twice as much, for good.": ("所有设施永久双倍收入。", "所有設施永久雙倍收入。"),
    "Free drones": ("免费无人机", "免費無人機"),
    "Drones cost nothing and carry one more cube.": ("无人机免费，还能多运一个方块。", "無人機免費，還能多運一個方塊。"),
    "Free students": ("免费学生", "免費學生"),
    "Free recruits every day, and cheaper students.": ("每天免费招生，学生也更便宜。", "每天免費招生，學生也更便宜。"),
    "Cheaper upgrades": ("升级打折", "升級打折"),
    "Every upgrade costs less, for good.": ("所有升级永久降价。", "所有升級永久降價。"),
    "Teacher discount": ("老师优惠", "老師優惠"),
    "Lecterns, teachers and their training cost less.": ("讲台、老师和老师进阶都更便宜。", "講台、老師和老師進階都更便宜。"),
    "VIP invitations": ("VIP邀请函", "VIP邀請函"),
    "VIP students drop by on their own and pay more.": ("VIP学生会主动来访，还付得更多。", "VIP學生會主動來訪，還付得更多。"),
    "Security guard": ("保安", "保全"),
    "A guard patrols the school and fights the bosses.": ("保安巡逻学校并对付首领。", "保全巡邏學校並對付首領。"),
    "Lab equipment": ("实验器材", "實驗器材"),
    "Research is faster and offline income higher.": ("研发更快，离线收入更高。", "研發更快，離線收入更高。"),
    "Master class": ("大师课", "大師課"),
    "Lessons and teacher training earn more.": ("上课和老师进阶赚得更多。", "上課和老師進階賺得更多。"),
    "Starter bundle": ("新手礼包", "新手禮包"),
    "Double income and cheaper upgrades in one pack.": ("双倍收入加升级打折，一次到手。", "雙倍收入加升級打折，一次到手。"),
    "Teacher bundle": ("老师礼包", "老師禮包"),
    "The teacher discount and the master class in one pack.": ("老师优惠加大师课，一次到手。", "老師優惠加大師課，一次到手。"),
    "Automation bundle": ("自动化礼包", "自動化禮包"),
    "Free drones and a security guard in one pack.": ("免费无人机加保安，一次到手。", "免費無人機加保全，一次到手。"),

    # achievements: each line's name and goal
    "Floors opened": ("开放楼层", "開放樓層"),
    "Open more floors of the school.": ("开放学校更多楼层。", "開放學校更多樓層。"),
    "Player level": ("玩家等级", "玩家等級"),
    "Reach a higher player level.": ("达到更高的玩家等级。", "達到更高的玩家等級。"),
    "Special quests": ("特别任务", "特別任務"),
    "Finish more special quests.": ("完成更多特别任务。", "完成更多特別任務。"),
    "Students": ("学生", "學生"),
    "Recruit more students.": ("招募更多学生。", "招募更多學生。"),
    "Drones": ("无人机", "無人機"),
    "Buy more drones.": ("购买更多无人机。", "購買更多無人機。"),
    "Stars": ("星星", "星星"),
    "Collect more classroom stars.": ("收集更多教室星星。", "收集更多教室星星。"),

    # balloon game rewards
    "Clear the balloon levels to win it.": ("通关气球关卡即可赢得。", "通關氣球關卡即可贏得。"),

    # talk bubbles
    "Hi, headmaster!": ("校长好！", "校長好！"),
    "I got it!": ("我学会了！", "我學會了！"),
    "Oops, not again...": ("哎呀，又失败了……", "哎呀，又失敗了……"),
    "I am going crazy!": ("我要发狂啦！", "我要發狂啦！"),
    "Sorry, I feel better now.": ("对不起，我好多了。", "對不起，我好多了。"),
    "Attention, class!": ("同学们，注意听讲！", "同學們，注意聽講！"),
    "Good day, headmaster.": ("校长，您好。", "校長，您好。"),
    "No more homework, ever!": ("再也不布置作业了！", "再也不出作業了！"),
    "Back to the lesson.": ("回来上课吧。", "回來上課吧。"),
    "I am a VIP, you know.": ("我可是VIP哦。", "我可是VIP哦。"),
    "Get out of my way!": ("都给我让开！", "都給我讓開！"),
    "Ouch, that stings!": ("哎哟，好痛！", "哎喲，好痛！"),
    "Ahh, much better.": ("啊，舒服多了。", "啊，舒服多了。"),
}

# Facility names: outside the classrooms by slot number, inside them by kind (a
# classroom's lectern is named after the classroom, below), and the decorations of a
# classroom in turn.
HALL_NAMES = {301: "Reception desk", 302: "Lounge sofa", 303: "Trophy cabinet", 304: "Helicopter parking",
              601: "Research lab", 602: "Lift", 603: "Drone pad", 604: "VIP helipad", 3: "Sealed area"}
ITEM_NAMES = {"rest": "Rest corner", "cube": "Energy cube", "balloon": "Balloon room"}
DECORATION_NAMES = ["Potted plant", "Wall poster", "Bookshelf"]
# What a facility does, by kind ("seat": a classroom's further study seats).
ITEM_DESCRIPTIONS = {
    "reception": "New students sign up here.", "study": "Students learn their powers here and pay tuition.",
    "seat": "One more seat for an eager student.", "lectern": "The teacher's place. Hire a teacher to run the class.",
    "rest": "Tired students recharge here between lessons.", "deco": "Makes the school nicer and earns extra gold.",
    "research": "Research new powers and better facilities here.", "lift": "Ride up and down between the floors.",
    "drone_pad": "Your delivery drones take off and land here.", "sealed": "Opens soon.",
    "parking": "Its lights guide the VIP helicopter in.", "vip_pad": "The VIP helicopter lands here with its students.",
    "balloon": "Pop balloons with your laser eyes and win prizes.",
    "cube": "Summon it to give the whole classroom a star, then train the teacher here.",
}

# The goal of each achievement line, by the line's name.
ACHIEVEMENT_GOALS = {
    "Floors opened": "Open more floors of the school.",
    "Player level": "Reach a higher player level.",
    "Special quests": "Finish more special quests.",
    "Students": "Recruit more students.",
    "Drones": "Buy more drones.",
    "Stars": "Collect more classroom stars.",
}

# The description of each goods row, by its name.
GOODS_DESCRIPTIONS = {
    "Gold for a video": "Watch a video and take a pile of gold.",
    "Fragments for a video": "Watch a video and take a skin fragment.",
    "Double income": "Every facility earns twice as much, for good.",
    "Free drones": "Drones cost nothing and carry one more cube.",
    "Free students": "Free recruits every day, and cheaper students.",
    "Cheaper upgrades": "Every upgrade costs less, for good.",
    "Teacher discount": "Lecterns, teachers and their training cost less.",
    "VIP invitations": "VIP students drop by on their own and pay more.",
    "Security guard": "A guard patrols the school and fights the bosses.",
    "Lab equipment": "Research is faster and offline income higher.",
    "Master class": "Lessons and teacher training earn more.",
    "Starter bundle": "Double income and cheaper upgrades in one pack.",
    "Teacher bundle": "The teacher discount and the master class in one pack.",
    "Automation bundle": "Free drones and a security guard in one pack.",
}

# The power each classroom teaches, by (floor, classroom): its name carries it.
CLASSROOM_POWERS = {
    (1, 1): ("Quantum Tunnel", "量子穿梭", "量子穿梭"),
    (1, 2): ("Mind Control", "精神控制", "精神控制"),
    (2, 1): ("Laser Eyes", "激光眼", "雷射眼"),
    (2, 2): ("Lightning", "闪电", "閃電"),
    (2, 3): ("X-Ray Vision", "透视眼", "透視眼"),
    (3, 1): ("Flying", "飞行", "飛行"),
    (3, 2): ("Invisibility", "隐身", "隱身"),
    (3, 3): ("Shape Shifting", "变形", "變形"),
    (4, 1): ("Material Copy", "物质同化", "物質同化"),
    (4, 2): ("Iron Skin", "钢铁皮肤", "鋼鐵皮膚"),
    (4, 3): ("Flying Arrows", "飞箭", "飛箭"),
    (5, 1): ("Giant Growth", "巨人化", "巨人化"),
    (5, 2): ("Zombie", "僵尸", "殭屍"),
    (5, 3): ("Vampire", "吸血鬼", "吸血鬼"),
    (6, 1): ("Magic", "魔法", "魔法"),
    (6, 2): ("Fire", "火焰", "火焰"),
    (6, 3): ("Golden Touch", "点金术", "點金術"),
}
CLASSROOM = ("{0} classroom", "{0}教室", "{0}教室")

# A mentor line opening a floor's quest: floor, then the quest's line.
FLOOR_LINE = ("Floor {0}: {1}.", "{0}楼：{1}。", "{0}樓：{1}。")

# The value line of a research project, by project function: "{0}" is the value
# its panel fills in (students for capacity, minutes for offline time, cubes for
# cube capacity, percent for the others).
RESEARCH_EFFECT = {
    1: ("Room for {0} more students", "可多容纳{0}名学生", "可多容納{0}名學生"),
    2: ("Study income +{0}%", "学习收入 +{0}%", "學習收入 +{0}%"),
    3: ("Rest income +{0}%", "休息收入 +{0}%", "休息收入 +{0}%"),
    4: ("Decoration gold +{0}%", "装饰金币 +{0}%", "裝飾金幣 +{0}%"),
    5: ("Building speed +{0}%", "建造速度 +{0}%", "建造速度 +{0}%"),
    11: ("Research speed +{0}%", "研发速度 +{0}%", "研發速度 +{0}%"),
    12: ("Offline time +{0} min", "离线时长 +{0}分钟", "離線時長 +{0}分鐘"),
    13: ("Carry {0} more cubes", "多搬{0}个方块", "多搬{0}個方塊"),
    14: ("Drone speed and gold +{0}%", "无人机速度与金币 +{0}%", "無人機速度與金幣 +{0}%"),
}


def say(english):
    """The three languages of a phrase, by its English form."""
    assert english in PHRASES, f"no translation of {english!r}"
    zn, tw = PHRASES[english]
    return (english, zn, tw)


def fill(pattern, *values):
    """A pattern of three languages filled with values, each a plain value or a triple."""
    return tuple(
        pattern[lang].format(*(v[lang] if isinstance(v, tuple) else v for v in values)) for lang in range(3))


def lower_first(text):
    """The English line lowered for use inside a sentence; the Chinese ones as they are."""
    return (text[0][:1].lower() + text[0][1:], text[1], text[2])
