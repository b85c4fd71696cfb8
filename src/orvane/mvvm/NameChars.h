#pragma once

namespace VelloMVVM {

/// Names in bindings and expressions: a letter or '_', then letters, digits and '_'.
inline bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool IsWordChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

}  // namespace VelloMVVM
