// The heads-up display of the game scene (manager) and the small label writer of the
// crash-and-panel flow (gameconroller).
// Holds `manager` (the HUD and the run's score and cash) and `gameconroller` (the death panel's
// labels) (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player;
class ADS;
class bridge;

class manager : public Behaviour {
public:
    ZV_CLASS(manager)

    static inline Ref<manager> instance;

    Ref<TextLabel> life_txt;
    Ref<TextLabel> score_txt;
    Ref<TextLabel> dollar_txt;
    Ref<TextLabel> bridge_txt;
    int life = 3;  // lives the aircraft starts with; player copies it at its first tick
    int dollar = 0;
    int score = 0;
    int highscore0 = 0;
    int level = 0;
    int Highlevel0 = 0;
    Ref<Animator> anim;
    Ref<GameObject> panle_1;  // the cash-offer panel
    Ref<GameObject> panle_2;

    void on_create() override;
    void on_first_tick() override;
    void on_frame() override;

    // Asks the advertising behaviour for a rewarded video (bound to a HUD button).
    void Add_dollar();
    // Shows the cash-offer panel and pauses the game.
    void showpanle_1();

private:
    void save_best_values();

    Ref<::zv::player> plyer;
    Ref<::zv::ADS> add;
    Ref<::zv::player> p;
    Ref<::zv::bridge> bridge;
};

class gameconroller : public Behaviour {
public:
    ZV_CLASS(gameconroller)

    static inline Ref<gameconroller> instance;

    void on_create() override;

    // Each label shows a blank followed by the number.
    void set_score(int score);
    void set_life(int life);
    void set_highscore(int highscore);
    void set_gameoverscore(int gameoverscore);

private:
    Ref<TextLabel> scoretxt;
    Ref<TextLabel> lifetxt;
    Ref<TextLabel> highscoretxt;
    Ref<TextLabel> gameoverscoretxt;
};

}  // namespace zv
