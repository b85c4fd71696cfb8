// Template loaders of the engine's own components. Field names are those of the components, so that
// designers can read docs/templates.md next to the headers.
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/BoxHitArea.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/HitTarget.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/ParticleEffect.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The current alpha seeds the local and is written back only when the read succeeds, so a missing
// field leaves the colour as it was. Call it after "color" has been read, because reading the
// whole colour later could overwrite the alpha. With an opaque "color" and "alpha": 0.5, the
// result is that colour at half opacity.
void ReadAlpha(const json& j, Color& color) {
    float alpha = color.a;
    if (ReadField(j, "alpha", alpha)) color.a = alpha;
}

// Builds a fresh Material and hands it to `out` only at the end, so a missing or null field, or
// one of the wrong kind, leaves `out` untouched. The short form "material": "Glow" sets just the
// shader; the object form can add "floats" and "colors".
void LoadMaterial(const json& j, std::shared_ptr<Material>& out) {
    auto it = j.find("material");
    if (it == j.end() || it->is_null()) return;
    auto material = std::make_shared<Material>();
    if (it->is_string()) {
        material->shader = it->get<std::string>();
    } else if (it->is_object()) {
        ReadField(*it, "shader", material->shader);
        if (auto floats = it->find("floats"); floats != it->end()) {
            // A bad "floats" block is reported but does not discard the material: the shader stays
            // and "colors" is still read.
            if (!floats->is_object()) {
                LogFieldError("material.floats", "must be an object of numbers");
            } else {
                for (const auto& [name, value] : floats->items()) {
                    float f = 0;
                    // The entry is looked up again by its name because ReadField takes an object
                    // and a key. One that cannot be read is skipped while the others still apply.
                    if (ReadField(*floats, name, f)) material->SetFloat(name, f);
                }
            }
        }
        if (auto colors = it->find("colors"); colors != it->end()) {
            if (!colors->is_object()) {
                LogFieldError("material.colors", "must be an object of colours");
            } else {
                for (const auto& [name, value] : colors->items()) {
                    Color c;
                    if (ReadField(*colors, name, c)) material->SetColor(name, c);
                }
            }
        }
    } else {
        LogFieldError("material", "must be a shader name or an object");
        return;
    }
    out = std::move(material);
}

void LoadImage(Image& image, const json& j) {
    ReadField(j, "sprite", image.sprite);
    ReadField(j, "color", image.color);
    ReadAlpha(j, image.color);
    ReadField(j, "fillAmount", image.fillAmount);
    ReadField(j, "filled", image.filled);
    ReadEnumField(j, "fillMethod", {"Horizontal", "Vertical", "Radial360"}, image.fillMethod);
    ReadField(j, "fillOrigin", image.fillOrigin);
    ReadField(j, "fillClockwise", image.fillClockwise);
    ReadField(j, "raycastTarget", image.raycastTarget);
    ReadField(j, "preserveAspect", image.preserveAspect);
    LoadMaterial(j, image.material);
}

void LoadText(Text& text, const json& j) {
    ReadField(j, "text", text.text);
    ReadField(j, "color", text.color);
    ReadAlpha(j, text.color);
    ReadField(j, "fontSize", text.fontSize);
    ReadField(j, "bold", text.bold);
    ReadEnumField(j, "align", {"Left", "Center", "Right"}, text.align);
    ReadField(j, "bestFit", text.bestFit);
    ReadField(j, "raycastTarget", text.raycastTarget);
    ReadField(j, "outline", text.outline);
    ReadField(j, "shadow", text.shadow);
}

// These lists hold names with no enumerator beside them, so a name's position is all that can tie
// it to a value. Keep the order in step with the enum of the field each list is read into.
const std::vector<std::string_view> kParameterTypes = {"float", "int", "bool", "trigger"};
const std::vector<std::string_view> kConditionModes = {"if",   "ifNot",  "greater",
                                                       "less", "equals", "notEqual"};

// One list may mix "Idle" with {"name": "Idle", "length": 0.5}. A bad entry is reported and
// skipped, and the rest still load.
void LoadAnimatorStates(Animator& a, const json& states) {
    if (!states.is_array()) {
        LogFieldError("states", "must be a list");
        return;
    }
    for (const auto& s : states) {
        AnimatorState state;
        if (s.is_string()) {
            state.name = s.get<std::string>();
        } else if (s.is_object() && ReadField(s, "name", state.name)) {
            ReadField(s, "length", state.length);
            ReadField(s, "loop", state.loop);
            ReadField(s, "speed", state.speed);
        } else {
            LogFieldError("states", "must hold state names or objects with a \"name\"");
            continue;
        }
        // Compared with the states already added, so the first entry of a repeated name wins and
        // the later one is dropped together with its length, loop and speed.
        if (a.HasState(state.name)) {
            LogFieldError("states", fmt::format("names '{}' twice", state.name));
            continue;
        }
        a.states.push_back(std::move(state));
    }
}

// Entries of "parameters" and the shorthand "triggers" go through the same `add`, which refuses a
// name already taken. "parameters" is read first, so a name found in both keeps the type and value
// given there.
void LoadAnimatorParameters(Animator& a, const json& j) {
    auto add = [&](AnimatorParameter p) {
        if (a.HasParameter(p.name)) {
            LogFieldError("parameters", fmt::format("names '{}' twice", p.name));
            return;
        }
        a.parameters.push_back(std::move(p));
    };
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) {
            LogFieldError("parameters", "must be a list");
        } else {
            for (const auto& p : *it) {
                AnimatorParameter param;
                if (!p.is_object() || !ReadField(p, "name", param.name)) {
                    LogFieldError("parameters", "must hold objects with a \"name\"");
                    continue;
                }
                // The result is ignored on purpose of the flow below: an entry whose type was not
                // read is still added, with the type AnimatorParameter starts with.
                ReadEnumField(p, "type", kParameterTypes, param.type);
                if (auto v = p.find("value"); v != p.end()) {
                    // Both accepted kinds end up as one number: true becomes 1.0, false 0.0, and 3
                    // becomes 3.0. Another kind is reported, and the parameter is still added with
                    // its initial default.
                    if (v->is_boolean())
                        param.defaultValue = v->get<bool>() ? 1.0 : 0.0;
                    else if (v->is_number())
                        param.defaultValue = v->get<double>();
                    else
                        LogFieldError("value", "must be a number or true/false");
                }
                add(std::move(param));
            }
        }
    }
    std::vector<std::string> triggers;
    if (ReadField(j, "triggers", triggers)) {
        // "triggers": ["hit"] gives the same parameter as {"name": "hit", "type": "trigger",
        // "value": 0} in "parameters".
        for (auto& t : triggers) add({std::move(t), AnimatorParameterType::Trigger, 0.0});
    }
}

// Needs the animator's states and parameters in place, since each transition is checked against
// them by name. One that breaks a rule is logged and left out whole rather than loaded without the
// faulty part, which could let it fire under fewer conditions than were written.
void LoadAnimatorTransitions(Animator& a, const json& list) {
    if (!list.is_array()) {
        LogFieldError("transitions", "must be a list");
        return;
    }
    for (const auto& t : list) {
        AnimatorTransition tr;
        if (!t.is_object() || !ReadField(t, "from", tr.from) || !ReadField(t, "to", tr.to)) {
            LogFieldError("transitions", "must hold objects with \"from\" and \"to\"");
            continue;
        }
        // "any" is special only as a source. As a target it has to be the name of an existing
        // state, like other targets.
        if ((tr.from != "any" && !a.HasState(tr.from)) || !a.HasState(tr.to)) {
            LogFieldError("transitions",
                          fmt::format("names a state that doesn't exist ('{}' to '{}')", tr.from, tr.to));
            continue;
        }
        // Cleared instead of leaving the loop body, so the remaining checks still run and a single
        // load can report several mistakes in one transition.
        bool ok = true;
        std::string trigger;
        // "trigger": "hit" is shorthand for a condition in mode If. It is placed ahead of those
        // from "conditions", and a transition may use both.
        if (ReadField(t, "trigger", trigger))
            tr.conditions.push_back({AnimatorConditionMode::If, trigger, 0.0f});
        if (auto conds = t.find("conditions"); conds != t.end()) {
            if (!conds->is_array()) {
                LogFieldError("conditions", "must be a list");
                ok = false;
            } else {
                for (const auto& c : *conds) {
                    AnimatorCondition cond;
                    if (!c.is_object() || !ReadField(c, "param", cond.parameter)) {
                        LogFieldError("conditions", "must hold objects with a \"param\"");
                        ok = false;
                        continue;
                    }
                    ReadEnumField(c, "mode", kConditionModes, cond.mode);
                    ReadField(c, "value", cond.threshold);
                    tr.conditions.push_back(std::move(cond));
                }
            }
        }
        // Runs after both sources are gathered, so the shorthand trigger is checked in the same
        // way as the listed conditions.
        for (const auto& c : tr.conditions) {
            if (!a.HasParameter(c.parameter)) {
                LogFieldError("transitions",
                              fmt::format("uses the parameter '{}' that doesn't exist", c.parameter));
                ok = false;
            }
        }
        float exitTime = 0;
        // Read through a local so that the 0 above never reaches the transition: without the
        // field, tr.exitTime keeps its own initial value.
        if (ReadField(t, "exitTime", exitTime)) tr.exitTime = exitTime;
        ReadField(t, "canTransitionToSelf", tr.canTransitionToSelf);
        // An exit time does not satisfy this rule; a transition from "any" must carry at least one
        // trigger or condition.
        if (tr.from == "any" && tr.conditions.empty()) {
            LogFieldError("transitions", fmt::format("from \"any\" to '{}' needs a condition", tr.to));
            ok = false;
        }
        if (ok) a.transitions.push_back(std::move(tr));
    }
}

// The order matters: transitions name states and parameters, and the default names a state, so
// both lists have to be loaded before them. Read earlier, valid names would be rejected as
// unknown.
void LoadAnimator(Animator& a, const json& j) {
    if (auto s = j.find("states"); s != j.end()) LoadAnimatorStates(a, *s);
    LoadAnimatorParameters(a, j);
    if (auto t = j.find("transitions"); t != j.end()) LoadAnimatorTransitions(a, *t);
    // An unknown default is cleared so that the animator does not keep a name that matches no
    // state.
    if (ReadField(j, "default", a.defaultState) && !a.HasState(a.defaultState)) {
        LogFieldError("default", fmt::format("names the state '{}' that doesn't exist", a.defaultState));
        a.defaultState.clear();
    }
    ReadField(j, "speed", a.speed);
    ReadField(j, "keepStateOnDisable", a.keepStateOnDisable);
}

// Clips come either as an object, {"idle": 1.5}, or as a list, [{"name": "idle", "duration":
// 1.5}]; both give a clip "idle" of duration 1.5.
void LoadSkeleton(SkeletonAnimation& s, const json& j) {
    ReadField(j, "skeletonData", s.skeletonData);
    if (auto list = j.find("animations"); list != j.end()) {
        if (list->is_object()) {
            for (const auto& [name, value] : list->items()) {
                SkeletonClip clip{name, 1.0f};
                // In this form the duration is the entry's whole value, so a clip whose duration
                // cannot be read is dropped. In the list form below only the name is required, and
                // the clip keeps its initial duration.
                if (ReadField(*list, name, clip.duration)) s.animations.push_back(std::move(clip));
            }
        } else if (list->is_array()) {
            for (const auto& a : *list) {
                SkeletonClip clip;
                if (!a.is_object() || !ReadField(a, "name", clip.name)) {
                    LogFieldError("animations", "must hold objects with a \"name\" and a \"duration\"");
                    continue;
                }
                ReadField(a, "duration", clip.duration);
                s.animations.push_back(std::move(clip));
            }
        } else {
            LogFieldError("animations", "must be a list or an object of durations");
        }
    }
    ReadField(j, "animation", s.startAnimation);
    ReadField(j, "loop", s.startLoop);
    ReadField(j, "timeScale", s.timeScale);
    // Has to follow the loading of the clips, which it searches. An empty name passes unchecked,
    // and an unknown one is cleared after being reported.
    if (!s.startAnimation.empty() && !s.HasAnimation(s.startAnimation)) {
        LogFieldError("animation",
                      fmt::format("names the animation '{}' that doesn't exist", s.startAnimation));
        s.startAnimation.clear();
    }
}

// There is no separate "alpha" field here, unlike for images and texts; transparency has to come
// with "color" and "endColor".
void LoadEffect(ParticleEffect& e, const json& j) {
    ReadField(j, "duration", e.duration);
    ReadField(j, "loop", e.loop);
    ReadField(j, "playOnEnable", e.playOnEnable);
    ReadEnumField(j, "endAction", {"None", "Hide", "Destroy"}, e.endAction);
    ReadField(j, "sprite", e.sprite);
    ReadField(j, "color", e.color);
    ReadField(j, "endColor", e.endColor);
    ReadField(j, "count", e.count);
    ReadField(j, "speed", e.speed);
    ReadField(j, "lifetime", e.lifetime);
    ReadField(j, "size", e.size);
    ReadField(j, "spread", e.spread);
    ReadField(j, "direction", e.direction);
    ReadField(j, "gravity", e.gravity);
}

void LoadButton(Button& b, const json& j) {
    ReadField(j, "interactable", b.interactable);
    ReadField(j, "normalColor", b.normalColor);
    ReadField(j, "pressedColor", b.pressedColor);
    ReadField(j, "disabledColor", b.disabledColor);
}

// "alpha" is the group's own multiplier, not part of a colour, so it is read directly rather than
// through ReadAlpha.
void LoadCanvasGroup(CanvasGroup& g, const json& j) {
    ReadField(j, "alpha", g.alpha);
    ReadField(j, "interactable", g.interactable);
    ReadField(j, "blocksRaycasts", g.blocksRaycasts);
    ReadField(j, "ignoreParentGroups", g.ignoreParentGroups);
}

// Takes the TemplateContext because "content" and "viewport" refer to other nodes, which may not
// be built yet when this runs; Link is given the fields to fill in.
void LoadScrollView(ScrollView& v, const json& j, TemplateContext& ctx) {
    // References name nodes from the template's root; the view keeps them as paths of its own when copied.
    ctx.Link(j, "content", v.content);
    ctx.Link(j, "viewport", v.viewport);
    ReadField(j, "contentPath", v.contentPath);
    ReadField(j, "viewportPath", v.viewportPath);
    ReadField(j, "horizontal", v.horizontal);
    ReadField(j, "vertical", v.vertical);
    ReadEnumField(j, "movementType", {"Unrestricted", "Elastic", "Clamped"}, v.movementType);
    ReadField(j, "elasticity", v.elasticity);
    ReadField(j, "inertia", v.inertia);
    ReadField(j, "decelerationRate", v.decelerationRate);
    ReadField(j, "scrollSensitivity", v.scrollSensitivity);
}

// Leaving "size" at zero on both axes makes the area follow the node's own size, so a template
// needs the field only for a different box.
void LoadBoxHitArea(BoxHitArea& a, const json& j) {
    ReadField(j, "offset", a.offset);
    ReadField(j, "size", a.size);
}

void LoadHitTarget(HitTarget& h, const json& j) {
    ReadField(j, "raycastTarget", h.raycastTarget);
}

}  // namespace

// Runs once, from the registry's first use. Each call below enters the registry again, which is
// why its flag is raised beforehand. As these go in first, a later registration under the same
// name replaces the loader given here. The strings are the names templates use, so renaming one
// breaks the templates that hold it.
void RegisterBuiltinComponents() {
    ComponentRegistry::Register<Image>("Image", LoadImage);
    ComponentRegistry::Register<Text>("Text", LoadText);
    ComponentRegistry::Register<Animator>("Animator", LoadAnimator);
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation", LoadSkeleton);
    ComponentRegistry::Register<ParticleEffect>("ParticleEffect", LoadEffect);
    ComponentRegistry::Register<Button>("Button", LoadButton);
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", LoadCanvasGroup);
    ComponentRegistry::Register<ScrollView>("ScrollView", LoadScrollView);
    ComponentRegistry::Register<BoxHitArea>("BoxHitArea", LoadBoxHitArea);
    ComponentRegistry::Register<HitTarget>("HitTarget", LoadHitTarget);
    // Has no fields to load, so this overload supplies an empty loader.
    ComponentRegistry::Register<RectMask>("RectMask");
}

}  // namespace engine
