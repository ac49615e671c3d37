#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/net/BattleNetworkTypes.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Battle {

// One row of the statistics table: nickname, kills, deaths, assists, escort points and the total, on a
// background coloured for the local player, an ally or an enemy.
class EscortResultElementController : public Engine::Component {
public:
    Engine::Ref<UI::Label> _NicknameText, _KillText, _DeathText, _AssistText, _EscortpointsText, _TotalText;
    Engine::Ref<UI::Sprite> _Background;
    Engine::Color _MyColor{0.51f, 0.82f, 0.41f, 1};
    Engine::Color _AllyColor{0.55f, 0.93f, 0.98f, 1};
    Engine::Color _EnemyColor{0.84f, 0.31f, 0.31f, 1};
    bool ME = false, Ally = false, Enemy = false;

    // Kills × 10 + assists × 3 + escort points / 5 (whole) − deaths × 5.
    static long long Total(const EscortHeroData& data);
    // The total as shown: "0" when negative.
    static std::string TotalText(const EscortHeroData& data);
    void SetRowStatistick(const EscortHeroData& escortHeroData, const HeroNameTeamRatingData& nameTeamRating);
    // Ally, then Enemy, then ME: the last flag that applies wins.
    void ApplyColor();
    static void Build(Engine::GameObject& row);

protected:
    void Start() override;
    // For the first-frame set-up.
    bool WantsFrameCalls() const override { return true; }
};

// Keeps a grid's rows laid out by total score, highest first; the rows' own order stays as created.
class EscortResultRefrestGrid : public Engine::Component {
public:
    float cellHeight = 60;
    // The integer of b's total less that of a; a total that is not a number counts as 0.
    static int SortByNameDesc(const Engine::Transform* a, const Engine::Transform* b);
    // The rows in their laid-out order.
    std::vector<Engine::Transform*> LaidOut() const;

protected:
    void Update() override;

private:
    void LayOut(std::vector<Engine::Transform*>& rows) const;
    std::vector<Engine::Transform*> laidOutRows;
};

// The statistics table of both teams. In a battle it reads the room's "EP" and "NTR" once a second; in
// the result scene it is filled once from the last battle's record.
class EscortStatisticPanelController : public Engine::Component {
public:
    static constexpr const char* RowTemplatePath = "UI/EscortStatisticRow";
    // The room's statistics and the local player's team.
    static constexpr std::string_view StatisticsKey = "EP";
    static constexpr std::string_view TeamKey = "Team";
    Engine::Ref<Engine::GameObject> _allyGrid;
    Engine::Ref<Engine::GameObject> _enemyGrid;
    std::string _gridTemplate = RowTemplatePath;
    float _timer = 1;
    bool updateEveryFrame = true;

    static EscortStatisticPanelController* Instance();

    void FillStat();
    void FirstInit(const std::vector<EscortHeroData>& escortHeroes,
                   const std::vector<HeroNameTeamRatingData>& nameTeamsRating, int team, int playerId);
    void FillStat(const std::vector<EscortHeroData>& escortHeroes,
                  const std::vector<HeroNameTeamRatingData>& nameTeamsRating, int team, int playerId);
    void SetStatisticActive(bool isActive) { gameObject()->SetActive(isActive); }
    // "<ally rows> : <enemy rows>", for the trace.
    std::string Describe() const;
    std::vector<EscortResultElementController*> Rows(bool ally) const;

    // The room's "EP" and "NTR" and the local player's team and short id, each none when absent.
    struct RoomStatistics {
        std::optional<std::vector<EscortHeroData>> heroes;
        std::optional<std::vector<HeroNameTeamRatingData>> names;
        std::optional<int> team;
        std::optional<int> playerId;
    };
    static RoomStatistics ReadRoom();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Complete(const RoomStatistics& stats) const;
    void LogMissing(const RoomStatistics& stats) const;
    EscortResultElementController* MakeRow(Engine::GameObject* grid, bool me, bool ally);
};

// The result scene's one slide of the tables: a wait, the main slide, an overshoot and a bounce back;
// then the grids can be touched.
class EscortResultTableChangeAfter : public Engine::Component {
public:
    Engine::Ref<UI::ScrollView> _panel;
    float _ActivateTimer = 1;
    float _transitionTime = 0.5f;
    float _moveBy = 600;
    Engine::Ref<Engine::Collider> _allyGridCollider, _enemyGridCollider;

protected:
    void Start() override;
    void Update() override;

private:
    float _currentTime = 0;
    float _averageSpeed = 0;
    float _cummSpeed = 0;
    int _ASC = 0;
    bool _back = false;
};

}  // namespace Quornix::Battle
