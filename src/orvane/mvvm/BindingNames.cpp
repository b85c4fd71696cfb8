#include "orvane/mvvm/BindingNames.h"

#include <algorithm>

#include "orvane/mvvm/NameChars.h"

namespace VelloMVVM {

namespace {

size_t WordEnd(std::string_view s, size_t i) {
    while (i < s.size() && IsWordChar(s[i])) ++i;
    return i;
}

// Scans a name once from left to right. A failed match tells how far no other binding can start (every
// start inside the same attribute word reaches the same end and fails the same way), and the closing
// characters are looked up through a cursor that only moves forward, so the whole scan is linear.
class BindingScanner {
  public:
    explicit BindingScanner(std::string_view s) : s_(s) {}

    std::vector<BindingName> FindAll() {
        std::vector<BindingName> found;
        size_t i = 0;
        while (i < s_.size()) {
            BindingName b;
            size_t next = i + 1;
            if (const size_t end = MatchAt(i, b, next)) {
                found.push_back(std::move(b));
                i = end;
            } else {
                i = std::max(i + 1, next);
            }
        }
        return found;
    }

  private:
    // A binding starting exactly at `i`: answers the index after it, or 0 when none starts there (and
    // then `resume` is the first index worth trying next).
    size_t MatchAt(size_t i, BindingName& out, size_t& resume) {
        size_t p = i;
        if (p < s_.size() && s_[p] == '@') ++p;
        if (p >= s_.size() || !IsNameStart(s_[p])) return 0;
        const size_t nameStart = p;
        ++p;
        while (p < s_.size() && (IsWordChar(s_[p]) || s_[p] == '.')) ++p;
        resume = p;
        if (p >= s_.size() || s_[p] != '=') return 0;
        const std::string_view attribute = s_.substr(nameStart, p - nameStart);
        ++p;
        if (p >= s_.size()) return 0;
        if (s_[p] == '{') {
            const size_t close = Next('}', p + 1, braceCursor_);
            if (close == std::string_view::npos || close == p + 1) return 0;
            out = {std::string(attribute), std::string(s_.substr(p + 1, close - p - 1)),
                   BindingForm::Expression};
            return close + 1;
        }
        if (IsNameStart(s_[p])) {
            const size_t end = WordEnd(s_, p + 1);
            out = {std::string(attribute), std::string(s_.substr(p, end - p)), BindingForm::Identifier};
            return end;
        }
        if (s_[p] == '"') {
            const size_t close = Next('"', p + 1, quoteCursor_);
            if (close == std::string_view::npos || close == p + 1) return 0;
            out = {std::string(attribute), std::string(s_.substr(p + 1, close - p - 1)), BindingForm::Text};
            return close + 1;
        }
        return 0;
    }

    // The first `c` at or after `from`; `cursor` remembers the last answer, which stays right for any
    // later `from` up to it (and npos stays npos).
    size_t Next(char c, size_t from, size_t& cursor) const {
        if (cursor == std::string_view::npos || (cursor != kUnknown && cursor >= from)) return cursor;
        cursor = s_.find(c, from);
        return cursor;
    }

    static constexpr size_t kUnknown = std::string_view::npos - 1;
    std::string_view s_;
    size_t braceCursor_ = kUnknown;
    size_t quoteCursor_ = kUnknown;
};

}  // namespace

std::vector<BindingName> FindBindingNames(std::string_view name) {
    return BindingScanner(name).FindAll();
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
