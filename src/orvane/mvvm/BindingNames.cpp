#include "orvane/mvvm/BindingNames.h"

namespace VelloMVVM {

namespace {

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsWordChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

size_t WordEnd(std::string_view s, size_t i) {
    while (i < s.size() && IsWordChar(s[i])) ++i;
    return i;
}

// A binding starting exactly at `i`; answers the index after it, or 0 when none starts there.
size_t MatchBindingAt(std::string_view s, size_t i, BindingName& out) {
    size_t p = i;
    if (p < s.size() && s[p] == '@') ++p;
    if (p >= s.size() || !IsNameStart(s[p])) return 0;
    const size_t nameStart = p;
    ++p;
    while (p < s.size() && (IsWordChar(s[p]) || s[p] == '.')) ++p;
    if (p >= s.size() || s[p] != '=') return 0;
    const std::string_view attribute = s.substr(nameStart, p - nameStart);
    ++p;
    if (p >= s.size()) return 0;
    if (s[p] == '{') {
        const size_t close = s.find('}', p + 1);
        if (close == std::string_view::npos || close == p + 1) return 0;
        out = {std::string(attribute), std::string(s.substr(p + 1, close - p - 1)), BindingForm::Expression};
        return close + 1;
    }
    if (IsNameStart(s[p])) {
        const size_t end = WordEnd(s, p + 1);
        out = {std::string(attribute), std::string(s.substr(p, end - p)), BindingForm::Identifier};
        return end;
    }
    if (s[p] == '"') {
        const size_t close = s.find('"', p + 1);
        if (close == std::string_view::npos || close == p + 1) return 0;
        out = {std::string(attribute), std::string(s.substr(p + 1, close - p - 1)), BindingForm::Text};
        return close + 1;
    }
    return 0;
}

}  // namespace

std::vector<BindingName> FindBindingNames(std::string_view name) {
    std::vector<BindingName> found;
    size_t i = 0;
    while (i < name.size()) {
        BindingName b;
        if (const size_t end = MatchBindingAt(name, i, b)) {
            found.push_back(std::move(b));
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

bool BindsParent(std::string_view name) {
    return name.size() >= 2 && name.front() == '<' && name.back() == '>';
}

MemberName SplitMemberName(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsNameStart(s[i])) {
            // With a component: a word followed by "." and then the member's word.
            const size_t wordEnd = WordEnd(s, i + 1);
            if (wordEnd < s.size() && s[wordEnd] == '.' && wordEnd + 1 < s.size() &&
                IsNameStart(s[wordEnd + 1])) {
                const size_t memberEnd = WordEnd(s, wordEnd + 2);
                return {std::string(s.substr(i, wordEnd - i)),
                        std::string(s.substr(wordEnd + 1, memberEnd - wordEnd - 1))};
            }
            return {{}, std::string(s.substr(i, wordEnd - i))};
        }
        if (s[i] == '.' && i + 1 < s.size() && IsNameStart(s[i + 1])) {
            const size_t memberEnd = WordEnd(s, i + 2);
            return {{}, std::string(s.substr(i + 1, memberEnd - i - 1))};
        }
    }
    return {};
}

}  // namespace VelloMVVM
