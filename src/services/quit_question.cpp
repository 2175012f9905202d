/*
 * Shows and hides a single panel through two methods that the class table lists by name;
 * `question` is used untested, so it must be bound before either runs.
 */
#include "services/quit_question.h"

namespace zv {

const ClassInfo& quit_question::klass() {
    using S = quit_question;
    static const ClassInfo info = ClassBuilder<S>("quit_question")
                                      .field("question", &S::question)
                                      .method("ask", &S::ask)
                                      .method("no", &S::no)
                                      .build();
    return info;
}

void quit_question::ask() { question->set_active(true); }

void quit_question::no() { question->set_active(false); }

}  // namespace zv
