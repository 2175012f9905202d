// A test world with the probe registered and one scene loaded as build index 0: the setup of
// the tests that drive a scene's controls and watch the probes (the events of earlier tests
// are forgotten).
#pragma once

#include <string>

#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {

class ProbeScene : public TestWorld {
public:
    explicit ProbeScene(const std::string& scene_json) : TestWorld(register_probe) {
        add_scene(0, "a", scene_json);
        load(0);
    }
};

}  // namespace zv::test
