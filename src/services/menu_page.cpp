/*
 * Switches the page object on or off for the menu's buttons, doing nothing when no page is set.
 */
#include "services/menu_page.h"

namespace zv {

const ClassInfo& menu_page::klass() {
    using S = menu_page;
    static const ClassInfo info =
        ClassBuilder<S>("menu_page").field("page", &S::page).method("show", &S::show).method("hide", &S::hide).build();
    return info;
}

void menu_page::show() {
    if (page) page->set_active(true);
}

void menu_page::hide() {
    if (page) page->set_active(false);
}

}  // namespace zv
