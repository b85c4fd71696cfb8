/*
 * Runs arbitrary text through the game's text readers and supplies sound starting texts for each.
 * The table in Targets() ties a name to a run function and a seed function; callers take an entry,
 * fetch its seeds and hand those, or texts derived from them, to run. Parsed results are dropped:
 * what counts is that the call returns. The table holders, the preference store and the expression
 * bindings can outlive a call, so the preference targets install a new store for each input.
 */
#include "FuzzTargets.h"

#include <filesystem>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "csvdata/CSV.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RunScope.h"
#include "engine/Template.h"
#include "game/data/DailyTaskData.h"
#include "game/levels/GameLevelSystem.h"
#include "game/levels/LevelData.h"
#include "orvane/localdata/SavedData.h"
#include "orvane/localdata/Serialization.h"
#include "orvane/localdata/SimpleEncrypt.h"
#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/Expression.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/View.h"
#include "orvane/mvvm/ViewData.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace fuzz {

namespace {

std::vector<std::string> FilesIn(const char* folder, const char* extension) {
    std::vector<std::string> texts;
    const std::filesystem::path root = std::filesystem::path(TAVRIN_BUILD_ASSETS) / folder;
    // With an error code, the iterator of a missing folder starts at its end instead of throwing.
    // The list is then empty, and RandomInputs fails on its check for seeds.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.path().extension() == extension)
            if (auto text = engine::Resources::ReadFile(entry.path().string())) texts.push_back(*text);
    return texts;
}

// Every field type, so all the converters see the input.
struct FuzzRow : CsvData::CsvRow {
    std::string Text;
    bool Flag = false;
    int Int = 0;
    float Float = 0;
    CsvData::BigInteger Big;
    CsvData::Decimal Dec;
    engine::Color Color;
    std::vector<int> Ints;

    static constexpr std::string_view CsvTypeName = "FuzzRow";
    static auto CsvFields() {
        using CsvData::Field;
        return std::array{Field("Text", &FuzzRow::Text),   Field("Flag", &FuzzRow::Flag),
                          Field("Int", &FuzzRow::Int),     Field("Float", &FuzzRow::Float),
                          Field("Big", &FuzzRow::Big),     Field("Dec", &FuzzRow::Dec),
                          Field("Color", &FuzzRow::Color), Field("Ints", &FuzzRow::Ints)};
    }
};

void Csv(std::string_view text) {
    (void)CsvData::CSV::Parse<FuzzRow>(text, 0);
    CsvData::TbJourneyList::LoadFromText(text);
    for (const auto& row : CsvData::TbJourneyList::List()) (void)row->GetGameTarget();
    CsvData::TbDailyLevelList::LoadFromText(text);
    CsvData::TbBoxList::LoadFromText(text);
    CsvData::TbFeedbackOptionList::LoadFromText(text);
}

// Tries the text as a plain line first, then as an encrypted one, so both the decryption and the
// parser behind it meet arbitrary bytes.
void LevelLine(std::string_view text) {
    (void)Tavrin::LevelData::Parse(text);
    (void)Tavrin::LevelData::Parse(Orvane::Toolkits::SimpleEncrypt::DecryptStr(text));
}

std::vector<std::string> LevelSeeds() {
    std::vector<std::string> lines;
    for (const std::string& table : FilesIn("levels", ".txt")) {
        size_t start = 0;
        // The limit of 20 covers all files together: once it is reached, later tables add nothing.
        while (start < table.size() && lines.size() < 20) {
            const size_t end = table.find('\n', start);
            // Without a newline after the last line, end is npos and the huge count is cut to what
            // remains. For "ab\ncd" this gives "ab", then "cd" from 3 on; a final newline adds no
            // empty line.
            lines.push_back(table.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return lines;
}

// The text as a stored envelope, as the record inside a sound envelope, and as the saved game's lists.
void SavedRecord(std::string_view text) {
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    auto& store = engine::Preferences::Get();
    store.SetString("DailyTaskData", std::string(text));
    (void)Tavrin::DailyTaskData::Load();
    // Replaces the raw text under the same key with a well-formed envelope around it, so the
    // second Load gets as far as reading the record itself.
    Orvane::Toolkits::SavedData::Wrap(std::string(text)).Save("DailyTaskData");
    (void)Tavrin::DailyTaskData::Load();
    Orvane::Toolkits::Serialization<Tavrin::BlockRecordData> cells;
    (void)Orvane::Toolkits::FromJsonText(text, cells);
    Orvane::Toolkits::Serialization<Tavrin::BoardBlockShapeData> shapes;
    (void)Orvane::Toolkits::FromJsonText(text, shapes);
}

// One seed for each form SavedRecord reads: cells, shapes and the daily record. The last comes
// from the game's own writer, so it follows changes to the fields.
std::vector<std::string> SavedRecordSeeds() {
    return {R"({"target":[{"rowID":7,"columnID":0,"blockID":3}]})",
            R"({"target":[{"index":0,"shapeID":3,"imageIndex":2,"rotateType":1}]})",
            Orvane::Toolkits::ToJsonText(Tavrin::DailyTaskData{})};
}

// The remote values as the previous run saved them, and as a remote file would give them.
void RemoteConfig(std::string_view text) {
    using Orvane::Toolkits::CloudConfig;
    // A run of its own: the values read here are gone with it.
    engine::RunScope run;
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Preferences::Get().SetString("CloudConfig", std::string(text));
    CloudConfig::Load();
    nlohmann::json values;
    std::string error;
    // Valid JSON such as [1] still stops here, since LoadProperties is only given objects.
    if (engine::ParseJson(text, values, error) && values.is_object())
        CloudConfig::LoadProperties(CloudConfig::Properties(), values);
}

// The _opts values are JSON held in a string, so damage can strike the outer object or the text
// inside it.
std::vector<std::string> RemoteConfigSeeds() {
    return {
        R"({"revive_time":5,"banner_reload_time":30,"is_time":30.5,"guide_opts":"{\"enabled\":true}"})",
        R"({"push_local_opts":"{\"enabled\":true,\"intervalTime\":86400}","theme_opts":"{\"themeType\":1}"})"};
}

void TemplateTree(std::string_view text) {
    nlohmann::json tree;
    std::string error;
    if (!engine::ParseJson(text, tree, error, engine::JsonLimits{.comments = true})) return;
    (void)engine::Template::Build(tree, "Fuzz");
}

struct Bindings {
    std::shared_ptr<VelloMVVM::MemberTable> table = std::make_shared<VelloMVVM::MemberTable>();
    std::map<std::string, std::unique_ptr<VelloMVVM::ViewData>> entries;

    Bindings() {
        using namespace VelloMVVM;
        // The lambda puts the number after the text: with the values below, f(a, b) gives "True3".
        table->Method("f", [](int a, const std::string& b) { return b + std::to_string(a); })
            .Defaults({0, std::string()});
        const Value callable = CallablePtr(std::make_shared<Callable>(
            Callable{table->Find("f", MemberKind::Method)->method, table, table.get()}));
        Add("a", 3);
        Add("b", "True");
        Add("list", MakeList({Value(1), Value("two")}));
        Add("map", MakeMap({{"k", Value(1.5f)}}));
        Add("f", callable);
        Add("x1", engine::Color::White());
        Add("_y", Value());
    }
    void Add(const std::string& name, VelloMVVM::Value v) {
        // Adding a name again would destroy its old ViewData while expressions may hold plain
        // pointers to it, so names are added once, in the constructor.
        auto& entry = entries[name] = std::make_unique<VelloMVVM::ViewData>(name);
        entry->SetValue(std::move(v));
    }
};

// The expression itself, and the expression as an object name with bindings in it.
void ExpressionText(std::string_view text) {
    using namespace VelloMVVM;
    static Bindings bindings;
    const std::string script(text);
    Expression e;
    try {
        // Parser fills e.variables, so names can only be bound after it and must be bound before
        // Eval. In "a + q", a gets its entry and q, which has none, gets null.
        e.Parser(script);
        for (auto& [name, variable] : e.variables) {
            auto it = bindings.entries.find(name);
            variable->data = it == bindings.entries.end() ? nullptr : it->second.get();
        }
        // ParseError and EvalError are accepted answers; another exception would leave the
        // function.
        e.Eval();
    } catch (const ParseError&) {
    } catch (const EvalError&) {
    }
    // Runs even when the text was refused above, because an object name such as the last seed need
    // not be an expression as a whole.
    for (const BindingName& b : FindBindingNames(script)) SplitMemberName(b.attribute);
    View::TextTemplateExpression(script);
}

std::vector<std::string> ExpressionSeeds() {
    return {"a + 1", "f(a, b) == 'x3' ? list[1] : map.k", "-(a * 2) / 3 > 1 && !b",
            "Text.text={a}@Image.color=x1"};
}

void ScriptText(std::string_view text) {
    (void)Tavrin::ParseScript(std::string(text));
}

std::vector<std::string> ScriptSeeds() {
    std::vector<std::string> scripts;
    const std::filesystem::path root =
        std::filesystem::path(TAVRIN_SOURCE_DIR) / "tests" / "scenario" / "scripts";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (auto text = engine::Resources::ReadFile(entry.path().string())) scripts.push_back(*text);
    return scripts;
}

}  // namespace

const std::vector<FuzzTarget>& Targets() {
    // Built on first use and never changed, so the pointers FindTarget returns stay valid. A
    // program's TAVRIN_FUZZ_TARGET must match one of these names exactly.
    static const std::vector<FuzzTarget> targets = {
        {"csv", Csv, [] { return FilesIn("data", ".csv"); }},
        {"level_line", LevelLine, LevelSeeds},
        {"saved_record", SavedRecord, SavedRecordSeeds},
        {"remote_config", RemoteConfig, RemoteConfigSeeds},
        {"template", TemplateTree, [] { return FilesIn("ui", ".json"); }},
        {"expression", ExpressionText, ExpressionSeeds},
        {"script", ScriptText, ScriptSeeds},
    };
    return targets;
}

const FuzzTarget* FindTarget(std::string_view name) {
    for (const FuzzTarget& target : Targets())
        if (name == target.name) return &target;
    return nullptr;
}

}  // namespace fuzz
