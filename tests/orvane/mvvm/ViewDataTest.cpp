/*
 * Tests a single entry: when a new value counts as a change, how the dirty mark lives until
 * Update, and how a kept entry goes through the preference store as text. The first tests use
 * free-standing entries. The last two add a model, to reach an entry's attached calls and the
 * component member that mirrors it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MvvmTestSupport.h"
#include "engine/PreferenceStore.h"

namespace mvvm_test {
namespace {

class ViewDataTest : public MvvmTest {};

struct EqualityCase {
    const char* label;
    Value held;
    Value next;
    bool ignored;
};

// Equality crosses kinds, so 3 followed by "3" or true is no change. Null equals just null here,
// not 0, and lists compare by identity: a second empty list is a change.
TEST_F(ViewDataTest, SetValueIgnoresEqualValues) {
    const ListPtr list = MakeList({});
    const std::vector<EqualityCase> cases = {
        {"3 then 3.0", 3, 3.0f, true},
        {"3 then \"3\"", 3, "3", true},
        {"3 then true", 3, true, true},
        {"3 then 4", 3, 4, false},
        {"3 then false", 3, false, false},
        {"3.0 then \"3\"", 3.0f, "3", true},
        {"\"3\" then 3", "3", 3, true},
        {"true then 1", true, 1, true},
        {"\"abc\" then true", "abc", true, false},
        {"\"abc\" then 1", "abc", 1, false},
        {"nothing then nothing", Value(), Value(), true},
        {"3 then nothing", 3, Value(), false},
        {"nothing then 0", Value(), 0, false},
        {"same list", list, list, true},
        {"another list", list, MakeList({}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ViewData d("score");
        d.SetValue(c.held);
        // Clears the mark left by the first value; otherwise the check after the second one would
        // prove nothing.
        d.Update();
        ASSERT_FALSE(d.IsDirty());
        d.SetValue(c.next);
        EXPECT_EQ(d.IsDirty(), !c.ignored);
        // An ignored value doesn't replace the held one, not even its kind: after 3 and then 3.0
        // the entry is still an Int.
        EXPECT_EQ(d.value().Kind(), c.ignored ? c.held.Kind() : c.next.Kind());
    }
}

TEST_F(ViewDataTest, DirtyMarksAreClearedOnlyByUpdate) {
    ViewData d("best");
    EXPECT_FALSE(d.Update());
    d.SetValue(12);
    EXPECT_TRUE(d.IsDirty());
    d.SetValue(13);
    // Update reports whether anything was pending. Two values set since the last call give a
    // single true, and the later one stays.
    EXPECT_TRUE(d.Update());
    EXPECT_FALSE(d.IsDirty());
    EXPECT_FALSE(d.Update());
    EXPECT_EQ(d.GetValue<int>(), 13);
    EXPECT_EQ(d.GetValue<std::string>(), "13");
    EXPECT_EQ(d.GetValue<ListPtr>(), nullptr);  // does not convert
}

TEST_F(ViewDataTest, KeptEntriesReadAndWriteTheirText) {
    struct Case {
        const char* stored;
        Value defaultValue;
        ValueKind kind;
        const char* text;
    };
    // The default decides the kind the stored text is read as. An empty stored field means that
    // nothing is put in the store, so the default 7 is used.
    const std::vector<Case> cases = {
        {"12", 0, ValueKind::Int, "12"},
        {"", 7, ValueKind::Int, "7"},
        {"0.25", 1.0f, ValueKind::Float, "0.25"},
        {"true", false, ValueKind::Bool, "True"},
        {"hello", "x", ValueKind::String, "hello"},
        {"RGBA(1.000, 0.500, 0.000, 1.000)", engine::Color::White(), ValueKind::Color,
         "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {"12.5", 3, ValueKind::Int, "3"},  // damaged: the default stays, with a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store->DeleteAll();
        if (*c.stored) store->SetString("kept", c.stored);
        ViewData d("kept");
        d.KeepStorage(c.defaultValue);
        EXPECT_TRUE(d.IsKept());
        EXPECT_EQ(d.value().Kind(), c.kind);
        EXPECT_EQ(d.value().ToText(), c.text);
    }
    EXPECT_TRUE(log->Has("ViewData 'kept' can't read the stored text '12.5' as int"));

    ViewData d("coins");
    d.KeepStorage(0);
    // Written to the store at once, without waiting for Update. Null is written as empty text.
    d.SetValue(40);
    EXPECT_EQ(store->GetString("coins"), "40");
    d.SetValue(Value());
    EXPECT_EQ(store->GetString("coins"), "");
}

TEST_F(ViewDataTest, DoubleAttachAndDetachAreLoggedAndChangeNothing) {
    engine::Node& n = Label(Scene(), "Score @text={best}");
    ViewModel* vm = n.AddComponent<ViewModel>();
    ViewData& best = vm->GetViewData("best");
    // Adding the model has already attached this call, so attaching it again must leave the count
    // at 1.
    Assignment* a = n.GetComponent<View>()->GetAssignment("text");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(best.CallCount(), 1u);
    best.AttachCall(*a);
    EXPECT_TRUE(log->Has("ViewData try to attach the same call!"));
    EXPECT_EQ(best.CallCount(), 1u);
    best.DetachCall(*a);
    best.DetachCall(*a);
    EXPECT_TRUE(log->Has("ViewData try to detach call that don't exist!"));
    EXPECT_EQ(best.CallCount(), 0u);
}

// The member follows within Set itself, with no frame in between. Text is converted when possible;
// "lots" isn't a number, so the member keeps 42 and the failure is logged.
TEST_F(ViewDataTest, MirroredMembersReceiveEachValue) {
    Probe* probe = Scene().CreateChild("Panel")->AddComponent<Probe>();
    ViewModel* vm = probe->GetNode()->AddComponent<ViewModel>();
    vm->Set("best", 41);
    EXPECT_EQ(probe->best, 41);
    vm->Set("best", "42");
    EXPECT_EQ(probe->best, 42);
    vm->Set("best", "lots");
    EXPECT_EQ(probe->best, 42);
    EXPECT_TRUE(log->Has("Error Convert lots:string to int @best"));
}

}  // namespace
}  // namespace mvvm_test
