// Reading a long scene file without holding all of it as parsed values: the text of each entry
// of its top-level list is found by a scan of the brackets (strings skipped), so each entry can
// be parsed, built and let go in turn.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct SplitList {
    std::string rest;                       // the text with the list emptied ("[]")
    std::vector<std::string_view> entries;  // the list's entries, in order (views of the text)
    int deepest = 0;                        // how deep lists and objects nest
};

// The entries of the list under `key` at the top level of a JSON object's text. Nothing when the
// text is not an object holding such a list (the caller then parses the whole text, which
// names the fault).
std::optional<SplitList> split_top_list(std::string_view text, std::string_view key);

}  // namespace zv
