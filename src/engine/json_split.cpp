/*
 * Finds one list in a JSON object's text in a single pass over its characters, without parsing
 * values. depth counts open brackets: 1 is inside the object, 2 inside the wanted list, where
 * commas part the entries. Entries are views, so the text passed in must outlive them; rest is a
 * copy.
 */
#include "engine/json_split.h"

namespace zv {

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::optional<SplitList> split_top_list(std::string_view text, std::string_view key) {
    constexpr std::size_t kNone = std::string_view::npos;
    int depth = 0;
    bool in_string = false, escaped = false, want_list = false, in_list = false, done = false;
    std::size_t string_begin = 0, list_begin = kNone, list_end = kNone, entry_begin = kNone;
    std::string_view last_string;
    SplitList split;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Brackets, commas and colons inside a string are plain text, and an escaped quote does
        // not end it.
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') {
                in_string = false;
                last_string = text.substr(string_begin, i - string_begin);
            }
            continue;
        }
        if (is_space(c)) continue;
        // Set ahead of the switch, so that an entry starting with a quote or a bracket is marked
        // before that character is handled.
        if (in_list && depth == 2 && entry_begin == kNone && c != ']' && c != ',') entry_begin = i;
        // The first character after the key's colon. This branch counts the bracket itself, since
        // continue skips the switch.
        if (want_list && depth == 1) {
            want_list = false;
            if (c != '[') return std::nullopt;
            if (done) return std::nullopt;  // the key twice
            list_begin = i;
            in_list = true;
            if (++depth > split.deepest) split.deepest = depth;
            continue;
        }
        switch (c) {
            case '"':
                in_string = true;
                string_begin = i + 1;
                break;
            case '{':
            case '[':
                if (++depth > split.deepest) split.deepest = depth;
                break;
            case '}':
            case ']':
                if (in_list && depth == 2) {  // the list closes
                    if (entry_begin != kNone) split.entries.push_back(text.substr(entry_begin, i - entry_begin));
                    entry_begin = kNone;
                    in_list = false;
                    done = true;
                    list_end = i;
                }
                if (--depth < 0) return std::nullopt;
                break;
            case ',':
                if (in_list && depth == 2) {
                    if (entry_begin == kNone) return std::nullopt;
                    split.entries.push_back(text.substr(entry_begin, i - entry_begin));
                    entry_begin = kNone;
                }
                break;
            case ':':
                // Only a colon makes the last string a key, so a value with the same text does not
                // match; the depth test passes over the same name in nested objects.
                if (depth == 1 && last_string == key) want_list = true;
                break;
            default:
                break;
        }
    }
    if (!done || depth != 0 || in_string) return std::nullopt;
    // In [1 , 2] the first entry is cut as "1 " and becomes "1".
    for (std::string_view& entry : split.entries)  // without the spaces before the comma
        while (!entry.empty() && is_space(entry.back())) entry.remove_suffix(1);
    // With key k, {"k":[1,2],"n":3} leaves {"k":[],"n":3}.
    split.rest = std::string(text.substr(0, list_begin)) + "[]" + std::string(text.substr(list_end + 1));
    return split;
}

}  // namespace zv
