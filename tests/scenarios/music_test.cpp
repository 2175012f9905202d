// The music after a death: whenever the aircraft flies again, the music plays, whichever
// device started it.
#include "support/script_text.h"
#include "support/test_river.h"

namespace zv::test {
namespace {

const char* kBlockAhead = R"({"name": "block", "tag": "midleblock", "position": [0, 10],
    "components": [{"type": "SpriteRenderer", "sprite": "sprites/block.png", "size": [1, 0.5]},
                   {"type": "BoxCollider", "trigger": true, "size": [1, 0.5]}]})";

const std::string kMusicPlays = "soundManger.bgMusic:sound=playing=true volume=1 loop=true mute=false\n";

// Into the block (the death stops the music), then flown on: after the respawn by Space, and
// in a new game whose START was pressed by Enter.
TEST(Music, PlaysWheneverTheAircraftFliesAgainAfterADeath) {
    TestRiver river(kBlockAhead);
    river.folder.write("data/ads.json", R"({"enabled": false})");  // no advert holds the game
    const std::string crash_then_respawn = "0.5 click start_button\n" + key(5.0, "space") +
                                           "5.4 print soundManger.bgMusic:sound\n";
    const std::string crash_then_new_game = "0.5 click start_button\n3.5 load 1\n" + key(4.5, "return") +
                                            "5.4 print soundManger.bgMusic:sound\n";
    for (const std::string& script : {crash_then_respawn, crash_then_new_game}) {
        auto result = river.fly_text("3.2 print soundManger.bgMusic:sound\n" + script, 5.5);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, "soundManger.bgMusic:sound=playing=false volume=1 loop=true mute=false\n" +
                                  kMusicPlays)
            << script;
    }
}

}  // namespace
}  // namespace zv::test
