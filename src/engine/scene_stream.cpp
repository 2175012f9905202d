// A scene read an entry at a time: the file split into its top-level entries without parsing
// it whole, a share of the entries built each frame, and the pieces far from the scene's camera
// left waiting as text until the view comes near.
#include <algorithm>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/awake_band.h"
#include "engine/json_split.h"
#include "engine/object_builder.h"
#include "engine/scene_loader.h"
#include "engine/step_share.h"
#include "platform/components.h"
#include "platform/files.h"

namespace zv {

using nlohmann::json;

// ---- reading a scene an entry at a time ----------------------------------------------------------

namespace {

// Where the scene's main camera looks at load: the band's wake range around it (bottom, top),
// or nothing without a camera (then nothing waits).
std::optional<std::pair<float, float>> view_at_load(const std::vector<std::shared_ptr<GameObject>>& built) {
    for (auto& o : built) {
        if (o->parent() || o->tag != "MainCamera") continue;
        const Camera* camera = o->get<Camera>();
        if (!camera) continue;
        float middle = o->transform.position().y + camera->offset.y;
        return AwakeBand::wake_range(middle - camera->size, middle + camera->size);
    }
    return std::nullopt;
}

bool opens_with_include(std::string_view entry) {
    std::size_t at = entry.find_first_not_of(" \t\r\n", 1);
    return !entry.empty() && entry[0] == '{' && at != std::string_view::npos &&
           entry.substr(at).starts_with("\"include\"");
}

// Reading this much of a scene's text costs about what building one object does.
constexpr std::size_t kTextPerObject = 1500;
// The checks of a built scene cost about one object's build for every this many objects it
// holds, and so does the hand-over to the world (the old scene going, the new one's added).
constexpr std::size_t kHeldPerObject = 2;

struct StreamItem {
    std::string_view text;       // an entry of the file
    std::size_t from = 0, to = 0;  // or the objects an include brought (in the file data)
    bool include = false;
};

// Any trouble the entry-by-entry reading meets is left to the whole-file reading, which names it.
class StreamedBuild : public SceneBuild {
public:
    StreamedBuild(SceneLoader& loader, std::string path, World& world, ParsedFiles& included)
        : loader_(loader), path_(std::move(path)), world_(world), included_(included) {}

    // The first step reads the file (a long one alone) and then scans it and reads its
    // includes, which costs it a share of its objects by the length of the text; the rest of
    // every step builds. A long entry (the land's map)
    // costs by its length too and has a step of its own; the checks once all is built and the
    // hand-over (see kHeldPerObject) go in steps of their own when what they hold is large.
    bool step(std::size_t objects) override {
        if (!read_) {
            read_ = true;
            bytes_ = read_file(path_, 16u << 20, nullptr);
            if (!bytes_) return whole_ = true;
            if (bytes_->size() / kTextPerObject > objects) return false;  // the scan next step
        }
        if (!begun_) {
            begun_ = true;
            whole_ = !begin(included_);
            if (whole_) return true;
            std::size_t read = bytes_->size() / kTextPerObject;
            objects = read < objects ? objects - read : 0;
        }
        if (whole_ || failed_) return true;
        StepShare share(objects);
        if (!build_some(share)) return true;
        if (next_ < items_.size()) return false;
        std::size_t held = context_->built.size() / kHeldPerObject;
        if (!checked_) {
            if (!share.fits(held)) return false;
            checked_ = true;
            error_ = check_and_order();
            if (!error_.empty()) return true;
            share.spend(held);
        }
        return share.fits(held);  // the hand-over
    }

    std::string finish(std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>& later) override;

private:
    bool begin(ParsedFiles& included);
    // Builds the entries that go in this step's share; false when the build is over (a fault).
    bool build_some(StepShare& share);
    bool build_one(const json& entry, std::string_view entry_text);
    // Once every entry is built: the checks of the whole scene and its objects in the file's
    // order. Returns an error text, empty on success.
    std::string check_and_order();

    struct Waiting {
        LaterEntry entry;
        std::uint64_t first = 0;  // its objects' places in the file's order
    };
    // A waiting piece is built after all: in view at load, or named by another entry.
    void build_now(Waiting& w) {
        std::size_t before = context_->built.size();
        if (!context_->build_object(json::parse(w.entry.text), nullptr)) return;
        for (std::size_t i = before; i < context_->built.size(); ++i)
            place_[context_->built[i].get()] = w.first + (i - before);
        w.entry.text.clear();
    }

    SceneLoader& loader_;
    std::string path_;
    World& world_;
    ParsedFiles& included_;
    bool read_ = false, begun_ = false, whole_ = false, failed_ = false;
    std::optional<std::vector<std::uint8_t>> bytes_;
    std::optional<SplitList> split_;
    std::shared_ptr<SceneFileData> data_;
    std::vector<StreamItem> items_;
    std::size_t next_ = 0, in_item_ = 0;
    std::unique_ptr<BuildContext> context_;
    std::vector<Waiting> waiting_;
    std::unordered_map<std::string, std::vector<std::size_t>> waiting_named_;  // by their objects' names
    std::unordered_map<GameObject*, std::uint64_t> place_;
    std::uint64_t next_place_ = 0;
    std::size_t built_places_ = 0;  // objects built so far, those let go again included
    bool checked_ = false;
    std::string error_;
    std::vector<LaterEntry> later_;
};

bool StreamedBuild::build_some(StepShare& share) {
    while (next_ < items_.size() && !share.full()) {
        const StreamItem& item = items_[next_];
        std::size_t before = built_places_;
        if (!item.include) {
            std::size_t reading = item.text.size() / kTextPerObject;
            bool own_step = share.wants_own_step(reading);
            if (own_step ? !share.fresh() : !share.fits(reading)) break;
            json entry = json::parse(item.text, nullptr, false);
            if (entry.is_discarded()) {
                whole_ = true;
                return false;
            }
            if (!build_one(entry, item.text)) return !(failed_ = true);
            if (own_step) share.fill();
            else share.spend(reading + built_places_ - before);
            ++next_;
            continue;
        }
        for (std::size_t i = item.from + in_item_; i < item.to && !share.full(); ++i, ++in_item_) {
            if (!build_one(data_->objects[i], {})) return !(failed_ = true);
            share.spend(built_places_ - before);
            before = built_places_;
        }
        if (item.from + in_item_ >= item.to) {
            ++next_;
            in_item_ = 0;
        }
    }
    return true;
}

bool StreamedBuild::begin(ParsedFiles& included) {
    std::string_view text(reinterpret_cast<const char*>(bytes_->data()), bytes_->size());
    split_ = split_top_list(text, "objects");
    if (!split_ || split_->deepest > kMaxNesting) return false;
    json head = json::parse(split_->rest, nullptr, false);
    if (head.is_discarded() || !head.is_object()) return false;
    for (auto& [key, value] : head.items())
        if (key != "objects" && key != "templates") return false;
    if (head.contains("templates") && !head["templates"].is_object()) return false;

    data_ = std::make_shared<SceneFileData>();
    data_->path = path_;
    data_->folder = folder_of(path_);
    if (head.contains("templates"))
        for (auto& [name, entry] : head["templates"].items()) data_->templates[name] = entry;

    // The includes first: their templates serve the whole file.
    std::set<std::string> visiting{path_};
    for (std::string_view entry_text : split_->entries) {
        // Only an entry that opens with an include is read now (an include entry holds nothing
        // else; one that holds more is built, and its build names the stray key).
        if (!opens_with_include(entry_text)) {
            items_.push_back({entry_text});
            continue;
        }
        json entry = json::parse(entry_text, nullptr, false);
        if (entry.is_discarded()) return false;
        if (!(entry.is_object() && entry.contains("include"))) {
            items_.push_back({entry_text});
            continue;
        }
        if (!entry["include"].is_string() || entry.size() != 1) return false;
        std::size_t from = data_->objects.size();
        std::string error;
        if (!splice(data_->folder + "/" + entry["include"].get<std::string>(), data_->folder, *data_, visiting, error,
                    &included))
            return false;
        items_.push_back({{}, from, data_->objects.size(), true});
    }
    context_ = std::make_unique<BuildContext>(data_, world_, false);
    return true;
}

// Each entry is built and checked; a piece that may wait is let go again, kept as text.
bool StreamedBuild::build_one(const json& entry, std::string_view entry_text) {
    BuildContext& context = *context_;
    std::size_t before = context.built.size(), fixups = context.fixup_count();
    GameObject* root = nullptr;
    if (!context.build_object(entry, nullptr, &root)) return false;
    std::size_t after = context.built.size();
    built_places_ += after - before;
    if (root && context.fixup_count() == fixups && AwakeBand::may_wait_unbuilt(*root)) {
        Waiting w;
        AwakeBand::Extent extent = AwakeBand::extent_of(*root);
        w.entry.low = extent.low;
        w.entry.high = extent.high;
        w.entry.text = entry_text.empty() ? entry.dump() : std::string(entry_text);
        for (std::size_t i = before; i < after; ++i) w.entry.names.push_back(context.built[i]->name);
        w.first = next_place_;
        next_place_ += after - before;
        for (const std::string& name : w.entry.names) waiting_named_[name].push_back(waiting_.size());
        waiting_.push_back(std::move(w));
        context.built.resize(before);
        return true;
    }
    for (std::size_t i = before; i < after; ++i) place_[context.built[i].get()] = next_place_++;
    context.index_new();
    return true;
}

std::string StreamedBuild::finish(std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>& later) {
    while (!step(std::size_t(-1) / 4)) {
    }
    if (whole_) return loader_.build_file(path_, world_, out);
    if (failed_) return context_->error;
    if (!error_.empty()) return error_;
    later = std::move(later_);
    out = std::move(context_->built);
    return {};
}

std::string StreamedBuild::check_and_order() {
    BuildContext& context = *context_;
    split_.reset();
    bytes_.reset();

    std::optional<std::pair<float, float>> view = view_at_load(context.built);
    for (Waiting& w : waiting_)
        if (!view || (w.entry.high >= view->first && w.entry.low < view->second)) build_now(w);
    context.before_lookup = [&](const std::string& name) {
        auto found = waiting_named_.find(name);
        if (found == waiting_named_.end()) return;
        for (std::size_t i : found->second)
            if (!waiting_[i].entry.text.empty()) build_now(waiting_[i]);
        waiting_named_.erase(found);
    };
    context.index_names();
    if (!context.run_fixups()) return context.error;
    if (std::string why = buttons_under_their_backdrop(context.built); !why.empty()) return path_ + ": " + why;
    for (auto& [name, entry] : data_->templates) {
        BuildContext check(data_, world_, false);
        check.fallback = &context.built;
        check.before_lookup = context.before_lookup;
        if (!check.build_object(entry, nullptr) || !check.run_fixups())
            return "template \"" + name + "\": " + check.error;
    }
    context.before_lookup = nullptr;

    std::stable_sort(context.built.begin(), context.built.end(),
                     [&](const auto& a, const auto& b) { return place_[a.get()] < place_[b.get()]; });
    auto templates = std::make_shared<SceneFileData>();
    templates->path = path_;
    templates->folder = data_->folder;
    templates->templates = data_->templates;
    for (Waiting& w : waiting_)
        if (!w.entry.text.empty()) {
            w.entry.file = templates;
            w.entry.names = {};  // only the lookups at load need them
            later_.push_back(std::move(w.entry));
        }
    return {};
}

}  // namespace

std::unique_ptr<SceneBuild> SceneLoader::start(const SceneEntry& entry, World& world) {
    if (!included_) included_ = std::make_shared<ParsedIncludes>();
    return std::make_unique<StreamedBuild>(*this, entry.file, world, included_->files);
}

}  // namespace zv
