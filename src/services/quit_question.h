// The question before leaving: EXIT on the menu and QUIT GAME in flight show "QUIT?" with YES
// and NO, so that a slip of the finger or a key never ends a run. YES is bound in the scene to
// the game's own way out; NO (or Escape) hides the question and leaves everything as it was.
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class quit_question : public Behaviour {
public:
    ZV_CLASS(quit_question)

    // The panel that asks; hidden until asked.
    Ref<GameObject> question;

    void ask();
    void no();
};

}  // namespace zv
