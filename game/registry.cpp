/*
 * Binds component classes to the text names that scene files use. The binding is a flat run of add
 * calls grouped by area, with the money pickups generated from a slot count instead of written
 * out. The text is what scenes depend on: a C++ class can be renamed freely while its string
 * stays, but a changed string no longer matches the scenes that use it.
 */
#include "game/registry.h"

#include <utility>

#include "game/ads/Ad.h"
#include "game/ads/Banner.h"
#include "game/ads/Interstitial.h"
#include "game/ads/OrvaneAdsExample.h"
#include "game/fitness/ExerciseStation.h"
#include "game/fitness/FitnessSalto.h"
#include "game/hud/ControlsHelp.h"
#include "game/hud/FPSdisplay.h"
#include "game/hud/LevelSounds.h"
#include "game/hud/LossFade.h"
#include "game/hud/LossMeter.h"
#include "game/hud/Minimap.h"
#include "game/hud/TakeScreenshot.h"
#include "game/look/HorseFigure.h"
#include "game/look/PersonFigure.h"
#include "game/look/RidingPose.h"
#include "game/look/CarPaint.h"
#include "game/look/Glint.h"
#include "game/look/Spin.h"
#include "game/look/WorldLabel.h"
#include "game/menu/MenuScript.h"
#include "game/pause/PauseScript.h"
#include "game/pause/PauseScript2.h"
#include "game/pause/Wasted.h"
#include "game/pickups/BuyCounter.h"
#include "game/pickups/MoneyPickup.h"
#include "game/props/AnimatorON.h"
#include "game/props/AudioON.h"
#include "game/settings/SettingRow.h"
#include "game/settings/SettingsPanel.h"
#include "game/state/MoneySave.h"
#include "game/state/SaveGame.h"
#include "game/state/SaveSystem.h"
#include "game/vehicles/FirstVisitSpawner.h"
#include "game/vehicles/HorseControl.h"
#include "game/vehicles/InOutShip.h"
#include "game/vehicles/MotoDest.h"
#include "game/vehicles/ParkedCopyKeeper.h"
#include "game/view/CamFar.h"
#include "game/view/RoofCutaway.h"
#include "game/view/ChangeCamera.h"
#include "game/view/OrbitCamera.h"
#include "game/world/AdditiveLoad.h"
#include "game/world/CleanUpAll.h"
#include "game/world/Go.h"
#include "game/world/LoadCity.h"
#include "game/world/LoadHomeScene.h"
#include "packages/character/UserControl.h"
#include "packages/furnishing/InteriorDisplay.h"
#include "packages/horse/Horse.h"
#include "packages/horse/HorseHud.h"
#include "packages/horse/Paddock.h"
#include "packages/joystick/Joystick.h"
#include "packages/traffic/AIManager.h"
#include "packages/traffic/CarMotor.h"
#include "packages/traffic/ChaseCamera.h"
#include "packages/traffic/ControlManager.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/ShipMotor.h"
#include "packages/traffic/TouchSwitch.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLanes.h"
#include "packages/traffic/VehicleBoarding.h"
#include "packages/traffic/WheelTurn.h"

namespace game {

namespace {
// The 37 pickup classes: `money` (slot 0) and `money1` ... `money36`.
template <int... Slots>
void registerPickups(engine::TypeRegistry& types, std::integer_sequence<int, Slots...>) {
    (types.add<MoneyPickup<Slots>>(Slots == 0 ? std::string("money") : "money" + std::to_string(Slots)), ...);
}
}  // namespace

// A new component needs two things here: its header among the includes above and an add line with
// its scene name. The pickups need neither for a new slot, because their sequence runs from 0 to
// MoneySave::kSlots - 1; with 37 slots the last name is "money36".
void registerTypes(engine::TypeRegistry& types) {
    // State and persistence
    types.add<SaveSystem>("SaveSystem");
    // Pickups and purchase counters find their wallet by looking for this class on the object they
    // refer to, through WalletLink, which gives null when the object has none.
    types.add<MoneySave>("MoneySave");
    types.add<SaveGame>("SaveGame");
    // Pickups and shop
    registerPickups(types, std::make_integer_sequence<int, MoneySave::kSlots>());
    // The four counters are one template with price and flag fixed at compile time: buyMoto is
    // 5000 with ind1, buyRetro1 10000 with ind2, buyRetro2 15000 with ind3 and buyship 7000 with
    // ind4. Each pair makes a distinct type, which is why each can have a name of its own. Two
    // counters given the same price and flag would be the same type.
    types.add<buyMoto>("buyMoto");
    types.add<buyRetro1>("buyRetro1");
    types.add<buyRetro2>("buyRetro2");
    types.add<buyship>("buyship");
    // World and scene flow
    types.add<LoadHomeScene>("LoadHomeScene");
    types.add<LoadCity>("LoadCity");
    types.add<AdditiveLoad>("AdditiveLoad");
    types.add<CleanUpAll>("CleanUpAll");
    types.add<Go>("Go");
    types.add<MenuScript>("MenuScript");
    // Pause, loss and the HUD's overlays
    types.add<PauseScript>("PauseScript");
    // Not derived from PauseScript: the two share only the steps in PauseSteps. The name a scene
    // picks decides whether a gameplay canvas is switched and whether leaving asks for an ad, and
    // only PauseScript has a Canvas1 field to fill.
    types.add<PauseScript2>("PauseScript2");
    types.add<Wasted>("Wasted");
    types.add<LossMeter>("LossMeter");
    types.add<LossFade>("LossFade");
    types.add<TakeScreenshot>("TakeScreenshot");
    types.add<FPSdisplay>("FPSdisplay");
    types.add<ControlsHelp>("ControlsHelp");
    types.add<Minimap>("Minimap");
    types.add<LevelSounds>("LevelSounds");
    types.add<SettingsPanel>("SettingsPanel");
    // One class serves the different rows: a row is told apart by the text in its `setting` field,
    // such as "masterVolume", and not by a class of its own as the pickups are.
    types.add<SettingRow>("SettingRow");
    // Player view
    types.add<PlayerCamera2>("PlayerCamera2");
    types.add<PlayerCamera>("PlayerCamera");
    types.add<ChangeCamera>("ChangeCamera");
    types.add<CamFar>("CamFar");
    types.add<RoofCutaway>("RoofCutaway");
    // Vehicles kept by distance, and the trigger props
    types.add<MotoDest>("MotoDest");
    // The scene name differs from the class name here. Scenes know this class as "Destry2", so the
    // string must not be tidied to match the C++ name.
    types.add<ParkedCopyKeeper>("Destry2");
    // Likewise known to scenes by another name, "inter".
    types.add<FirstVisitSpawner>("inter");
    types.add<HorseControl>("HorseControl");
    types.add<InOutShip>("InOutShip");
    // AnimatorON and AudioON declare no reflect of their own; they work on the animator or sound
    // source of the object they sit on.
    types.add<AnimatorON>("AnimatorON");
    types.add<AudioON>("AudioON");
    // How vehicles, pickups and doors look
    types.add<packages::WheelTurn>("WheelTurn");
    types.add<CarPaint>("CarPaint");
    types.add<Spin>("Spin");
    types.add<Glint>("Glint");
    types.add<WorldLabel>("WorldLabel");
    // The gym's stations
    types.add<FitnessBox>("FitnessBox");
    types.add<FitnessRun>("FitnessRun");
    types.add<FitnessWalk>("FitnessWalk");
    types.add<FitnessSalto>("FitnessSalto");
    // Figures: how people and horses look and move
    types.add<PersonFigure>("PersonFigure");
    types.add<HorseFigure>("HorseFigure");
    types.add<RidingPose>("RidingPose");
    // Advertising
    types.add<Ad>("Ad");
    types.add<OrvaneAdsExample>("OrvaneAdsExample");
    types.add<Banner>("Banner");
    types.add<Interstitial>("Interstitial");
    // Package stand-ins
    types.add<packages::InteriorDisplay>("InteriorDisplay");
    // The namespace is not part of the scene name, so a class in `packages` and one in `game` with
    // the same plain name would claim the same string.
    types.add<packages::UserControl>("UserControl");
    types.add<packages::ControlManager>("ControlManager");
    types.add<packages::AIManager>("AIManager");
    types.add<packages::CarMotor>("CarMotor");
    types.add<packages::VehicleBoarding>("VehicleBoarding");
    types.add<packages::ChaseCamera>("ChaseCamera");
    types.add<packages::ShipMotor>("ShipMotor");
    types.add<packages::TrafficLanes>("TrafficLanes");
    types.add<packages::TrafficCar>("TrafficCar");
    types.add<packages::Pedestrian>("Pedestrian");
    types.add<packages::Joystick>("Joystick");
    types.add<packages::TouchSwitch>("TouchSwitch");
    types.add<packages::Horse>("Horse");
    types.add<packages::HorseHud>("HorseHud");
    types.add<packages::Paddock>("Paddock");
}

}  // namespace game
