-- Headless, as the peer's own conf.lua: only physics, timer, event, math, system and data.
function love.conf(t)
  t.identity = "love-river-bare"
  t.version = "11.4"
  t.console = false
  t.window = false
  for _, m in ipairs({"window", "graphics", "audio", "sound", "video", "image", "font",
                      "joystick", "keyboard", "mouse", "touch", "thread"}) do
    t.modules[m] = false
  end
  for _, m in ipairs({"physics", "timer", "event", "math", "system", "data"}) do
    t.modules[m] = true
  end
end
