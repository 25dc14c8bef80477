#pragma once
// The loading screen of the start scene: a scene singleton on a panel that the
// start scene places (the panel manager never opens it). From Go the bar fills
// slowly and the text stops at 99 %; SetOver(true) runs it quickly to 100 %,
// then the screen closes, except on a new player's first run: there it waits on
// the start button, which plays the 27 s opening film (skippable). Both ends of
// the film enter the tutorial. Closing puts the player's skin on the avatar.
//
// The start button acts once: its first press switches it off. The skip hides
// the film rather than destroying it, so the effect pool's own return at the
// end of the film's time takes it back as usual. The tutorial is entered once a
// run: the skip enters it only while the quest manager's end of the film is
// still to come (a timer of the same length started beside it tells).

#include <optional>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

class LoadingUI_UICtrl : public SceneSingleton<LoadingUI_UICtrl> {
 public:
  static constexpr float kSlowStep = 0.0008f;          ///< bar fill per frame while loading
  static constexpr float kFastStep = 0.04f;            ///< bar fill per frame once the floor is ready
  static constexpr float kSlowCap = 99.0f;             ///< percent the text shows at most while loading
  static constexpr float kFigureFrameSeconds = 0.05f;  ///< seconds of game time per frame of the figure
  static constexpr int kFigureFrames = 8;
  static constexpr int kOldSaveBuildCount = 2;      ///< built items on the floor that mark a player of an older version
  static constexpr float kFilmSeconds = 27.0f;      ///< seconds of game time the film plays
  static constexpr int kSecondCaptionKey = 100444;  ///< language key of Txt_
  static constexpr const char* kFilm = "Opening";   ///< the film effect of the landscape interface
  static constexpr const char* kFilmPortrait = "Opening2";  ///< the film effect of the portrait interface
  static constexpr const char* kFilmSound = "Sounds/EntryAnimation.mp3";

  // widgets (set in the scene)
  engine::Ref<engine::Slider> Slider_Progress;  ///< the bar, range 0..1
  engine::Ref<engine::Text> Txt_Progress;       ///< the percentage, "{0}%"
  engine::Ref<engine::Text> Txt_StartGame;      ///< caption of the start button
  engine::Ref<engine::Image> Img_Logo;
  engine::Ref<engine::Image> Img_LittleMan;    ///< the running figure
  engine::Ref<engine::Button> Btn_Begin;       ///< start button of a first run, hidden until then
  engine::Ref<engine::Transform> Emp_Loading;  ///< bar, logo, tip and figure; hidden when the film starts
  engine::Ref<engine::Text> Txt_Tips;
  engine::Ref<engine::Text> Txt_;  ///< second caption shown with the start button

  // fill
  float value = 0;       ///< fill level of the bar; not bounded by 1
  float progress = 0;    ///< the percent shown
  bool StartGo = false;  ///< slow fill running
  bool isOver = false;   ///< fast fill running

  // film and figure
  engine::Ref<engine::Button> Btn_Anim;     ///< skip button of the film, hidden until it plays
  std::vector<std::string> sprites;         ///< store paths of the figure's kFigureFrames frames
  int index = 0;                            ///< the figure's current frame
  float OutTime = 0;                        ///< seconds of game time since the figure's last frame change
  engine::Ref<engine::GameObject> opening;  ///< the film while it plays
  int LanguageID = 10002;                   ///< language key of the start button's caption
  bool isHor = false;                       ///< belongs to the landscape interface (set in the scene)
  int SoundId = 0;                          ///< effect source of the film's sound, for stopping it

  ENGINE_FIELDS(LoadingUI_UICtrl, Slider_Progress, Txt_Progress, Txt_StartGame, Img_Logo, Img_LittleMan, Btn_Begin,
                Emp_Loading, Txt_Tips, Txt_, Btn_Anim, sprites, LanguageID, isHor)

  // hooks
  /// The scene-singleton rule, then the two buttons' listeners and LoadingLogo.
  void OnCreated() override;
  void OnFrame() override;  ///< slow fill, fast fill and close, running figure, in that order
  /// A close (not the scene's teardown) of the screen of the current layout:
  /// recomputes the owned goods' effects and dresses the avatar in the worn skin.
  void OnDestroyed() override;

  // loading
  void Go();  ///< starts the slow fill; the game entry calls it once
  /// Stops the slow fill; true starts the fast fill. The quest manager calls it
  /// with true once the first floor's students are in place.
  void SetOver(bool over);
  void LoadingLogo();  ///< logo and tip by the device's language

  // opening film
  void StartOpenAnim();  ///< the start button of a first run
  void Anim();           ///< the film's skip button

  /// The camera background of a floor: floors 1..6, nothing for any other.
  static std::optional<engine::Color> FloorColor(int floor);

 private:
  void InitLangeuage();          ///< the start button's two captions
  void ChangeFloorColor();       ///< the main camera's background by the current floor
  void ShowProgress(float cap);  ///< bar and text from value, the text's percent at most `cap`
  void RunFigure();
  /// Ends the screen by one of its own paths; only those dress the avatar.
  void Close();
  engine::Routine CloseAfterFilm();

  engine::Routine FilmEndOfQuests();

  bool closing_ = false;                 ///< Close ran: OnDestroyed applies the skin
  engine::RoutineHandle questsFilmEnd_;  ///< runs until the quest manager's own end of the film has entered the tutorial
};
