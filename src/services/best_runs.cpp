/*
 * Keeps two small text files in the data folder: the table of best runs and the furthest level
 * reached. Loading reads the bytes and parses them strictly. A file that fails goes to
 * keep_unreadable_save, and for the table its answer travels on in may_write, which save_best_runs
 * obeys. The table stays sorted best first: parse_best_runs refuses any other order, and enter_run
 * finds its place by relying on it.
 */
#include "services/best_runs.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/files.h"
#include "services/save_data.h"

namespace zv {

namespace {

// Compared whole by parse_best_runs, so a change to this text makes tables already on disk count
// as damaged.
constexpr std::string_view kFirstLine = "zorvatel best runs 1";
constexpr std::size_t kLargestFile = 4096;  // ten lines of a few dozen characters

// Checks the shape alone, not that the month or day exists. The length comes first, so that the
// fixed indexes stay inside the text.
bool is_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The whole text must be one int: from_chars stops at the first odd character, so "12x" fails on
// the end test, while an empty or overflowing text fails on the error.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "score level first_level date name", single blanks; empty when the line is not a run.
std::optional<BestRun> parse_run(std::string_view line) {
    std::vector<std::string_view> words;
    // Two blanks in a row yield an empty word, which makes the line fail either the count of five
    // or the check of that word.
    while (!line.empty()) {
        std::size_t blank = line.find(' ');
        words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) break;
        line.remove_prefix(blank + 1);
    }
    if (words.size() != 5) return std::nullopt;
    auto score = whole_number(words[0]), level = whole_number(words[1]), first = whole_number(words[2]);
    if (!score || !level || !first || *score < 0 || *level < 1 || *first < 1 || *first > *level)
        return std::nullopt;
    if (!is_date(words[3]) || !is_run_name(words[4])) return std::nullopt;
    return BestRun{*score, *level, *first, std::string(words[3]), std::string(words[4])};
}

}  // namespace

bool is_run_name(std::string_view name) {
    // Since no blank can pass, a name always stays one word of its line in the file.
    if (name.empty() || name.size() > kNameLetters) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Writes the runs unchecked: a bad name or date, or runs out of order, would make parse_best_runs
// refuse the whole file at the next load.
std::string best_runs_text(const std::vector<BestRun>& runs) {
    std::string text(kFirstLine);
    text += '\n';
    for (const BestRun& run : runs)
        text += std::to_string(run.score) + ' ' + std::to_string(run.level) + ' ' +
                std::to_string(run.first_level) + ' ' + run.date + ' ' + run.name + '\n';
    return text;
}

std::optional<std::vector<BestRun>> parse_best_runs(std::string_view text) {
    // The closing newline also guarantees that each find in the loop below succeeds, so `end` is
    // never npos.
    if (text.empty() || text.back() != '\n') return std::nullopt;  // cut short
    std::vector<BestRun> runs;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != kFirstLine) return std::nullopt;
            first = false;
            continue;
        }
        std::optional<BestRun> run = parse_run(line);
        if (!run || runs.size() == kBestRunsKept) return std::nullopt;
        // Equal scores may follow each other; only a rise is refused.
        if (!runs.empty() && runs.back().score < run->score) return std::nullopt;
        runs.push_back(*run);
    }
    return runs;
}

std::optional<std::size_t> place_in_table(const std::vector<BestRun>& runs, int score) {
    // Strictly below, so ties go under the earlier run: with 500, 300, 300, 100 a new 300 gets
    // place 3. With nothing below, the place is the table's size, which is accepted only while
    // there are fewer than ten runs.
    auto below = std::find_if(runs.begin(), runs.end(), [score](const BestRun& r) { return r.score < score; });
    std::size_t place = static_cast<std::size_t>(below - runs.begin());
    if (place >= kBestRunsKept) return std::nullopt;
    return place;
}

std::optional<std::size_t> enter_run(std::vector<BestRun>& runs, const BestRun& run) {
    std::optional<std::size_t> place = place_in_table(runs, run.score);
    if (!place) return std::nullopt;
    // A full table holds eleven runs for a moment, then loses its last.
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(*place), run);
    if (runs.size() > kBestRunsKept) runs.resize(kBestRunsKept);
    return place;
}

std::string best_runs_path(World& world) { return world.platform().data_folder + "/best_runs.txt"; }

BestRunsTable load_best_runs(World& world) {
    const std::string path = best_runs_path(world);
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = read_data_file(path, kLargestFile, &problem);
    if (bytes) {
        std::optional<std::vector<BestRun>> runs =
            parse_best_runs(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (runs) return {*runs, true};
        problem = "is not a table of best runs";
    }
    // No bytes and no problem means the file does not exist, so the default table, which may be
    // written, is returned.
    if (problem.empty()) return {};  // no table yet
    return {{}, keep_unreadable_save(world, path, problem)};
}

void save_best_runs(World& world, const BestRunsTable& table) {
    // The flag comes from load_best_runs, so the table it returned must be the one kept and passed
    // back here.
    if (!table.may_write) return;
    static bool told = false;  // one word to the player per game about a disk that takes nothing
    const std::string text = best_runs_text(table.runs);
    write_save(world, best_runs_path(world),
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), told);
}

namespace {

constexpr std::string_view kReachedFirstLine = "zorvatel furthest level 1";

std::string reached_path(World& world) { return world.platform().data_folder + "/levels_reached.txt"; }

}  // namespace

int load_furthest_level(World& world) {
    const std::string path = reached_path(world);
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = read_data_file(path, kLargestFile, &problem);
    if (bytes) {
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        const std::string head = std::string(kReachedFirstLine) + "\n";
        if (text.starts_with(head) && text.ends_with("\n")) {
            // Takes what lies between the first line and the final newline, such as "4". If
            // nothing follows the first line, the length wraps round to a huge value, substr gives
            // an empty view and whole_number refuses it.
            std::optional<int> level = whole_number(text.substr(head.size(), text.size() - head.size() - 1));
            if (level && *level >= 1 && *level <= kLastLevel) return *level;
        }
        problem = "is not a level reached";
    }
    // A missing file leaves `problem` empty and quietly gives level 1.
    if (!problem.empty()) keep_unreadable_save(world, path, problem);
    return 1;
}

// Does not compare with the stored level, so the caller must pass the higher of the two. A level
// outside 1 to 9 would be written, then refused by load_furthest_level.
void save_furthest_level(World& world, int level) {
    static bool told = false;
    const std::string text = std::string(kReachedFirstLine) + "\n" + std::to_string(level) + "\n";
    write_save(world, reached_path(world),
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), told);
}

}  // namespace zv
