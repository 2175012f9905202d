// Class-wide fields: the registry knows every one, puts them all back to their registered
// values in one call, and a new run puts back only the run's own (lives and points).
#include <map>
#include <string>

#include "run/run_lives.h"
#include "run/run_state.h"
#include "combat/fuel.h"
#include "support/world_support.h"

namespace zv::test {
namespace {

// Lists the class-wide fields out of the registry, snapshots their values as text, changes them
// and compares the text again after a reset or a new run. The tests share that path:
// class_wide_fields, then texts, then change, then texts once more. The first snapshot has to come
// before any change, as it is the record of the registered values.
struct ClassWideField {
    const ClassInfo* owner;
    const FieldInfo* field;
    std::string key() const { return owner->name + "." + field->name; }
    // A class-wide field belongs to no object, so a null object is passed, here and to address()
    // in change().
    std::string text() const { return field->print(nullptr); }
};

// The result points into the registry's own field lists, so it may be used only while the
// GameWorld that owns them lives.
std::vector<ClassWideField> class_wide_fields(const ClassRegistry& classes) {
    std::vector<ClassWideField> found;
    for (const ClassInfo* info : classes.all())
        for (const FieldInfo& field : info->fields)
            if (field.class_wide) found.push_back({info, &field});
    return found;
}

// Gives the field a value other than the one it has: a link is pointed at a fresh component
// of its class on an object of its own.
void change(const ClassWideField& f, GameWorld& t) {
    void* at = f.field->address(nullptr);
    const FieldType& type = *f.field->type;
    switch (type.kind) {
        case FieldKind::kBool: *static_cast<bool*>(at) = !*static_cast<bool*>(at); return;
        case FieldKind::kInt: *static_cast<int*>(at) += 7; return;
        case FieldKind::kFloat: *static_cast<float*>(at) += 1.5f; return;
        case FieldKind::kText: *static_cast<std::string*>(at) += "+"; return;
        case FieldKind::kComponentLink: {
            const ClassInfo* linked = t.classes.find(type.linked_class());
            ASSERT_TRUE(linked && linked->create) << f.key();
            auto component = linked->create();
            component->set_enabled(false);
            GameObject& holder = t.world->create_object("holder of " + f.key());
            holder.add_component(std::move(component));
            type.link(at, type.find_on(holder));
            return;
        }
        default: FAIL() << f.key() << ": the test has no way to change a field of this kind";
    }
}

std::map<std::string, std::string> texts(const std::vector<ClassWideField>& fields) {
    std::map<std::string, std::string> out;
    for (const auto& f : fields) out[f.key()] = f.text();
    return out;
}

TEST(ClassWideFields, EveryInstanceSlotOfTheGameIsRegistered) {
    GameWorld t;
    std::map<std::string, std::string> registered = texts(class_wide_fields(t.classes));
    for (const char* slot : {"data.instance", "soundManger.instance", "ADS.instance", "shoot.instance",
                             "manager.instance", "gameconroller.instance", "levelmanager.instance",
                             "datacontroler.instance", "levels_controller.instance", "jotsyick.instance",
                             "fader.instance", "wakeUp.instance"})
        EXPECT_EQ(registered.count(slot), 1u) << slot;
}

TEST(ClassWideFields, OneCallPutsEveryFieldBackToItsRegisteredValue) {
    GameWorld t;
    std::vector<ClassWideField> fields = class_wide_fields(t.classes);
    std::map<std::string, std::string> initial = texts(fields);
    for (const auto& f : fields) change(f, t);
    // Guards the check below: a field that change() left alone would pass the reset comparison
    // without having been reset.
    for (const auto& f : fields) EXPECT_NE(f.text(), initial[f.key()]) << f.key();

    t.classes.reset_class_wide_fields();
    // Comparing whole maps also catches a key that is missing or extra.
    EXPECT_EQ(texts(fields), initial);
}

TEST(ClassWideFields, ANewRunPutsBackOnlyLivesAndPoints) {
    GameWorld t;
    std::vector<ClassWideField> fields = class_wide_fields(t.classes);
    std::map<std::string, std::string> initial = texts(fields);
    for (const auto& f : fields) change(f, t);
    std::map<std::string, std::string> changed = texts(fields);

    start_new_run(*t.world);
    EXPECT_EQ(datacontroler::life, kStartLives);
    EXPECT_EQ(datacontroler::scoree, 0);
    for (const auto& f : fields) {
        bool run_state = f.key() == "datacontroler.life" || f.key() == "datacontroler.scoree" ||
                         (f.key().starts_with("run_tally.") &&  // the run's score and counts, not
                          f.key() != "run_tally.furthest_saved");  // what every run has reached
        EXPECT_EQ(f.text(), run_state ? initial[f.key()] : changed[f.key()]) << f.key();
    }
}

// The reset puts back what the declarations say, not what a field held when a test first
// built its world: state set before the fixture is gone, in a process of its own or not.
TEST(ClassWideFields, TheResetRestoresTheDeclaredDefaults) {
    fuel_timer::maxtime = 99;
    fuel_timer::Run = true;
    datacontroler::life = 7;
    GameWorld t;
    EXPECT_EQ(fuel_timer::maxtime, 10);
    EXPECT_FALSE(fuel_timer::Run);
    EXPECT_EQ(datacontroler::life, 3);
}

}  // namespace
}  // namespace zv::test
