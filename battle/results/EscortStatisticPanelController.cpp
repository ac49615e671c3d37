/*
 * Fills, orders and slides a two-team score table. The panel takes its data from the room's
 * properties or from arguments, puts each player's row in the ally or enemy grid, and later
 * refills rows by their child position. A row turns one player's figures into label text. The grid
 * component reads the total back from that text and sorts only the on-screen positions; the child
 * order must stay untouched because refills index into it. A separate component slides the table
 * into place and enables the grid colliders when it stops.
 */
#include "battle/results/EscortStatisticPanelController.h"

#include <algorithm>
#include <charconv>

#include "battle/net/MultiplayerManager.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

namespace {
std::string Number(long long n) {
    return std::to_string(n);
}

// The first name entry of the player id; a player the names do not know reads as nameless and of no team.
HeroNameTeamRatingData NameOf(const std::vector<HeroNameTeamRatingData>& names, std::int16_t playerId) {
    for (const auto& name : names)
        if (name.PlayerID == playerId) return name;
    return HeroNameTeamRatingData(playerId);
}

// Ordering follows the displayed text rather than the raw figures. A missing row, component or
// label gives 0, and so does text that does not begin with a number, since from_chars then reports
// an error.
long long ReadTotal(const Engine::Transform* row) {
    const auto* element = row ? row->gameObject()->GetComponent<EscortResultElementController>() : nullptr;
    const UI::Label* total = element ? element->_TotalText.Get() : nullptr;
    if (!total) return 0;
    long long value = 0;
    const char* begin = total->text.data();
    const auto [end, error] = std::from_chars(begin, begin + total->text.size(), value);
    return error == std::errc() ? value : 0;
}
}  // namespace

// ---- One row

long long EscortResultElementController::Total(const EscortHeroData& d) {
    // Kills, assists and deaths are widened before multiplying so that large counts cannot
    // overflow int. With 3 kills, 2 assists, 14 escort points and 4 deaths: 30 + 6 + 2 - 20 = 18,
    // the 14 / 5 being cut to 2.
    return static_cast<long long>(d.Kills) * 10 + static_cast<long long>(d.Assists) * 3 + d.EscortPoints / 5 -
           static_cast<long long>(d.Death) * 5;
}

std::string EscortResultElementController::TotalText(const EscortHeroData& data) {
    const long long total = Total(data);
    // The grid reads this text back, so every negative total ranks equal to a real zero.
    return total < 0 ? "0" : Number(total);
}

// MakeRow's fallback when no template is registered. The component and the background sit on the
// row object itself, each label on a child of its own.
void EscortResultElementController::Build(Engine::GameObject& row) {
    auto* element = row.AddComponent<EscortResultElementController>();
    element->_Background.Reset(row.AddComponent<UI::Sprite>());
    const auto label = [&](const char* name, Engine::Ref<UI::Label>& into) {
        Engine::GameObject::Build(
            name, [&](Engine::GameObject& g) { into.Reset(g.AddComponent<UI::Label>()); }, row.transform());
    };
    label("Nickname", element->_NicknameText);
    label("Kills", element->_KillText);
    label("Deaths", element->_DeathText);
    label("Assists", element->_AssistText);
    label("EscortPoints", element->_EscortpointsText);
    label("Total", element->_TotalText);
}

void EscortResultElementController::SetRowStatistick(const EscortHeroData& d,
                                                     const HeroNameTeamRatingData& n) {
    const auto set = [](const Engine::Ref<UI::Label>& label, std::string text) {
        // An unset label is skipped, so a row may lack some columns.
        if (auto* l = label.Get()) l->text = std::move(text);
    };
    set(_NicknameText, n.Nickname);
    set(_KillText, Number(d.Kills));
    set(_DeathText, Number(d.Death));
    set(_AssistText, Number(d.Assists));
    set(_EscortpointsText, Number(d.EscortPoints));
    set(_TotalText, TotalText(d));
    // Recoloured with every refresh, so a row never keeps a stale look.
    ApplyColor();
}

void EscortResultElementController::ApplyColor() {
    UI::Sprite* background = _Background.Get();
    if (!background) return;
    if (Ally) background->color = _AllyColor;
    if (Enemy) background->color = _EnemyColor;
    if (ME) background->color = _MyColor;
}

void EscortResultElementController::Start() {
    // The object takes its name from the nickname label once; later refills change the label only.
    if (auto* nick = _NicknameText.Get()) gameObject()->SetName(nick->text);
    ApplyColor();
}

// ---- The grid's order

int EscortResultRefrestGrid::SortByNameDesc(const Engine::Transform* a, const Engine::Transform* b) {
    // Despite the name, this compares totals. With a at 18 and b at 40 the difference is 22, the
    // result is 1 and b goes first. Only the sign is returned, so a large difference is not
    // narrowed to int.
    const long long d = ReadTotal(b) - ReadTotal(a);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

void EscortResultRefrestGrid::LayOut(std::vector<Engine::Transform*>& rows) const {
    rows.clear();
    for (int i = 0; i < transform()->ChildCount(); ++i) {
        Engine::Transform* child = transform()->GetChild(i);
        // Inactive rows take no place in the layout, so they leave no gap.
        if (child->gameObject()->ActiveSelf()) rows.push_back(child);
    }
    // A stable sort keeps rows with equal totals in child order, so ties do not swap places from
    // frame to frame.
    std::stable_sort(rows.begin(), rows.end(), [](const Engine::Transform* a, const Engine::Transform* b) {
        return SortByNameDesc(a, b) < 0;
    });
}

std::vector<Engine::Transform*> EscortResultRefrestGrid::LaidOut() const {
    std::vector<Engine::Transform*> rows;
    LayOut(rows);
    return rows;
}

void EscortResultRefrestGrid::Update() {
    // The rows are laid out every frame: one buffer serves every frame.
    LayOut(laidOutRows);
    // Only positions change, never the sibling order. With a cell height of 60 the rows sit at y =
    // 0, -60, -120 and so on.
    for (std::size_t i = 0; i < laidOutRows.size(); ++i)
        laidOutRows[i]->SetLocalPosition({0, -cellHeight * static_cast<float>(i), 0});
}

// ---- The panel

EscortStatisticPanelController* EscortStatisticPanelController::Instance() {
    return Foundation::GetInstance<EscortStatisticPanelController>();
}

void EscortStatisticPanelController::Awake() {
    Foundation::SetInstance(this);
}

void EscortStatisticPanelController::OnDestroy() {
    Foundation::ClearInstance(this);
}

EscortStatisticPanelController::RoomStatistics EscortStatisticPanelController::ReadRoom() {
    RoomStatistics stats;
    auto* app = Engine::Application::Current();
    // Without an application every field stays empty and the network client is not touched. Room
    // and player are read separately, so a result can be partly filled; callers check it with
    // Complete before dereferencing.
    if (!app) return stats;
    Net::NetworkClient& client = Net::Network::Client();
    if (const Net::Room* room = client.CurrentRoom()) {
        const auto& properties = room->CustomProperties();
        if (auto it = properties.find(StatisticsKey); it != properties.end())
            stats.heroes = it->second.As<std::vector<EscortHeroData>>();
        if (auto it = properties.find(MultiplayerManager::NamesKey); it != properties.end())
            stats.names = it->second.As<std::vector<HeroNameTeamRatingData>>();
    }
    if (const Net::PlayerPtr me = client.LocalPlayer()) {
        stats.team = me->Get<std::int32_t>(TeamKey);
        if (auto id = me->Get<std::int16_t>(MultiplayerManager::IdKey)) stats.playerId = *id;
    }
    return stats;
}

bool EscortStatisticPanelController::Complete(const RoomStatistics& s) const {
    // The optionals are tested for presence, not content: an empty hero list still counts as
    // complete. The room-driven paths also need a template name, although MakeRow can build a row
    // without the template itself.
    return s.heroes && s.names && s.team && s.playerId && _allyGrid && _enemyGrid && !_gridTemplate.empty();
}

void EscortStatisticPanelController::LogMissing(const RoomStatistics& s) const {
    // Tells an absent list ("null") from one that is present but empty ("0 entries").
    const auto count = [](const auto& v) {
        return v ? std::to_string(v->size()) + " entries" : std::string("null");
    };
    const auto number = [](const std::optional<int>& v) {
        return v ? std::to_string(*v) : std::string("null");
    };
    Engine::Log::Error("Null, here's vars: escortHeroes " + count(s.heroes) + ", nameTeamsRating " +
                       count(s.names) + ", allyGrid " + (_allyGrid ? _allyGrid->Name() : "null") +
                       ", enemyGrid " + (_enemyGrid ? _enemyGrid->Name() : "null") + ", gridTemplate " +
                       (_gridTemplate.empty() ? "null" : _gridTemplate) + ", team " + number(s.team) +
                       ", playerId " + number(s.playerId));
}

void EscortStatisticPanelController::Start() {
    // With the flag off the panel never reads the room by itself and shows what is passed to
    // FirstInit or FillStat.
    if (!updateEveryFrame) return;
    const RoomStatistics stats = ReadRoom();
    if (!Complete(stats)) {
        LogMissing(stats);
        return;
    }
    FirstInit(*stats.heroes, *stats.names, *stats.team, *stats.playerId);
}

void EscortStatisticPanelController::Update() {
    if (!updateEveryFrame) return;
    // The frame that brings the timer to zero or below still returns; the next one refills. At
    // 0.25 s per frame, four frames count down and the fifth fills the table.
    if (_timer > 0) {
        _timer -= static_cast<float>(Engine::Time::DeltaTime());
        return;
    }
    _timer = 1;
    FillStat();
}

void EscortStatisticPanelController::FillStat() {
    const RoomStatistics stats = ReadRoom();
    if (!Complete(stats)) {
        LogMissing(stats);
        return;
    }
    FillStat(*stats.heroes, *stats.names, *stats.team, *stats.playerId);
}

EscortResultElementController* EscortStatisticPanelController::MakeRow(Engine::GameObject* grid, bool me,
                                                                       bool ally) {
    auto* app = Engine::Application::Current();
    Engine::GameObject* object = nullptr;
    if (app && app->GetResources().HasTemplate(_gridTemplate))
        object = app->GetResources().Instantiate(_gridTemplate, grid->transform());
    else
        object = Engine::GameObject::Build("Row", &EscortResultElementController::Build, grid->transform());
    auto* row = object ? object->GetComponent<EscortResultElementController>() : nullptr;
    // An object without the row component is destroyed so that it does not linger in the grid as a
    // blank child; callers must accept null.
    if (!row) {
        Engine::Log::Error("[Statistics] The row template has no row: " + _gridTemplate);
        if (object) Engine::Object::Destroy(object);
        return nullptr;
    }
    // The local player's row gets ME without Ally. Callers pass me only together with ally, so
    // exactly one flag is set.
    row->ME = me;
    row->Ally = ally && !me;
    row->Enemy = !ally;
    return row;
}

void EscortStatisticPanelController::FirstInit(const std::vector<EscortHeroData>& heroes,
                                               const std::vector<HeroNameTeamRatingData>& names, int team,
                                               int playerId) {
    // Adds a row for each entry without looking at existing children, so a second call would
    // duplicate the table; use FillStat to refresh.
    if (!_allyGrid || !_enemyGrid) return;
    for (const EscortHeroData& entry : heroes) {
        if (entry.PlayerID == 0) continue;
        const HeroNameTeamRatingData name = NameOf(names, entry.PlayerID);
        const bool ally = name.Team == team;
        EscortResultElementController* row =
            MakeRow(ally ? _allyGrid.Get() : _enemyGrid.Get(), ally && entry.PlayerID == playerId, ally);
        if (row) row->SetRowStatistick(entry, name);
    }
}

void EscortStatisticPanelController::FillStat(const std::vector<EscortHeroData>& heroes,
                                              const std::vector<HeroNameTeamRatingData>& names, int team,
                                              int playerId) {
    if (!_allyGrid || !_enemyGrid) return;
    // Each team counts its own rows. For an ally, an enemy and another ally in that order, the
    // indexes are ally 0, enemy 0, ally 1.
    int allyIndex = 0;
    int enemyIndex = 0;
    for (const EscortHeroData& entry : heroes) {
        // Id 0 gets no row and uses up no index, so the players after it still match their rows.
        if (entry.PlayerID == 0) continue;
        const HeroNameTeamRatingData name = NameOf(names, entry.PlayerID);
        const bool ally = name.Team == team;
        Engine::GameObject* grid = ally ? _allyGrid.Get() : _enemyGrid.Get();
        int& index = ally ? allyIndex : enemyIndex;
        EscortResultElementController* row = nullptr;
        // Existing children are reused and rows are made only past the end, so this also fills a
        // table that FirstInit never built. Reused rows keep their flags, which relies on each
        // team's entries keeping their relative order.
        if (index < grid->transform()->ChildCount())
            row = grid->transform()
                      ->GetChild(index)
                      ->gameObject()
                      ->GetComponent<EscortResultElementController>();
        else
            row = MakeRow(grid, ally && entry.PlayerID == playerId, ally);
        ++index;
        if (row) row->SetRowStatistick(entry, name);
    }
}

std::vector<EscortResultElementController*> EscortStatisticPanelController::Rows(bool ally) const {
    std::vector<EscortResultElementController*> rows;
    Engine::GameObject* grid = ally ? _allyGrid.Get() : _enemyGrid.Get();
    if (!grid) return rows;
    for (int i = 0; i < grid->transform()->ChildCount(); ++i)
        if (auto* row =
                grid->transform()->GetChild(i)->gameObject()->GetComponent<EscortResultElementController>())
            rows.push_back(row);
    return rows;
}

std::string EscortStatisticPanelController::Describe() const {
    return std::to_string(Rows(true).size()) + " : " + std::to_string(Rows(false).size());
}

// ---- The slide

void EscortResultTableChangeAfter::Start() {
    _averageSpeed = 0;
    _cummSpeed = 0;
    _ASC = 0;
    _currentTime = _transitionTime;
}

void EscortResultTableChangeAfter::Update() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    UI::ScrollView* view = _panel.Get();
    const auto move = [&](float x) {
        if (view) view->MoveRelative({x, 0, 0});
    };
    // The phases run one per frame in this order: wait, slide, overshoot, bounce. Each returns
    // early until its own condition runs out.
    if (_ActivateTimer > 0) {
        _ActivateTimer -= dt;
        return;
    }
    if (_currentTime > 0) {
        _currentTime -= dt;
        // The step is the share of the distance due for this frame: 600 * 0.02 / 0.5 = 24 units.
        // The running average of these steps becomes the starting speed of the overshoot.
        const float step = _transitionTime > 0 ? _moveBy * dt / _transitionTime : _moveBy;
        move(-step);
        _cummSpeed += step;
        ++_ASC;
        _averageSpeed = _cummSpeed / static_cast<float>(_ASC);
        return;
    }
    // From here speeds are in units per frame. An average of 24 moves the panel 36 further left
    // and drops to -1, so the next frame starts the bounce.
    if (!_back) {
        if (_averageSpeed > 0) {
            move(_averageSpeed * -1.5f);
            _averageSpeed -= 25;
        } else {
            _back = true;
        }
        return;
    }
    // The speed grows by 5 a frame until the next step would reach the end position. Position is
    // read from this object's transform while moves go through _panel, so the two are expected to
    // move together.
    if (transform()->LocalPosition().x + _averageSpeed < -_moveBy) {
        move(_averageSpeed);
        _averageSpeed += 5;
        return;
    }
    move(_averageSpeed);
    // Snaps to the exact end, removing whatever the uneven frame steps left over.
    transform()->SetLocalPosition({-_moveBy, 0, 0});
    if (auto* c = _allyGridCollider.Get()) c->SetEnabled(true);
    if (auto* c = _enemyGridCollider.Get()) c->SetEnabled(true);
    // Stops further updates, so the slide plays once.
    SetEnabled(false);
}

}  // namespace Quornix::Battle
