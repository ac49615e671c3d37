/*
 * Puts the client together: it registers window templates and scene builders, and connects modules
 * that do not call each other directly. Register stores the templates and builders by name or
 * index, and the objects are made later when a scene or window is built. The start scene's builder
 * calls Compose, which sets the start steps and fills the hooks between store, adverts, menu,
 * battle and bots once per application. Objects meant to outlast a scene are guarded by an
 * instance check, since a scene's builder can run again. Window managers receive lists of template
 * names, which have to match the registered ones.
 */
#include "app/game/SceneSetup.h"

#include <string>
#include <utility>

#include "ads/AdvertisingController.h"
#include "ads/AdvertisingViewer.h"
#include "ads/AnalyticsEvents.h"
#include "ads/InitAdvStep.h"
#include "ads/InitAnalyticsStep.h"
#include "ads/LoadAdvertisingSettingsStep.h"
#include "ads/OfferwallWidget.h"
#include "ads/RateUsManager.h"
#include "ai/EscortBotBehaviourModelSetter.h"
#include "app/game/BattleSceneSetup.h"
#include "app/game/EscortSceneSetup.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/net/NetworkMessageInterceptor.h"
#include "data/GameVersionCheck.h"
#ifdef QUORNIX_DEBUG_ROOM
#include "devtools/debugroom/TestRoom.h"
#endif
#include "data/LocalizationVersionCheck.h"
#include "data/ProfileController.h"
#include "data/ServerConnectStep.h"
#include "data/ServerDataLoadStep.h"
#include "data/UserData.h"
#include "data/UserDataLoadStep.h"
#include "effects/ultas/UltaAssigner.h"
#include "foundation/audio/BackgroundMusicController.h"
#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/scenes/LevelLoader.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/BanCheck.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/start/GameStartController.h"
#include "foundation/start/GoogleAuthStep.h"
#include "foundation/start/LevelLoadStep.h"
#include "foundation/start/PrivacyPolicyStep.h"
#include "foundation/start/ServerCheckStep.h"
#include "foundation/util/TemplateBuilding.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/CharacterAnimatorController.h"
#include "menu/AccountViewController.h"
#include "menu/AccountWindow.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuWindow.h"
#include "menu/MenuTemplates.h"
#include "menu/StartLanguage.h"
#include "menu/TermsWindow.h"
#include "menu/TutorUiBlockHelper.h"
#include "menu/tutorial/TutorialStarter.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/RenderingTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UICamera.h"
#include "store/CurrencyWidget.h"
#include "store/StoreSeams.h"
#include "store/StoreTemplates.h"
#include "store/bank/BankWindow.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/ChestsController.h"
#include "store/herostore/MainMenuCategoryTicketWidget.h"
#include "store/offers/OffersManager.h"
#include "store/purchases/IAPStep.h"
#include "store/purchases/Purchaser.h"
#include "store/rankroad/BattlePassController.h"
#include "store/rankroad/BattlePassWindow.h"

namespace Quornix::Game {

using namespace Foundation;

namespace {
using Engine::GameObject;

// These counts size the loading indicator: five fading bullets and two moving figures, each with
// its own numbered child object.
constexpr int kBulletCount = 5;
constexpr int kCharacterCount = 2;
// Firearm, Melee, Expolde, Electro, Pyro.
constexpr int kHeroCategoryCount = 5;

// Fallback texts by key. AddBuiltInTexts uses an entry only where the localization has no text for
// that key, so a loaded translation wins over the line here.
constexpr std::pair<std::string_view, std::string_view> kBuiltInTexts[] = {
    {"ui.ServiceInfo", "The game server is not available. Please try again later."},
    {"BattleExit", "Exit"},
    {"ui.levelloader.findplayers", "Players found: {0}/{1}"},
    {"ui.levelloader.advice1", "Escort the crab to the enemy castle before the time runs out."},
    {"ui.levelloader.advice2", "Fill your ulta by hitting enemies, then use it when it counts."},
    {"ui.accountwindow.overwrite.confirm",
     "Move this device's progress to your game account? The progress saved there now will be replaced."},
};

// Each lambda is a recipe that fills an empty object when its template is built. The parts are
// made first and then stored in the window's fields, so a new field needs its part created here
// too.
void RegisterWindowTemplates(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(SceneSetup::kConfirmWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* header = AddChild<UI::Label>(go, "Header");
        UI::Button* yes = AddButton(go, "YesButton");
        auto* yesText = AddChild<UI::Label>(*yes->gameObject(), "Label");
        UI::Button* no = AddButton(go, "NoButton");
        auto* window = go.AddComponent<ConfirmWindow>();
        window->_header = header;
        window->_yesButtonText = yesText;
        window->yesButton = yes;
        window->noButton = no;
    });
    resources.RegisterTemplate(std::string(SceneSetup::kWaitingWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* fader = go.AddComponent<UI::TweenAlpha>();
        // The fader sits on the window's own object, beside the panel, so the window and its tween
        // share one game object.
        go.AddComponent<WaitingWindow>()->_fader = fader;
    });
    resources.RegisterTemplate(std::string(SceneSetup::kTermsWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* toggle = AddChild<UI::Toggle>(go, "ConfirmToggle");
        UI::Button* accept = AddButton(go, "AcceptButton");
        auto* window = go.AddComponent<Menu::TermsWindow>();
        window->confirmToggle = toggle;
        window->acceptButton = accept;
        // The handlers keep the bare window pointer, which works because the buttons are children
        // of the object that carries the window.
        AddButton(go, "TermsButton")->onClick.Add([window] { window->OnButtonTermsClick(); });
        AddButton(go, "PrivacyButton")->onClick.Add([window] { window->OnButtonPrivacyPolicyClick(); });
    });
    resources.RegisterTemplate(std::string(SceneSetup::kAccountWindow), [](GameObject& go) {
        // The build has to come first: the lookup below finds the window that it adds. An account
        // view that is missing is skipped.
        Menu::MenuTemplates::BuildAccountWindow(go);
        // Each side shows its profile's rank with the rank road's icon.
        if (auto* window = go.GetComponent<Menu::AccountWindow>())
            for (Menu::AccountViewController* view :
                 {window->googleAccountView.Get(), window->nativeAccountView.Get()})
                if (view) view->rankIconOf = &Store::BattlePassController::GetRankIcon;
    });
    // The menu window's fields are filled from parts made on the spot. The hero slots, their model
    // places and their ticket widgets are parallel lists, filled together in the loop below.
    resources.RegisterTemplate(std::string(SceneSetup::kMainMenuWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<Menu::MainMenuWindow>();
        window->_battle_Button = AddButton(go, "BattleButton");
        window->gameSettings = AddButton(go, "GameSettingsButton");
        window->winStreakButton = AddButton(go, "WinStreakButton");
        window->_offerWidget = Store::StoreTemplates::AddOfferWidget(go)->gameObject();
        // The offer-wall button, its highlight lit while the menu window is on top.
        UI::Button* offerwallButton = AddButton(go, "OfferwallButton");
        auto* offerwall = offerwallButton->gameObject()->AddComponent<Ads::OfferwallWidget>();
        offerwall->_vfx = AddChildObject(*offerwallButton->gameObject(), "Highlight");
        offerwallButton->onClick.Add([offerwall] { offerwall->OnClickButton(); });
        window->_offerwallWidget = offerwallButton->gameObject();
        // The button is made in every build so that the window's field is filled, but it gets its
        // test room only when QUORNIX_DEBUG_ROOM is defined.
        UI::Button* testRoomButton = AddButton(go, "TestRoomButton");
        window->_testRoomButton = testRoomButton->gameObject();
#ifdef QUORNIX_DEBUG_ROOM
        DevTools::TestRoom::AddTo(go, *testRoomButton);
#endif
        auto* camera = AddChild<Engine::Camera>(go, "ModelsCamera");
        // The model camera starts disabled, and the window gets the reference through which it can
        // be switched on.
        camera->SetEnabled(false);
        window->_cameraFor3D = camera;
        // Numbers start at 1 because they are cast straight to ClassCategory, while the lists
        // start at 0. Number 3, for example, makes Slot3 and HeroPlace3 and lands at index 2 of
        // all three lists.
        for (int number = 1; number <= kHeroCategoryCount; ++number) {
            const auto category = static_cast<VantrelLab::Nivorn::ClassCategory>(number);
            UI::Button* slot = AddButton(go, "Slot" + std::to_string(number));
            // The category is captured by value, so each slot keeps its own number after the loop
            // has moved on.
            slot->onClick.Add([window, category] { window->SlotCLick(category); });
            // Slots and shadows start switched off, so an empty menu shows neither until something
            // activates them.
            slot->gameObject()->SetActive(false);
            window->_slotIcons.emplace_back(slot);
            GameObject* anchor = AddChildObject(go, "HeroPlace" + std::to_string(number));
            AddChildObject(*anchor, "Shadow")->SetActive(false);
            window->_parentForChar.emplace_back(anchor->transform());
            window->_ticketWidgets.emplace_back(Store::StoreTemplates::AddTicketWidget(go, category));
        }
        Store::StoreTemplates::AddChestStrip(go);
    });
    // The store and the menu register their own templates here as well. The main menu's window
    // list names some of them, so these calls are needed even though this function makes no use of
    // the result.
    Store::StoreTemplates::RegisterTemplates(resources);
    Menu::MenuTemplates::Register(resources);
}

// The list is taken by value and moved in, so a caller may build it in place or give up its own. A
// window whose template is absent from the list is not known to this scene's manager.
WindowManager* AddWindowManager(GameObject& uiRoot, std::vector<std::string> templates) {
    auto* manager = AddChild<WindowManager>(uiRoot, "WindowManager");
    manager->windowTemplates = std::move(templates);
    return manager;
}

// Shared by the start scene and the loader scene, so a change here shows in both. The caller
// decides whether it starts visible: the start scene switches it off, the loader leaves it on.
LoadingVisualProgress* AddLoadingIndicator(GameObject& parent) {
    auto* progress = AddChild<LoadingVisualProgress>(parent, "LoadingVisualProgress");
    for (int i = 0; i < kBulletCount; ++i) {
        auto* bullet = AddChild<UI::TweenAlpha>(*progress->gameObject(), "Bullet" + std::to_string(i));
        // The sprite goes on the same object as the alpha tween, so the tween has something to
        // fade.
        bullet->gameObject()->AddComponent<UI::Sprite>();
        progress->bullets.emplace_back(bullet);
    }
    for (int i = 0; i < kCharacterCount; ++i) {
        auto* figure = AddChild<LoadingCharacter>(*progress->gameObject(), "Character" + std::to_string(i));
        GameObject& go = *figure->gameObject();
        figure->tween = go.AddComponent<UI::TweenPosition>();
        figure->from = AddChildObject(go, "From")->transform();
        figure->to = AddChildObject(go, "To")->transform();
        // From stays at the local origin and To lies 100 units along x, which gives the figure a
        // path with some length; left alone, both ends would coincide.
        figure->to->SetLocalPosition({100, 0, 0});
        progress->characters.emplace_back(figure);
    }
    return progress;
}

// The menu music and the mixer of the three volumes, kept for the app's life (a later one removes itself).
void AddBackgroundMusic() {
    // The start scene can be built more than once in a run. Finding the controller already there,
    // this leaves the running music and its mixer as they are.
    if (AudioSystem::BackgroundMusicController::Instance()) return;
    GameObject* go = GameObject::Create("BackgroundMusic");
    Engine::Object::DontDestroyOnLoad(go);
    // The mixer has to expose the three volumes under the names PlayerPrefsController uses,
    // because a volume is looked up by that name.
    auto mixer = std::make_shared<Engine::AudioMixer>();
    for (const std::string_view level :
         {PlayerPrefsController::UIVolumeName, PlayerPrefsController::SFXVolumeName,
          PlayerPrefsController::MusicVolumeName})
        mixer->ExposeParameter(std::string(level));
    auto* music = go->AddComponent<AudioSystem::BackgroundMusicController>();
    music->GeneralAudioMixer = std::move(mixer);
    // The menu music is allowed in the main menu scene alone, so the start, loader and battle
    // scenes are not on the list.
    music->AllowableLevels = {SceneSetup::kMainMenuScene};
    auto* menuMusic = go->AddComponent<Engine::AudioSource>();
    // The clip is described by its name and length only; no sound data is attached here.
    menuMusic->clip = std::make_shared<Engine::AudioClip>();
    menuMusic->clip->name = "MenuMusic";
    menuMusic->clip->length = 120;
    menuMusic->loop = true;
    // The source must not start by itself, since this object is created in the start scene, where
    // the menu music is not allowed. Starting it is left to the controller.
    menuMusic->playOnAwake = false;
    music->BackMusicInMenu = menuMusic;
    music->BackMusicListener = go->AddComponent<Engine::AudioListener>();
}

// The start scene: the runner with its indicator, overlay and dialogs, and what lives for the whole run.
void BuildStartScene(Engine::Scene&) {
    // Compose runs before the start controller is created at the end of this builder, so the step
    // list is already set by then. The built-in texts follow at once, so that labels made later
    // find a text.
    SceneSetup::Compose();
    SceneSetup::AddBuiltInTexts();
    GameObject::Create("StartLanguage")->AddComponent<Menu::StartLanguage>();
    AddBackgroundMusic();
    CoroutineTicker::Ensure();
    // The purchaser, the tutorial starter and the offers manager follow one pattern: look for the
    // instance, create it if absent, and keep it across scene loads. Without the check a second
    // visit to this scene would make a second copy.
    if (!Store::Purchaser::Instance()) {
        GameObject* purchaser = GameObject::Create("Purchaser");
        Engine::Object::DontDestroyOnLoad(purchaser);
        purchaser->AddComponent<Store::Purchaser>();
    }
    // The menu tutorials run on the starter through the battle and back: it lives for the app run.
    if (!Education::ZarnMetaTutorial::TutorialStarter::Instance()) {
        GameObject* starter = GameObject::Create("TutorialStarter");
        Engine::Object::DontDestroyOnLoad(starter);
        starter->AddComponent<Education::ZarnMetaTutorial::TutorialStarter>();
    }
    if (!Store::ZarrnOffers::OffersManager::Instance()) {
        GameObject* offers = GameObject::Create("OffersManager");
        Engine::Object::DontDestroyOnLoad(offers);
        offers->AddComponent<Store::ZarrnOffers::OffersManager>();
    }
    Ads::AdvertisingController::Ensure();
    Ads::AdvertisingViewer::Ensure();
    // The parts are created inside the build callback, and the start controller comes last because
    // it takes the indicator and the overlay made before it.
    GameObject::Build("UIRoot", [](GameObject& root) {
        AddInterfaceCamera(root);
        AddWindowManager(root,
                         {std::string(SceneSetup::kConfirmWindow), std::string(SceneSetup::kWaitingWindow),
                          std::string(SceneSetup::kTermsWindow), std::string(SceneSetup::kAccountWindow)});
        LoadingVisualProgress* progress = AddLoadingIndicator(root);
        // The indicator begins hidden; the start controller holds the reference to bring it up.
        progress->gameObject()->SetActive(false);
        auto* overlayPanel = AddChild<UI::Panel>(root, "NoInternet");
        // The panel starts at alpha 0, the same value the tween starts from, so the connection
        // overlay is invisible until it is played and then fades in over half a second.
        overlayPanel->alpha = 0;
        auto* overlay = overlayPanel->gameObject()->AddComponent<UI::TweenAlpha>();
        overlay->from = 0;
        overlay->to = 1;
        overlay->duration = 0.5f;
        auto* runner = AddChild<GameStartController>(root, "GameStartController");
        runner->noInternetGO = overlay;
        runner->loadingVisualProgress = progress;
    });
}

// The loader scene: the overlay that outlives the next scene loads.
void BuildLoaderScene(Engine::Scene&) {
    // The ticker is ensured in the start, loader and main menu builders, so each of these scenes
    // has it whichever is entered first.
    CoroutineTicker::Ensure();
    GameObject::Build("LevelLoader", [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        LoadingVisualProgress* progress = AddLoadingIndicator(go);
        auto* message = AddChild<UI::Label>(go, "LoadingMessage");
        auto* audio = go.AddComponent<Engine::AudioSource>();
        auto clip = std::make_shared<Engine::AudioClip>();
        clip->name = "LoaderFound";
        clip->length = 2;
        audio->clip = clip;
        // The loader component is added after the indicator, the label and the sound source, and
        // then receives all three.
        auto* loader = go.AddComponent<LevelLoader>();
        loader->loadingVisualProgress = progress;
        loader->loadingMessage = message;
        loader->audioSource = audio;
    });
}

// The multiplayer manager and its callback receiver live for the app's life, made on the first visit.
void EnsureMultiplayerManager() {
    // A later visit to the main menu keeps the existing manager, and with it whatever state it
    // holds between battles.
    if (Battle::MultiplayerManager::Instance()) return;
    GameObject* go = GameObject::Create("MultiplayerManager");
    Engine::Object::DontDestroyOnLoad(go);
    go->AddComponent<Battle::NetworkMessageInterceptor>();
    // The maps come from BattleSceneSetup, the same class that registers the battle scenes, so the
    // list is kept in one place.
    go->AddComponent<Battle::MultiplayerManager>()->_mapToLoad = BattleSceneSetup::Maps();
}

// Unlike the start scene, this one does not call Compose, so it counts on the start scene having
// run first in the same application.
void BuildMainMenuScene(Engine::Scene&) {
    CoroutineTicker::Ensure();
    EnsureMultiplayerManager();
    GameObject::Build("UIRoot", [](GameObject& root) {
        // A window the menu should be able to open needs both a registered template and its name
        // in this list. The terms window is missing because the start scene shows it.
        std::vector<std::string> windows{std::string(SceneSetup::kMainMenuWindow),
                                         std::string(SceneSetup::kConfirmWindow),
                                         std::string(SceneSetup::kWaitingWindow),
                                         std::string(SceneSetup::kAccountWindow),
                                         std::string(Menu::MenuTemplates::kGameSettingsWindow),
                                         std::string(Menu::MenuTemplates::kSpeakerWindow),
                                         std::string(Menu::MenuTemplates::kRateUsWindow),
                                         std::string(Foundation::InternetProblemWindow::TemplatePath)};
        for (std::string& window : Store::StoreTemplates::MainMenuWindows())
            windows.push_back(std::move(window));
        // The camera and the window manager are set up before the store parts and MainMenuScene,
        // which comes last and so finds the rest of the root in place.
        AddInterfaceCamera(root);
        AddWindowManager(root, std::move(windows));
        Store::StoreTemplates::AddToMainMenu(root);
        AddChild<Ads::RateUsManager>(root, "RateUsManager");
        AddChild<Menu::TutorUiBlockHelper>(root, "TutorUiBlock");
        AddChild<Menu::MainMenuScene>(root, "MainMenu");
    });
}
}  // namespace

// Texts are stored under the current language, or under English while none is set. If the language
// is Spanish and BattleExit is missing, the Spanish entry becomes the English word Exit, so the
// key still shows something readable.
void SceneSetup::AddBuiltInTexts() {
    for (const auto& [key, text] : kBuiltInTexts)
        if (!UI::Localization::Exists(key))
            UI::Localization::Set(
                UI::Localization::Language().empty() ? "English" : UI::Localization::Language(),
                std::string(key), std::string(text));
    // This comes after the loop, so the English entries already exist when the language is
    // switched to. A language chosen earlier is left alone.
    if (UI::Localization::Language().empty()) UI::Localization::SetLanguage("English");
}

// The order matters: the server connection stands ahead of the user data, and the level load comes
// last, after the terms. A step that needs wiring gets a second argument, a function that sets up
// the step object.
std::vector<StartStepEntry> SceneSetup::StartSteps() {
    return {
        StartStepEntry::Of<GoogleAuthStep>("GoogleAuthStep"),
        StartStepEntry::Of<Data::ServerConnectStep>("ServerConnectStepGO"),
        StartStepEntry::Of<GameStart::ServerCheckStep>("CheckServerAvailability"),
        StartStepEntry::Of<Data::UserDataLoadStep>("UserDataLoadStep"),
        StartStepEntry::Of<BanCheck>("BanCheck"),
        StartStepEntry::Of<Data::GameVersionCheck>("GameVersionCheck"),
        StartStepEntry::Of<Data::ServerDataLoadStep>("ServerDataLoadStep"),
        StartStepEntry::Of<Ads::InitAnalyticsStep>("InitAnalyticsStep"),
        StartStepEntry::Of<Store::IAPStep>("IAPStep"),
        StartStepEntry::Of<Data::LocalizationVersionCheck>("LocalizationVersionCheck"),
        StartStepEntry::Of<Ads::InitAdvStep>("InitAdvStep"),
        StartStepEntry::Of<Ads::LoadAdvertisingSettingsStep>("LoadAdvertisingSettingsStep"),
        StartStepEntry::Of<PrivacyPolicyStep>(
            "PrivacyPolicyStep",
            [](PrivacyPolicyStep& step) {
                step.showTermsWindow = [] {
                    // A rerun after a connection loss finds it up.
                    auto* manager = WindowManager::Instance();
                    // With no manager or no terms window the pointer is null and ShowWindow is
                    // called; it is skipped only when the window is already up, so a rerun does
                    // not open it twice.
                    auto* terms = manager ? manager->GetWindowByType<Menu::TermsWindow>() : nullptr;
                    if (!terms || !terms->isShown) Menu::TermsWindow::ShowWindow();
                };
            }),
        StartStepEntry::Of<RuntimeValues>("RuntimeValuesStep"),
        StartStepEntry::Of<LevelLoadStep>("LevelLoadStep",
                                          [](LevelLoadStep& step) {
                                              // The level is read when the session starts, not
                                              // when the list is built. At build time the user
                                              // data step has not run yet, so a value taken then
                                              // would be too early.
                                              step.onSessionStart = [] {
                                                  Ads::AnalyticsEvents::PlayerStartSessions(
                                                      Data::UserData::CurrentLevel());
                                              };
                                          }),
    };
}

namespace {
// The flag lives in AppStatic rather than in a plain static, so it belongs to the running
// application and a new one composes again.
struct Composed {
    bool done = false;
};
}  // namespace

// Fills the places where one module calls another through a function it was given. A second call
// returns at once, which matters most for the account handler below: it is added, not assigned, so
// running twice would attach it twice.
void SceneSetup::Compose() {
    auto& composed = Engine::AppStatic<Composed>::Get();
    if (composed.done) return;
    // Set before the work starts, so a call that comes back here during composing returns instead
    // of starting over.
    composed.done = true;
    GameStartController::SetStepList(StartSteps());
    Store::ChestsController::AddToUserData();
    // The store calls adverts, analytics and windows through these functions. They look up the
    // instance they need at the time of the call, so it need not exist yet while Compose runs.
    Store::StoreSeams& store = Store::StoreSeams::Current();
    store.onLevelUp = &Ads::AnalyticsEvents::LevelUp;
    store.onRealProductBuy = &Ads::AnalyticsEvents::RealProductBuy;
    // A chest bought for gems is reported twice, once as a chest with its rarity and once as a
    // product with its price. Other gem purchases send the product event alone.
    store.onGemPurchase = [](const Store::GemPurchase& purchase) {
        if (purchase.kind == Store::GemPurchase::Kind::Chest)
            Ads::AnalyticsEvents::BuyChest(purchase.rarity, Data::UserData::CurrentLevel());
        Ads::AnalyticsEvents::HardProductBuy(purchase.productName, purchase.price);
    };
    store.showChestWindow = [](int slot) { Store::ChestWindow::ShowWindow(slot); };
    // An empty category opens the bank without choosing a section.
    store.showBank = [](std::optional<Store::CategoryType> category) {
        if (category)
            Store::BankWindow::ShowWindow(*category);
        else
            Store::BankWindow::ShowWindow();
    };
    store.showRankRoad = [](bool isShowReward) { Store::BattlePassWindow::ShowWindow(isShowReward); };
    // The cast gives null for a null pointer or another kind of window, so both count as not being
    // the rank road.
    store.isRankRoad = [](const Foundation::BaseWindow* window) {
        return dynamic_cast<const Store::BattlePassWindow*>(window) != nullptr;
    };
    // Without a rank road the icon name is empty, so the caller has to cope with an empty string.
    store.myRankIcon = [] {
        const Store::BattlePassController* road = Store::BattlePassController::Instance();
        return road ? road->GetMyRankIcon() : std::string();
    };
    // No viewer counts as no advert ready.
    store.isAdReady = [] {
        const Ads::AdvertisingViewer* viewer = Ads::AdvertisingViewer::Singleton();
        return viewer && viewer->IsAdReady();
    };
    // Without a viewer the failure callback runs, if given, so a player waiting for a reward gets
    // an answer. Both callbacks are moved on and cannot be used here afterwards.
    store.showRewardedAd = [](std::function<void()> success, std::function<void()> failure) {
        if (Ads::AdvertisingViewer* viewer = Ads::AdvertisingViewer::Singleton())
            viewer->Show(std::move(success), std::move(failure));
        else if (failure)
            failure();
    };
    store.initAdServices = [] {
        if (Ads::AdvertisingViewer* viewer = Ads::AdvertisingViewer::Singleton()) viewer->StartInit();
    };
    store.onChestSpeedUp = &Ads::AnalyticsEvents::SpeedUpChest;
    // The window opens only where the scene's manager lists it, as the start and main menu scenes
    // do. Elsewhere the choice is not shown and the error line in the log is the trace of it.
    Data::ProfileController::OnAccountChoiceNeeded().Add([] {
        if (!Menu::AccountWindow::ShowWindow())
            Engine::Log::Error("[Profile] The account window cannot be shown: no window manager has it");
    });
    // Blocking and unblocking are passed as a pair, both from the same helper, so the speaker
    // window can undo what it blocked.
    SpeakerWindow::SetInputBlock(&Menu::TutorUiBlockHelper::TryBlock, &Menu::TutorUiBlockHelper::TryUnlock);
    // The bots' brain, the room analytics and the ulta animations are supplied from here in the
    // same way, which spares the hero and battle code a dependency on those modules.
    Heroes::BotBrain::SetFactory(&AI::EscortBotBehaviourModelSetter::Make);
    Battle::MultiplayerManager::SetAnalytics(
        {&Ads::AnalyticsEvents::CreateRoom, &Ads::AnalyticsEvents::TutorialFirstBattle});
    Heroes::CharacterAnimatorController::SetUltaAnimationSource(
        &Effects::Ulta::UltaAssigner::GetUltaAnimationByID);
}

std::vector<Engine::ApplicationModule> SceneSetup::EngineModules() {
    return {Engine::AddRenderingTypes, Engine::AddAudioTypes};
}

// The modules have to be in the settings before the application is created from them, whereas
// Register works on an application that already exists.
Engine::ApplicationSettings SceneSetup::Settings() {
    Engine::ApplicationSettings settings;
    settings.modules = EngineModules();
    return settings;
}

// Only stores recipes, so nothing is built yet and Compose has not run. The templates are
// registered together with the scenes because the scene builders name them in their window lists.
// The battle and escort setups add their own scenes and objects at the end.
void SceneSetup::Register(Engine::Application& app) {
    RegisterWindowTemplates(app.GetResources());
    Engine::SceneManager& scenes = app.Scenes();
    scenes.Register(kStartScene, "Start", BuildStartScene);
    scenes.Register(kLoaderScene, "LevelLoader", BuildLoaderScene);
    scenes.Register(kMainMenuScene, "MainMenu", BuildMainMenuScene);
    BattleSceneSetup::Register(app);
    EscortSceneSetup::Register(app);
}

}  // namespace Quornix::Game
