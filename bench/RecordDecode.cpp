// Decoding speed of catalogue-sized replies: the hero and weapon catalogues with their levels and
// temporary effects, as the start-up load receives them.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/client/transport/NivornResult.h"
#include "backend/records/Records.h"

namespace {

using namespace VantrelLab::Nivorn;

// These sizes give 3000 hero level rows and 3600 weapon level rows, plus 500 and 600 effects, each
// with three lists of 12 rows. Changing them changes the reply size and so every figure below.
constexpr int HeroCount = 250;
constexpr int WeaponCount = 300;
constexpr int LevelsPerItem = 12;
constexpr int EffectsPerItem = 2;

// Puts kind in bytes 0 to 3 and index in bytes 12 to 15, lowest byte first, with zeros between.
// Kind 2 with index 300 sets byte 0 to 2, byte 12 to 0x2C and byte 13 to 1. Different kinds keep
// records with equal indices apart.
Guid MakeId(std::uint32_t kind, std::uint32_t index) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(kind >> (8 * i));
        bytes[12 + i] = static_cast<std::uint8_t>(index >> (8 * i));
    }
    return Guid(bytes);
}

std::shared_ptr<Weapons::TemporaryEffectItemModel> MakeEffect(std::uint32_t index) {
    auto effect = std::make_shared<Weapons::TemporaryEffectItemModel>();
    effect->Id = MakeId(3, index);
    effect->Name = "Effect " + std::to_string(index);
    effect->LocalizationKeyPrefix = "effect." + std::to_string(index);
    effect->Condition = Conditions::Stun;
    effect->Radius = 2.5f;
    effect->TemporaryEffectActiveTime = 4.0f;
    // The lists are optional, so each is emplaced as an empty list before the loop pushes through
    // it.
    effect->Levels.emplace();
    auto property = std::make_shared<Weapons::TemporaryEffectPropertyItemModel>();
    property->Id = MakeId(4, index);
    property->Name = "Burn";
    property->Property = TemporaryEffectProperty::DoT;
    property->Call = PropertyCall::Start;
    property->PropertyDoT = std::make_shared<Weapons::DamageOverTimeItemModel>();
    property->PropertyDoT->Name = "Fire";
    property->PropertyDoT->Levels.emplace();
    property->Levels.emplace();
    // One pass fills three lists in step: the effect's own levels, its property's levels and the
    // damage-over-time levels. Level 12, for example, gets a LifeTime of 18, a PropertyValue of
    // 1200 and a DoTValue of 84.
    for (int level = 1; level <= LevelsPerItem; ++level) {
        auto row = std::make_shared<Weapons::TemporaryEffectLevelModel>();
        row->LevelNumber = level;
        row->LifeTime = 1.5f * static_cast<float>(level);
        row->StacksToActivate = 3;
        effect->Levels->push_back(row);
        auto value = std::make_shared<Weapons::TemporaryEffectPropertyLevelsModel>();
        value->LevelNumber = level;
        value->PropertyValue = 100 * level;
        property->Levels->push_back(value);
        auto tick = std::make_shared<Weapons::DamageOverTimeLevelModel>();
        tick->LevelNumber = level;
        tick->LifeTimee = 3.0f;
        tick->TickRate = 2.0f;
        tick->DoTValue = 7 * level;
        property->PropertyDoT->Levels->push_back(tick);
    }
    effect->Properties.emplace(RecordList<Weapons::TemporaryEffectPropertyItemModel>{property});
    return effect;
}

// Fills the fields heroes and weapons share. Levels is left present but empty, and the catalogue
// builders rely on that when they push their own level rows.
template <class Item>
void FillItem(Item& item, std::uint32_t kind, std::uint32_t index) {
    item.Id = MakeId(kind, index);
    item.OriginId = std::to_string(index);
    // Script ids repeat every 50 items, so five heroes or six weapons share each one.
    item.ClientScriptId = std::to_string(index % 50);
    item.Name = "Item " + std::to_string(index);
    item.LocalizationKeyPrefix = "item." + std::to_string(index);
    item.Rarity = static_cast<RarityLevel>(index % 4);
    item.Category = static_cast<ClassCategory>(1 + index % 5);
    item.TemporaryEffect.emplace();
    // Each item reserves eight effect indices and uses the first two: item 3 takes 24 and 25.
    // EffectsPerItem must stay at eight or below, or neighbouring items would share effect ids.
    for (int e = 0; e < EffectsPerItem; ++e) item.TemporaryEffect->push_back(MakeEffect(index * 8 + e));
    item.Levels.emplace();
}

// A reply body as the transport hands it to the decoder.
std::string AsReceived(const std::string& text) {
    return Client::Transport::NivornResult::DecodeBody(text);
}

std::string HeroCatalogue() {
    RecordList<Characters::CharacterItemModel> heroes;
    for (int i = 0; i < HeroCount; ++i) {
        auto hero = std::make_shared<Characters::CharacterItemModel>();
        FillItem(*hero, 1, i);
        hero->UltimateWeaponId = MakeId(2, i);
        hero->UltimateTicksInterval = 0.25f;
        hero->UltimateRecoveryBySecond = 1.5f;
        hero->UltimateDistance = 8.0f;
        hero->AvailableWeapons.emplace();
        for (int w = 0; w < 6; ++w) {
            // Hero i refers to weapon indices i * 6 to i * 6 + 5. From hero 50 on these pass the
            // 300 weapons WeaponCatalogue builds, which does not matter here because the ids are
            // only decoded, not looked up.
            hero->AvailableWeapons->push_back(
                std::make_shared<Characters::CharacterWeaponRelation>(hero->Id, MakeId(2, i * 6 + w)));
        }
        for (int level = 1; level <= LevelsPerItem; ++level) {
            auto row = std::make_shared<Characters::CharacterLevelModel>();
            // The factor 100 leaves room for levels up to 99 without two heroes sharing a row id:
            // hero 2 at level 12 gets index 212.
            row->Id = MakeId(5, i * 100 + level);
            row->ItemId = hero->Id;
            row->LevelNumber = level;
            row->CharacterHP = 800 + 40 * level;
            row->UltimateDamage = 30 + level;
            row->UltimateDuration = 4.5f;
            row->PowerLevel = 10 * level;
            hero->Levels->push_back(row);
        }
        heroes.push_back(hero);
    }
    return AsReceived(WriteJson(heroes));
}

std::string WeaponCatalogue() {
    RecordList<Weapons::WeaponItemModel> weapons;
    for (int i = 0; i < WeaponCount; ++i) {
        auto weapon = std::make_shared<Weapons::WeaponItemModel>();
        FillItem(*weapon, 2, i);
        weapon->Grip = static_cast<Grip>(i % 7);
        weapon->Distance = 12.5f;
        weapon->TargetWidth = 1.25f;
        // Cycles through five rates from 2.0 to 2.4, so the decoder meets fractional numbers as
        // well as whole ones.
        weapon->FireRate = 2.0f + static_cast<float>(i % 5) * 0.1f;
        weapon->ExplosionTimer = 1.5f;
        for (int level = 1; level <= LevelsPerItem; ++level) {
            auto row = std::make_shared<Weapons::WeaponLevelModel>();
            row->Id = MakeId(6, i * 100 + level);
            row->ItemId = weapon->Id;
            row->LevelNumber = level;
            row->Damage = 10.0f + 1.75f * static_cast<float>(level);
            row->SubTargetDamage = 2.5f;
            row->PowerLevel = 12 * level;
            weapon->Levels->push_back(row);
        }
        weapons.push_back(weapon);
    }
    return AsReceived(WriteJson(weapons));
}

// Expects the size of one reply, not a total: the iteration-invariant counter multiplies it by the
// iterations itself, while SetBytesProcessed needs that product passed in. Megabytes here are 1e6
// bytes.
void ReportThroughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
}

// The body is built by the caller before the loop, so only decoding is timed. The result goes out
// of scope inside each iteration, so freeing the records counts too, unlike in AgainstSimdjson.
template <class T>
void DecodeCatalogue(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        auto result = ReadJson<RecordList<T>>(body);
        if (!result.HasValue()) state.SkipWithError("the catalogue did not decode");
        benchmark::DoNotOptimize(result);
    }
    ReportThroughput(state, body.size());
}

void BM_DecodeHeroCatalogue(benchmark::State& state) {
    DecodeCatalogue<Characters::CharacterItemModel>(state, HeroCatalogue());
}

void BM_DecodeWeaponCatalogue(benchmark::State& state) {
    DecodeCatalogue<Weapons::WeaponItemModel>(state, WeaponCatalogue());
}

// nlohmann-json's parse alone, as the decoder used before it read simdjson's tape.
void BM_ParseWeaponCatalogueOnly(benchmark::State& state) {
    const std::string body = WeaponCatalogue();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(body));
    ReportThroughput(state, body.size());
}

// simdjson parsing the catalogue alone (its DOM, from text padded beforehand, at its best) and the record
// decoder reading the same text into records, taken in turns in one run so that the machine's load
// weighs on both alike. decoder_share is the decoder's speed as a share of simdjson's.
template <class T>
void AgainstSimdjson(benchmark::State& state, const std::string& body) {
    using Clock = std::chrono::steady_clock;
    // The parser lives across iterations so its buffers are reused. The parsed element points into
    // it and is valid only until the next parse, hence its use within one iteration.
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(body);
    Clock::duration parsing{}, decoding{};
    for (auto _ : state) {
        const auto start = Clock::now();
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refused it");
        benchmark::DoNotOptimize(root);
        // This one reading ends the parse interval and starts the decode interval, so the two
        // share a boundary and nothing between them goes uncounted.
        const auto parsed = Clock::now();
        auto result = ReadJson<RecordList<T>>(body);
        if (!result.HasValue()) state.SkipWithError("the catalogue did not decode");
        benchmark::DoNotOptimize(result);
        const auto decoded = Clock::now();
        // Freeing the records is their user's time, not the decoder's. The allocator defers part of that
        // work (merging the freed small blocks) to the next larger request, so one is made here, untimed,
        // instead of inside the next decode.
        result.value.reset();
        benchmark::DoNotOptimize(std::make_unique<char[]>(4096).get());
        parsing += parsed - start;
        decoding += decoded - parsed;
    }
    const double megabytes = static_cast<double>(body.size()) * static_cast<double>(state.iterations()) / 1e6;
    const double parseSeconds = std::chrono::duration<double>(parsing).count();
    const double decodeSeconds = std::chrono::duration<double>(decoding).count();
    // These counters come from the two summed intervals. The benchmark's own time column also
    // covers freeing the records and the extra allocation, so it should not be used for the
    // comparison.
    state.counters["simdjson_MB/s"] = parseSeconds > 0 ? megabytes / parseSeconds : 0;
    state.counters["decoder_MB/s"] = decodeSeconds > 0 ? megabytes / decodeSeconds : 0;
    // Both speeds cover the same bytes, so their ratio reduces to parse time over decode time: 2 s
    // of parsing against 4 s of decoding gives 0.5.
    state.counters["decoder_share"] = decodeSeconds > 0 ? parseSeconds / decodeSeconds : 0;
}

void BM_HeroCatalogueAgainstSimdjson(benchmark::State& state) {
    AgainstSimdjson<Characters::CharacterItemModel>(state, HeroCatalogue());
}

void BM_WeaponCatalogueAgainstSimdjson(benchmark::State& state) {
    AgainstSimdjson<Weapons::WeaponItemModel>(state, WeaponCatalogue());
}

// Member names in another letter case take the slower matching path.
void BM_DecodeWeaponCatalogueLowerCaseNames(benchmark::State& state) {
    std::string body = WeaponCatalogue();
    // In the compact written form a member name is the string that follows '{' or ','.
    bool inName = false;
    // Starts at 1 because each quote is judged by the character before it. A quote met inside a
    // name closes it, and a value's opening quote follows ':' and so opens none: {"Name":"Burn"}
    // becomes {"name":"Burn"}, with the value untouched.
    for (std::size_t i = 1; i < body.size(); ++i) {
        if (body[i] == '"') {
            inName = !inName && (body[i - 1] == '{' || body[i - 1] == ',');
        } else if (inName && body[i] >= 'A' && body[i] <= 'Z') {
            // Letters are replaced in place, so the body keeps its length and its throughput
            // compares directly with BM_DecodeWeaponCatalogue.
            body[i] = static_cast<char>(body[i] + ('a' - 'A'));
        }
    }
    DecodeCatalogue<Weapons::WeaponItemModel>(state, body);
}

void BM_WriteWeaponCatalogue(benchmark::State& state) {
    const std::string body = WeaponCatalogue();
    // The records come from one decode ahead of the loop, so the timing covers writing alone.
    const auto weapons = *ReadJson<RecordList<Weapons::WeaponItemModel>>(body).value;
    for (auto _ : state) benchmark::DoNotOptimize(WriteJson(weapons));
    ReportThroughput(state, body.size());
}

}  // namespace

// No iteration count is fixed, so the library chooses one and may call a function several times;
// the catalogue is then rebuilt on each call, outside the timed loop.
BENCHMARK(BM_DecodeHeroCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWeaponCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseWeaponCatalogueOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeroCatalogueAgainstSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeaponCatalogueAgainstSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWeaponCatalogueLowerCaseNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWeaponCatalogue)->Unit(benchmark::kMillisecond);
