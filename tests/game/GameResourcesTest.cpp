// GCC 12 misreads the moves inside std::regex's compiler as reads of uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/SceneSetup.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Texture2D.h"
#include "tests/fixtures/paths/CheckoutPaths.h"

namespace Quornix::Testing {
namespace {

namespace fs = std::filesystem;

// One name the game asks its resources for, and where it asks.
struct Wanted {
    std::string kind;  // "template", or the asset type of a load
    std::string name;
    std::string where;
};

// The game's own code: every layer above the platform, the composition root included.
constexpr std::array<const char*, 13> kGameFolders = {
    "ads",       "ai",      "app",        "arena",  "battle", "data", "devtools",
    "education", "effects", "foundation", "heroes", "menu",   "store"};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names that only begin a composed name (a folder, a prefix to which an id is added) are not asked for.
bool IsWholeName(const std::string& name) {
    return !name.empty() && name.back() != '/' && name.back() != '_';
}

// The first folder of a path, or empty for a bare name.
std::string TopFolder(std::string_view name) {
    const auto slash = name.find('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

// Walks the game's sources, data, maps and template files for the names they ask the resources for:
// - the first argument of an instantiation, a pool lookup or an asset load, written out or a string
//   constant declared anywhere in the game's code;
// - every path-shaped string literal under a folder that holds templates (the code's tables: ulta
//   objects, weapon and skin paths);
// - the weapon templates of the game data's weapon records;
// - in map and template files, the fields that name templates and every path under a template folder.
class NameWalk {
public:
    NameWalk(const fs::path& source, Engine::Resources& resources) : source(source) {
        for (const char* folder : kGameFolders)
            for (const auto& entry : fs::recursive_directory_iterator(source / folder))
                if (entry.is_regular_file() &&
                    (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
                    files.emplace_back(entry.path(), std::regex_replace(ReadText(entry.path()), comment, ""));
        for (const auto& [path, text] : files) ReadConstants(text);
        // A folder holds templates when the assets folder has it or a path-shaped literal of the code
        // under it is a template.
        for (const auto& entry : fs::directory_iterator(source / "assets" / "templates"))
            if (entry.is_directory()) templateFolders.insert(entry.path().filename().string());
        for (const auto& [path, text] : files)
            for (std::sregex_iterator it(text.begin(), text.end(), pathLiteral), end; it != end; ++it)
                if (resources.HasTemplate((*it)[1].str())) templateFolders.insert(TopFolder((*it)[1].str()));
    }

    std::vector<Wanted> Collect() {
        for (const auto& [path, text] : files) {
            const std::string where = fs::relative(path, source).generic_string();
            ReadCalls(text, where);
            ReadShapedLiterals(text, where);
        }
        ReadWeaponRecords();
        for (const char* folder : {"maps", "templates"})
            for (const auto& entry : fs::recursive_directory_iterator(source / "assets" / folder))
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    auto json = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
                    ReadJson(json, "", fs::relative(entry.path(), source).generic_string());
                }
        return std::move(wanted);
    }

private:
    const std::regex comment{R"(^\s*//.*$)", std::regex::multiline};
    const std::regex constant{
        R"re(\b(?:constexpr|const)\b[^;=(\n]*?\b([A-Za-z_]\w*)\s*(?:\[\])?\s*=\s*"([^"]*)")re"};
    const std::regex call{
        R"re(\b(Instantiate|GetObjectFromPool|AddItemToSleepingPool|GetItemFromSleepingPool|Load<(?:Engine::)?(\w+)>)\(\s*(?:std::string(?:_view)?\()?\s*(?:"([^"]*)"|([A-Za-z_][\w:]*)))re"};
    const std::regex pathLiteral{R"re("([A-Z]\w*(?:/[\w .\-]+)+)")re"};
    const std::set<std::string> templateFields = {
        "template", "templateName", "wormTemplate",    "projectileName",   "explosionTemplate", "explosion",
        "traceVFX", "muzzleVFX",    "specialTraceVFX", "specialMuzzleVFX", "specialExplosion"};

    void Add(std::string kind, const std::string& name, const std::string& where) {
        if (!IsWholeName(name)) return;
        if (seen.insert({kind, name}).second) wanted.push_back({std::move(kind), name, where});
    }

    void ReadConstants(const std::string& text) {
        for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
            constants[(*it)[1]].insert((*it)[2]);
    }

    void ReadCalls(const std::string& text, const std::string& where) {
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const std::string type = (*it)[2];
            if (!type.empty() && type != "Material" && type != "Texture2D" && type != "AudioClip") continue;
            const std::string kind = type.empty() ? "template" : type;
            if ((*it)[3].matched) {
                Add(kind, (*it)[3], where);
                continue;
            }
            std::string id = (*it)[4];
            if (const auto colon = id.rfind(':'); colon != std::string::npos) id = id.substr(colon + 1);
            if (auto found = constants.find(id); found != constants.end())
                for (const std::string& value : found->second) Add(kind, value, where + " (" + id + ")");
        }
    }

    void ReadShapedLiterals(const std::string& text, const std::string& where) {
        for (std::sregex_iterator it(text.begin(), text.end(), pathLiteral), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (templateFolders.contains(TopFolder(name)) && !name.starts_with("UI/Textures/"))
                Add("template", name, where);
        }
    }

    void ReadWeaponRecords() {
        auto records =
            nlohmann::json::parse(ReadText(source / "assets" / "gamedata" / "weapons.json"), nullptr, false);
        for (const auto& record : records)
            if (record.contains("ClientScriptId") && record["ClientScriptId"].is_string()) {
                const int id = std::stoi(record["ClientScriptId"].get<std::string>());
                Add("template", Heroes::WeaponsStaticLib::GetWeaponTemplate(id),
                    "assets/gamedata/weapons.json (weapon " + std::to_string(id) + ")");
            }
    }

    void ReadJson(const nlohmann::json& json, const std::string& key, const std::string& where) {
        if (json.is_object()) {
            for (const auto& [k, v] : json.items()) ReadJson(v, k, where);
        } else if (json.is_array()) {
            for (const auto& v : json) ReadJson(v, key, where);
        } else if (json.is_string()) {
            const std::string value = json.get<std::string>();
            if (templateFields.contains(key) ||
                (templateFolders.contains(TopFolder(value)) && value.find(' ') == std::string::npos))
                Add("template", value, where);
        }
    }

    fs::path source;
    std::vector<std::pair<fs::path, std::string>> files;
    std::map<std::string, std::set<std::string>> constants;
    std::set<std::string> templateFolders;
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<Wanted> wanted;
};

bool Resolves(Engine::Resources& resources, const Wanted& w) {
    if (w.kind == "template") return resources.HasTemplate(w.name);
    if (w.kind == "Material") return resources.Load<Engine::Material>(w.name) != nullptr;
    if (w.kind == "Texture2D") return resources.Load<Engine::Texture2D>(w.name) != nullptr;
    return resources.Load<Engine::AudioClip>(w.name) != nullptr;
}

// The game's composition over an assets folder, with nothing registered by a test.
std::vector<std::string> MissingNames(const fs::path& assets, std::set<std::string>* asked = nullptr) {
    Engine::ApplicationSettings settings = Game::SceneSetup::Settings();
    settings.assetsFolder = assets;
    Engine::Application app(settings);
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    Game::SceneSetup::Register(app);
    const std::vector<Wanted> wanted = NameWalk(SourceDir(), app.GetResources()).Collect();
    if (asked)
        for (const Wanted& w : wanted) asked->insert(w.name);
    std::vector<std::string> missing;
    for (const Wanted& w : wanted)
        if (!Resolves(app.GetResources(), w))
            missing.push_back(w.kind + " \"" + w.name + "\" (" + w.where + ")");
    return missing;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "  " + line + "\n";
    return out;
}

TEST(GameResources, EveryNameTheGameAsksForResolvesInItsOwnResources) {
    std::set<std::string> asked;
    const auto missing = MissingNames(SourceDir() / "assets", &asked);
    EXPECT_TRUE(missing.empty()) << "Missing from the game's own resources:\n" << Lines(missing);
    // The walk reaches names of every kind of asking: bare constants, tables, pooled effects, materials,
    // weapon records, map and template fields.
    for (const char* name :
         {"Slash", "Explosions/Krab_Big_Explosion", "Ulta/Mario/Mario_Bottle",
          "ParticleSystems/RespawnWindowCloud", "CameraForMovie", "GrayScaleAdjustableMat",
          "Weapons/melee_orc_sword", "Escort/Catapult", "Props/Crate", "Weapons/Projectiles/AngryBomb"})
        EXPECT_TRUE(asked.contains(name)) << name;
}

// The same walk over a copy of the assets with one template file taken away names exactly that one.
TEST(GameResources, ATemplateTakenAwayIsNamedMissing) {
    const fs::path copy = fs::temp_directory_path() / ("quornix-assets-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(SourceDir() / "assets", copy, fs::copy_options::recursive);
    fs::remove(copy / "templates" / "Explosions" / "Krab_Big_Explosion.json");
    const auto missing = MissingNames(copy);
    fs::remove_all(copy);
    ASSERT_EQ(missing.size(), 1u) << Lines(missing);
    EXPECT_NE(missing[0].find("template \"Explosions/Krab_Big_Explosion\""), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("KrabController"), std::string::npos) << missing[0];
}

}  // namespace
}  // namespace Quornix::Testing
