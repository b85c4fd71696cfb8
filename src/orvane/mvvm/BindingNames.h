#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace VelloMVVM {

/// The component name that stands for the bound object itself ("node.SetActive", "node=panel").
inline constexpr std::string_view kObjectComponentName = "node";
/// The attribute name of a text widget's text ("Text.text={…}"), used by text templates.
inline constexpr std::string_view kTextAttributeName = "Text.text";

/// How the value of a binding in an object name is written.
enum class BindingForm {
    Expression,  // name={expression}
    Identifier,  // name=identifier
    Text,        // name="text"
};

/// One binding found in an object name: [@]attribute=value.
struct BindingName {
    std::string attribute;
    std::string value;
    BindingForm form = BindingForm::Expression;
};

/// Every binding in an object name, in order, as the pattern
/// @?([A-Za-z_][\w\.]*)=({([^}]+)}|([A-Za-z_][\w]*)|"([^"]+)") finds them (text around and between
/// bindings is ignored: "Score @text={best} @active={best>0}" has two).
std::vector<BindingName> FindBindingNames(std::string_view objectName);

/// An object named "<…>" declares its bindings for its parent.
bool BindsParent(std::string_view objectName);

/// An attribute name split into an optional component name before a "." and a member name after it,
/// as the pattern ([A-Za-z_][\w]*(?=\.))?\.?([A-Za-z_][\w]*) splits it. Both empty when nothing matches.
struct MemberName {
    std::string component;
    std::string member;
};
MemberName SplitMemberName(std::string_view attribute);

}  // namespace VelloMVVM
