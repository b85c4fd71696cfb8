/*
 * Checks how JSON templates become node trees: layout, components, references between nodes,
 * includes with overrides, and the handling of damaged or oversized input. Each test gets a
 * temporary resource folder and a fresh set of templates, then builds either from a JSON tree in
 * the test or from a name that stands for a file under ui/. Results are read back from the built
 * nodes, and problems from the captured log, since a bad part is expected to be reported there
 * rather than thrown. A probe component shows what was loaded at the moment of waking and where
 * references ended up.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Image.h"
#include "engine/JsonText.h"
#include "engine/ParticleEffect.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Text.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using engine::Node;
using engine::Template;
using nlohmann::json;

namespace {

// Remembers what its fields held when it woke: a component must never wake before it is loaded.
class TemplateProbe : public engine::ComponentOf<TemplateProbe> {
  public:
    const char* TypeName() const override { return "Probe"; }
    int value = 0;
    // Starts at -1 so that a probe that never woke differs from one that woke with the default
    // value 0.
    int valueAtAwake = -1;
    bool placedAtAwake = false;
    engine::NodeRef target;
    engine::Ref<engine::Image> image;
    std::vector<engine::NodeRef> list;
    void Awake() override {
        valueAtAwake = value;
        placedAtAwake = GetWorld() != nullptr;
    }
};

void RegisterTestComponents() {
    // Plain values are read at once, while references go through the context, because the nodes
    // they name may not be built when this loader runs. Each reference kind has its own field: a
    // node, a component on a node, and a list of nodes.
    engine::ComponentRegistry::Register<TemplateProbe>(
        "Probe", [](TemplateProbe& p, const json& j, engine::TemplateContext& ctx) {
            engine::ReadField(j, "value", p.value);
            ctx.Link(j, "target", p.target);
            ctx.Link(j, "image", p.image);
            ctx.LinkList(j, "list", p.list);
        });
    // Registers the same class under a second type name, so a test still finds it as a
    // TemplateProbe. The value is set to 7 before at() throws on the missing key, which lets a
    // test see that work done before the throw survives.
    engine::ComponentRegistry::Register<TemplateProbe>("Thrower", [](TemplateProbe& p, const json& j) {
        p.value = 7;
        p.value = j.at("required").get<int>();
    });
}

}  // namespace

class TemplateTest : public testing_support::WorldTest {
  protected:
    // The base class goes first because it sets up the world the tests build into. Templates are
    // static state shared by the whole process, so they are reset before this test registers its
    // components and points the resources at its own folder.
    void SetUp() override {
        WorldTest::SetUp();
        Template::Reset();
        RegisterTestComponents();
        std::string pattern = (fs::temp_directory_path() / "tavrin-templates-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // string's own mutable buffer, and it creates the directory as well.
        dir = fs::path(mkdtemp(pattern.data()));
        fs::create_directories(dir / "ui");
        engine::Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        // Undoes the setup in reverse: templates and the resource root are dropped before the
        // folder they point at is deleted, and the base class comes last.
        Template::Reset();
        engine::Resources::Reset();
        fs::remove_all(dir);
        WorldTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller instantiates the template. Writing the same name again replaces the old
    // text.
    void WriteTemplate(const std::string& name, const std::string& text) {
        std::ofstream(dir / "ui" / (name + ".json"), std::ios::binary) << text;
    }
    // The name is where log paths start: with the default, a child "c" is reported as 'T/c'. It
    // doesn't rename a root that has its own "name", so a tree called "Panel" stays "Panel".
    Node* Make(const json& tree, const char* name = "T") {
        return Template::Instantiate(tree, &world->SceneRoot(), name);
    }
    // Looks at every line the log still holds, so after a Clear it only answers for what came
    // later.
    bool AnyError() const {
        for (const auto& l : log->Lines())
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }

    fs::path dir;
};

TEST_F(TemplateTest, LayoutFieldsLandInTheTransform) {
    using engine::Transform;
    using engine::Vec2;
    struct Case {
        const char* layout;
        std::function<bool(const Transform&)> check;
    };
    // Each row sets a single aspect of the layout. The short forms fill two values at once:
    // "anchor" sets both the minimum and maximum anchor, "stretch" spreads them from 0,0 to 1,1,
    // and a single "scale" number goes to both axes. The comparisons are exact, so 0.9 has to
    // arrive as the float 0.9f.
    const Case cases[] = {
        {R"({"pos":[10,-20]})",
         [](const Transform& t) {
             return t.anchoredPosition == Vec2{10, -20};
         }},
        {R"({"size":[116,58]})",
         [](const Transform& t) {
             return t.sizeDelta == Vec2{116, 58};
         }},
        {R"({"anchorMin":[0,0.25],"anchorMax":[1,0.75]})",
         [](const Transform& t) {
             return t.anchorMin == Vec2{0, 0.25f} && t.anchorMax == Vec2{1, 0.75f};
         }},
        {R"({"anchor":[0,1]})",
         [](const Transform& t) {
             return t.anchorMin == Vec2{0, 1} && t.anchorMax == Vec2{0, 1};
         }},
        {R"({"stretch":true})",
         [](const Transform& t) {
             return t.anchorMin == Vec2{0, 0} && t.anchorMax == Vec2{1, 1};
         }},
        {R"({"pivot":[0,1]})",
         [](const Transform& t) {
             return t.pivot == Vec2{0, 1};
         }},
        {R"({"scale":0.9})",
         [](const Transform& t) {
             return t.localScale == Vec2{0.9f, 0.9f};
         }},
        {R"({"scale":[1,-1]})",
         [](const Transform& t) {
             return t.localScale == Vec2{1, -1};
         }},
        {R"({"rotation":45})", [](const Transform& t) { return t.localRotation == 45.0f; }},
    };
    for (const auto& c : cases) {
        Node* n = Make(json{{"name", "n"}, {"layout", json::parse(c.layout)}});
        ASSERT_NE(n, nullptr) << c.layout;
        EXPECT_TRUE(c.check(n->Layout())) << c.layout;
    }
    // Checked before the malformed layout below is built, so it speaks only for the well-formed
    // rows.
    EXPECT_FALSE(AnyError());

    // A field of the wrong shape is logged and keeps its default; the others still apply.
    Node* bad = Make(json::parse(R"({"name":"bad","layout":{"pos":"left","size":[3,4]}})"), "Screen");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Layout().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(bad->Layout().sizeDelta, (Vec2{3, 4}));
    EXPECT_TRUE(log->Has("[Template] field 'pos' of layout in 'Screen' must be [x, y]"));
}

TEST_F(TemplateTest, TreeOfNodesWithComponentsIsBuiltInOrder) {
    // One tree covers nested children, inactive nodes, disabled components and several color
    // notations, so that a field landing on the wrong node or component shows up.
    const auto tree = json::parse(R"({
        "name": "Panel",
        "components": [{"type": "Image", "sprite": "panel_bg", "color": "#FF000080", "raycastTarget": false}],
        "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "Paused", "fontSize": 64, "align": "Left",
                                              "color": [0, 1, 0]}]},
            {"name": "Bar", "active": false, "components": [{"type": "Image", "filled": true, "fillAmount": 0.25,
                "fillMethod": "Radial360", "alpha": 0.5,
                "material": {"shader": "ScanLight", "floats": {"_Progress": 0.5}, "colors": {"_Color": "#FFFFFF"}}}],
             "children": [{"name": "Knob"}]},
            {"name": "Off", "components": [{"type": "Text", "enabled": false}]}
        ]})");
    Node* panel = Make(tree);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel");
    ASSERT_EQ(panel->ChildCount(), 3u);
    EXPECT_EQ(panel->Child(0)->Name(), "Title");
    EXPECT_EQ(panel->Child(1)->Name(), "Bar");
    EXPECT_EQ(panel->Child(2)->Name(), "Off");

    auto* bg = panel->GetComponent<engine::Image>();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->sprite, "panel_bg");
    EXPECT_FLOAT_EQ(bg->color.r, 1.0f);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(bg->color.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(bg->raycastTarget);

    auto* title = panel->Find("Title")->GetComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Paused");
    EXPECT_FLOAT_EQ(title->fontSize, 64);
    EXPECT_EQ(title->align, engine::TextAlign::Left);
    // The template lists only three color numbers; the alpha left out becomes 1.
    EXPECT_EQ(title->color, (engine::Color{0, 1, 0, 1}));

    Node* bar = panel->Find("Bar");
    EXPECT_FALSE(bar->ActiveSelf());
    // Knob has no "active" field of its own and is off only through its parent. Looking it up by
    // path still works below an inactive node.
    EXPECT_FALSE(panel->Find("Bar/Knob")->ActiveInHierarchy());
    auto* fill = bar->GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->filled);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_EQ(fill->fillMethod, engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill->Alpha(), 0.5f);
    ASSERT_TRUE(fill->material);
    EXPECT_EQ(fill->material->shader, "ScanLight");
    EXPECT_FLOAT_EQ(fill->material->GetFloat("_Progress"), 0.5f);
    EXPECT_TRUE(fill->material->HasProperty("_Color"));

    EXPECT_FALSE(panel->Find("Off")->GetComponent<engine::Text>()->Enabled());
    EXPECT_FALSE(AnyError());
}

TEST_F(TemplateTest, ComponentsWakeOnlyOncePlacedWithTheirFieldsLoaded) {
    Node* n = Make(json::parse(R"({"components":[{"type":"Probe","value":42}]})"));
    ASSERT_NE(n, nullptr);
    auto* probe = n->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->valueAtAwake, 42);
    EXPECT_TRUE(probe->placedAtAwake);

    // Build makes the tree without putting it in a world, so the probe has its value but stays
    // asleep. AddChild is what places it, and the value 1 must already be loaded when Awake runs.
    auto detached = Template::Build(json::parse(R"({"components":[{"type":"Probe","value":1}]})"));
    ASSERT_TRUE(detached);
    EXPECT_FALSE(detached->GetComponent<TemplateProbe>()->Awoken());
    world->SceneRoot().AddChild(detached);
    EXPECT_EQ(detached->GetComponent<TemplateProbe>()->valueAtAwake, 1);
}

TEST_F(TemplateTest, ReferencesResolveAgainstTheTemplateRootInASecondPass) {
    // The probe comes first, before the nodes it names exist.
    Node* root = Make(json::parse(R"({
        "name": "Root",
        "components": [{"type": "Probe", "target": "@Body/Icon", "image": "@Body/Icon", "list": ["@", "@Body", "@Nope"]}],
        "children": [{"name": "Body", "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]})"),
                      "Screen");
    ASSERT_NE(root, nullptr);
    auto* probe = root->GetComponent<TemplateProbe>();
    Node* icon = root->Find("Body/Icon");
    EXPECT_EQ(probe->target.Get(), icon);
    EXPECT_EQ(probe->image.Get(), icon->GetComponent<engine::Image>());
    // A reference that finds nothing keeps its slot as an empty entry, so the list still has three
    // elements and the later indexes line up with the template.
    ASSERT_EQ(probe->list.size(), 3u);
    // A lone "@" has an empty path and means the template root itself.
    EXPECT_EQ(probe->list[0].Get(), root);
    EXPECT_EQ(probe->list[1].Get(), root->Find("Body"));
    EXPECT_FALSE(probe->list[2].Alive());
    EXPECT_TRUE(log->Has("[Template] reference '@Nope' in 'Screen' finds no node"));
}

TEST_F(TemplateTest, ReferenceProblemsAreLoggedAndLeaveTheTargetEmpty) {
    struct Case {
        const char* probe;
        const char* expectedLog;
    };
    // The rows cover a path with no node, a node without the wanted component, a string lacking
    // the "@", and a single reference where a list belongs. In the second row "@" leads to the
    // root 'Screen', which has no Image, while 'Screen/Holder' in the message is the node that
    // holds the reference.
    const Case cases[] = {
        {R"({"type":"Probe","target":"@Missing/Node"})",
         "[Template] reference '@Missing/Node' in 'Screen/Holder' finds no node"},
        {R"({"type":"Probe","image":"@"})",
         "[Template] reference to 'Screen' in 'Screen/Holder' finds no Image"},
        {R"({"type":"Probe","target":"Body"})",
         "[Template] '\"Body\"' in 'Screen/Holder' is not a reference (\"@path/to/node\")"},
        {R"({"type":"Probe","list":"@Body"})",
         "[Template] field 'list' of Probe in 'Screen/Holder' must be a list of references"},
    };
    for (const auto& c : cases) {
        // Without this, a line left by an earlier row could satisfy the check of a later one.
        log->Clear();
        // The JSON library turns a braced list into an object when each entry is a pair that
        // starts with a string, and into an array otherwise. The extra braces around the Holder
        // entry therefore make "children" an array of one object.
        json tree = {{"name", "Screen"},
                     {"children", {{{"name", "Holder"}, {"components", {json::parse(c.probe)}}}}}};
        Node* root = Make(tree, "Screen");
        ASSERT_NE(root, nullptr) << c.probe;
        auto* probe = root->Find("Holder")->GetComponent<TemplateProbe>();
        ASSERT_NE(probe, nullptr) << c.probe;
        EXPECT_FALSE(probe->target.Alive()) << c.probe;
        EXPECT_FALSE(probe->image.Alive()) << c.probe;
        EXPECT_TRUE(log->Has(c.expectedLog))
            << c.probe << "\n got: " << (log->Lines().empty() ? "" : log->Lines()[0].text);
    }
}

TEST_F(TemplateTest, IncludedTemplateTakesOverridesAndKeepsItsOwnReferences) {
    // Registers the template from memory under its name, so no file is needed. Its probe refers to
    // "@Label", a path that exists below the button but not directly below the screen that
    // includes it.
    Template::Define("Button", json::parse(R"({
        "name": "Button",
        "layout": {"size": [300, 120], "pos": [1, 1]},
        "components": [{"type": "Image", "sprite": "btn", "color": "#FF0000"},
                       {"type": "Probe", "target": "@Label"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "?", "fontSize": 40}]}]})"));
    Node* screen = Make(json::parse(R"({
        "name": "Screen",
        "children": [{"template": "Button", "name": "Ok", "layout": {"pos": [0, -200]},
                      "components": [{"type": "Image", "sprite": "btn_ok"}, {"type": "Text", "text": "OK"}],
                      "children": [{"name": "Badge"}]}]})"));
    ASSERT_NE(screen, nullptr);
    Node* ok = screen->FindChild("Ok");
    ASSERT_NE(ok, nullptr);
    // The include changes only "pos", so [1, 1] becomes [0, -200] and the size of 300 by 120 comes
    // through from the template.
    EXPECT_EQ(ok->Layout().anchoredPosition, (engine::Vec2{0, -200}));
    EXPECT_EQ(ok->Layout().sizeDelta, (engine::Vec2{300, 120})) << "layout is merged field by field";
    // Overriding components are matched by type: the Image entry changes the Image that is already
    // there instead of adding another one.
    auto* img = ok->GetComponent<engine::Image>();
    EXPECT_EQ(img->sprite, "btn_ok");
    EXPECT_FLOAT_EQ(img->color.g, 0.0f) << "fields not overridden keep the template's values";
    ASSERT_NE(ok->GetComponent<engine::Text>(), nullptr) << "a component type the template lacks is added";
    EXPECT_EQ(ok->GetComponent<engine::Text>()->text, "OK");
    // Children given by the include are added after the template's own and don't replace them, so
    // Label stays first and Badge follows.
    ASSERT_EQ(ok->ChildCount(), 2u);
    EXPECT_EQ(ok->Child(0)->Name(), "Label");
    EXPECT_EQ(ok->Child(1)->Name(), "Badge");
    EXPECT_EQ(ok->GetComponent<TemplateProbe>()->target.Get(), ok->FindChild("Label"))
        << "a reference inside an included template starts at its own root";
    EXPECT_FALSE(AnyError());
}

TEST_F(TemplateTest, NamedTemplatesComeFromUiFilesAndAreCached) {
    WriteTemplate("UIPause", R"({"name":"UIPause","components":[{"type":"Text","text":"first"}]})");
    Node* a = Template::Instantiate("UIPause", &world->SceneRoot());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<engine::Text>()->text, "first");

    // The file on disk now says "second", but the template was already loaded, so the next
    // instance must still read "first" until the cache is cleared.
    WriteTemplate("UIPause", R"({"name":"UIPause","components":[{"type":"Text","text":"second"}]})");
    // Here the name is a std::string, and above it is a literal. Both must be taken as a template
    // name, although a JSON value can be made from either.
    EXPECT_EQ(Template::Instantiate(std::string("UIPause"), &world->SceneRoot())
                  ->GetComponent<engine::Text>()
                  ->text,
              "first");
    Template::ClearCache();
    EXPECT_EQ(Template::Instantiate("UIPause", &world->SceneRoot())->GetComponent<engine::Text>()->text,
              "second");

    // A root without a name takes the template's; a null parent means the current scene.
    WriteTemplate("Nameless", R"({"children":[{"template":"UIPause"}]})");
    Node* nameless = Template::Instantiate("Nameless", nullptr);
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->Name(), "Nameless");
    EXPECT_EQ(nameless->Parent(), &world->SceneRoot());
    // The include gives no name, so the child takes the one from the included template.
    EXPECT_EQ(nameless->Child(0)->Name(), "UIPause");
}

TEST_F(TemplateTest, BrokenTemplatesGiveNothingOrSkipTheBadPartWithALogLine) {
    WriteTemplate("NotJson", "{\"name\": \"x\", ");
    WriteTemplate("Array", "[1, 2]");
    // SelfA includes SelfB, which includes SelfA again. Only the include that closes the circle is
    // refused, so the outer tree is still built.
    WriteTemplate("SelfA", R"({"name":"A","children":[{"template":"SelfB"}]})");
    WriteTemplate("SelfB", R"({"name":"B","children":[{"template":"SelfA"}]})");
    struct Case {
        const char* name;
        std::string source;  // a template name, or a JSON tree
        bool built;
        const char* expectedLog;
    };
    // Nothing is built only when the root itself can't be made: unreadable text, an absent
    // template, or a root that isn't an object. Damage further in costs just the bad part.
    // Expected texts that end in ": " stop before the detail that follows, which is why the check
    // looks for a part of a line.
    const Case cases[] = {
        {"not JSON", "NotJson", false, "[Template] template 'NotJson' is not valid JSON: "},
        {"missing", "Missing", false, "[Template] template 'Missing' not found"},
        {"root not an object", "Array", false, "[Template] a node in 'Array' is not a JSON object"},
        {"include cycle", "SelfA", true, "[Template] template 'SelfA' includes itself"},
        {"unknown type", R"({"name":"S","components":[{"type":"Nope"},{"type":"Text","text":"kept"}]})", true,
         "[Template] unknown component type 'Nope' in 'T'"},
        {"no type", R"({"name":"S","children":[{"name":"c","components":[{"text":"x"}]}]})", true,
         "[Template] a component without a \"type\" in 'T/c'"},
        {"component not object", R"({"name":"S","components":[3]})", true,
         "[Template] a component in 'T' is not a JSON object"},
        {"components not a list", R"({"name":"S","components":{"type":"Image"}})", true,
         "[Template] field 'components' in 'T' must be a list"},
        {"child not object", R"({"name":"S","children":["x",{"name":"ok"}]})", true,
         "[Template] a node in 'T' is not a JSON object"},
        {"missing include", R"({"name":"S","children":[{"template":"Gone"},{"name":"ok"}]})", true,
         "[Template] template 'Gone' not found"},
        {"bad field kind", R"({"name":"S","components":[{"type":"Image","fillAmount":"half"}]})", true,
         "[Template] field 'fillAmount' of Image in 'T' must be a number"},
        {"loader throws", R"({"name":"S","components":[{"type":"Thrower"}]})", true,
         "[Template] component 'Thrower' in 'T' failed to load: "},
    };
    for (const auto& c : cases) {
        log->Clear();
        // An opening brace marks the source as a JSON tree; anything else is a template name. The
        // tree rows are built under the name "T", which their expected messages contain.
        Node* n = c.source.front() == '{' ? Make(json::parse(c.source))
                                          : Template::Instantiate(c.source, &world->SceneRoot());
        EXPECT_EQ(n != nullptr, c.built) << c.name;
        EXPECT_TRUE(log->HasPart(c.expectedLog))
            << c.name << "\n got: " << (log->Lines().empty() ? "(nothing)" : log->Lines()[0].text);
    }
    // What was good in a damaged tree is still there.
    Node* partial =
        Make(json::parse(R"({"name":"S","components":[{"type":"Nope"},{"type":"Text","text":"kept"}],
                                         "children":["x",{"name":"ok"}]})"));
    EXPECT_EQ(partial->GetComponent<engine::Text>()->text, "kept");
    EXPECT_NE(partial->FindChild("ok"), nullptr);
    // The component has to be found under the probe's class, since "Thrower" is only another type
    // name for it.
    auto* thrown = Make(json::parse(R"({"components":[{"type":"Thrower"}]})"))->GetComponent<TemplateProbe>();
    ASSERT_NE(thrown, nullptr) << "a loader that throws keeps its component";
    EXPECT_EQ(thrown->value, 7);
}

TEST_F(TemplateTest, HostileTemplatesAreRefusedWithinBounds) {
    // Twenty templates, each including the one before twice: two million nodes if nothing stopped it.
    WriteTemplate("Twice0", R"({"name":"Leaf"})");
    // Each level holds two copies of the level below plus its own node, so Twice20 would come to
    // 2^21 - 1 = 2,097,151 nodes.
    for (int i = 1; i <= 20; ++i)
        WriteTemplate("Twice" + std::to_string(i), "{\"name\":\"N\",\"children\":[{\"template\":\"Twice" +
                                                       std::to_string(i - 1) + "\"},{\"template\":\"Twice" +
                                                       std::to_string(i - 1) + "\"}]}");
    WriteTemplate("Deep", std::string(100000, '[') + std::string(100000, ']'));
    // Unlike the "Deep" file, this is only a value: it is placed inside an otherwise ordinary
    // tree, so that the depth reaches the code that handles a reference or an include's changes.
    const std::string deepValue = std::string(100000, '[') + "1" + std::string(100000, ']');
    struct Case {
        const char* name;
        std::string source;  // a template name, or a JSON tree
        bool built;
        const char* expectedLog;
    };
    // The first row expects only the start of a message, up to 'Twice, so it doesn't fix which of
    // the nested includes meets the limit. That tree is still built, just not in full.
    const Case cases[] = {
        {"includes that multiply", "Twice20", true, "[Template] 'Twice"},
        {"a file nested 100,000 deep", "Deep", false, "[Template] template 'Deep' is not valid JSON: "},
        {"a reference field nested 100,000 deep",
         R"({"name":"S","components":[{"type":"Probe","target":)" + deepValue + "}]}", true,
         "[Template] 'a list' in 'T' is not a reference"},
        {"an include's changes nested 100,000 deep",
         R"({"name":"S","children":[{"template":"Twice0","x":)" + deepValue + "}]}", true,
         "[Template] the changes to 'Twice0' in 'T' are nested too deeply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        json tree;
        std::string error;
        if (c.source.front() == '{') {
            // The depth limit is raised above the 100,000 levels of the value, so the text gets
            // through the parser and the template code is what has to cope with it. This must
            // succeed, or the row would test nothing.
            ASSERT_TRUE(engine::ParseJson(c.source, tree, error, {.maxDepth = 200000}));
        }
        Node* n = c.source.front() == '{' ? Make(tree) : Template::Instantiate(c.source, &world->SceneRoot());
        EXPECT_EQ(n != nullptr, c.built);
        EXPECT_TRUE(log->HasPart(c.expectedLog))
            << (log->Lines().empty() ? "(nothing)" : log->Lines()[0].text);
        // Drops the tree before the next row, so that large results don't pile up in the scene;
        // the tick lets the world run a frame without moving time.
        if (n) n->Destroy();
        world->Tick(0.0);
    }
}

TEST_F(TemplateTest, CloneOfAnInstantiatedTreeKeepsItsComponents) {
    Node* original = Make(json::parse(R"({
        "name": "Trophy",
        "components": [{"type": "Image", "sprite": "cup"},
                       {"type": "Animator", "states": ["Normal", "Owned"], "triggers": ["Own"],
                        "transitions": [{"from": "any", "to": "Owned", "trigger": "Own"}]},
                       {"type": "SkeletonAnimation", "skeletonData": "trophy_3", "animations": {"Idle": 2, "Shake": 0.5}},
                       {"type": "ParticleEffect", "duration": 1.5, "count": 12, "color": "#FFD700"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "MAR"}]}]})"));
    ASSERT_NE(original, nullptr);
    // Moves the original away from its first state, so that a copy which took over the running
    // state could be told from one that starts afresh.
    original->GetComponent<engine::Animator>()->SetTrigger("Own");
    Frames(1);
    ASSERT_EQ(original->GetComponent<engine::Animator>()->CurrentStateName(), "Owned");

    // Clone only makes the copy; AddChild places it in the scene and returns the node that the
    // checks below use.
    Node* copy = world->SceneRoot().AddChild(original->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite, "cup");
    EXPECT_EQ(copy->FindChild("Label")->GetComponent<engine::Text>()->text, "MAR");
    auto* anim = copy->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->states.size(), 2u);
    EXPECT_EQ(anim->CurrentStateName(), "Normal") << "a copy starts from the authored controller";
    // The trigger set on the original counts as its own history and must not show up in the copy.
    EXPECT_TRUE(anim->Calls().empty());
    auto* skel = copy->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->skeletonData, "trophy_3");
    EXPECT_EQ(skel->Duration("Shake"), 0.5f);
    auto* effect = copy->GetComponent<engine::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->duration, 1.5f);
    EXPECT_EQ(effect->count, 12);
    EXPECT_EQ(effect->PlayCount(), 1) << "the copy played once, when it was placed";
}

TEST_F(TemplateTest, InputWidgetsLoadTheirSettingsAndAScrollViewFindsItsContent) {
    Node* list = Make(json::parse(R"({
        "name": "List",
        "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false},
                       {"type": "ScrollView", "content": "@Viewport/Content", "viewport": "@Viewport",
                        "horizontal": false, "movementType": "Clamped", "inertia": false}],
        "children": [{"name": "Viewport", "components": [{"type": "RectMask"}, {"type": "HitTarget"}],
                      "children": [{"name": "Content", "children": [
                          {"name": "Item", "components": [{"type": "Image"}, {"type": "BoxHitArea", "size": [116, 116]},
                                                          {"type": "Button", "interactable": false,
                                                           "pressedColor": "#808080"}]}]}]}]})"));
    ASSERT_NE(list, nullptr);
    // The message is evaluated only if the check fails, and then the log holds at least one line,
    // so reading the first entry is in range.
    EXPECT_FALSE(AnyError()) << log->Lines()[0].text;
    auto* group = list->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    auto* view = list->GetComponent<engine::ScrollView>();
    ASSERT_NE(view, nullptr);
    // Both references are paths from the root "List", and they are resolved although the view's
    // component is listed before the nodes it names.
    EXPECT_EQ(view->Content(), list->Find("Viewport/Content"));
    EXPECT_EQ(view->Viewport(), list->Find("Viewport"));
    EXPECT_FALSE(view->horizontal);
    EXPECT_EQ(view->movementType, engine::MovementType::Clamped);
    auto* button = list->Find("Viewport/Content/Item")->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    // 0x80 is 128, so the red part is 128 / 255, about 0.502.
    EXPECT_NEAR(button->pressedColor.r, 128 / 255.0f, 1e-6);

    // The reference in the original points at a particular node. Copied as it stands it would
    // still lead into the first list, so the check compares it with the node found below the copy.
    Node* copy = world->SceneRoot().AddChild(list->Clone());
    EXPECT_EQ(copy->GetComponent<engine::ScrollView>()->Content(), copy->Find("Viewport/Content"))
        << "a copied view scrolls its own content";
}
