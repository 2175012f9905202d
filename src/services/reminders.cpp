#include "services/reminders.h"

namespace zv {

const ClassInfo& Notifcation::klass() {
    static const ClassInfo info = ClassBuilder<Notifcation>("Notifcation").build();
    return info;
}

void Notifcation::on_quit() {}

}  // namespace zv
