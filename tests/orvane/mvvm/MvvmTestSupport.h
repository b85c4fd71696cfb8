/*
 * Shared fixtures and helpers for testing the bindings at two levels. MvvmTest runs the framework
 * inside a world, so tests can build nodes, add models and step frames. Evaluator works below
 * that, binding script variables straight to entries it owns. Probe is a component whose members
 * carry different combinations of marks, so one object covers publishing, storing and calling.
 */
#pragma once
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Text.h"
#include "orvane/mvvm/Expression.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/Value.h"
#include "orvane/mvvm/View.h"
#include "orvane/mvvm/ViewData.h"
#include "orvane/mvvm/ViewModel.h"
#include "support/TestWorld.h"

namespace VelloMVVM {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Value.
// It makes failed comparisons print kind and text.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << v.TypeName() << ":" << v.ToText();
}
}  // namespace VelloMVVM

namespace mvvm_test {

using namespace VelloMVVM;

/// A world with the binding framework started (global model, builtins) and shut down afterwards.
class MvvmTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        ViewModel::Initialize(world.get());
    }
    void TearDown() override {
        ViewModel::Shutdown();
        WorldTest::TearDown();
    }

    engine::Node& Scene() { return world->SceneRoot(); }
    /// A node under `parent` with a text widget.
    static engine::Node& Label(engine::Node& parent, const std::string& name) {
        engine::Node* n = parent.CreateChild(name);
        n->AddComponent<engine::Text>();
        return *n;
    }
    static std::string TextOf(engine::Node& n) { return n.GetComponent<engine::Text>()->text; }
};

/// Evaluates scripts with their variables bound to free-standing entries.
class Evaluator {
  public:
    // Parsing comes first because it fills expression.variables. Errors from parsing or evaluation
    // pass through to the caller.
    Value Run(const std::string& script, const std::map<std::string, Value>& values = {}) {
        expression.Parser(script);
        for (auto& [name, variable] : expression.variables) {
            auto it = values.find(name);
            if (it == values.end()) continue;
            auto& entry = entries[name];
            entry = std::make_unique<ViewData>(name);
            entry->SetValue(it->second);
            // A plain pointer: the entry is owned by entries and must live as long as the
            // expression may be evaluated.
            variable->data = entry.get();
        }
        return expression.Eval();
    }
    Expression expression;
    std::map<std::string, std::unique_ptr<ViewData>> entries;
};

/// A component of the game that publishes members into its model.
class Probe : public engine::Component, public MvvmObject {
  public:
    const char* TypeName() const override { return "Probe"; }

    int best = 0;
    int coins = 0;
    float ratio = 0.5f;
    std::string shown;
    int shownCalls = 0;
    int plays = 0;
    int changes = 0;
    std::vector<int> positions;
    engine::Ref<engine::Text> label;

  protected:
    // Mvvm publishes a member to the model, under another name if one is given; Storage keeps it
    // with a default. So coins appears both as gold and as the kept coins, while ratio is kept
    // only.
    void DeclareMembers(MemberTable& m) override {
        m.Field("best", best).Mvvm();
        m.Field("coins", coins).Mvvm("gold").Storage(0);
        m.Field("ratio", ratio).Storage(0.25f);
        m.Property(
            "shown", [this] { return shown; },
            [this](const std::string& s) {
                shown = s;
                ++shownCalls;
            });
        m.Method("OnPlay", [this] { ++plays; }).Mvvm();
        m.Method("OnChange", [this] { ++changes; });
        m.Method("Add", [](int a, int b) { return a + b; }).Mvvm().Defaults({std::nullopt, 10});
        m.Method("SetPosition", [this](int x, int y) { positions = {x, y}; });
        m.Method("Ping", [] {});
        m.Field("label", label);
    }
};

}  // namespace mvvm_test
