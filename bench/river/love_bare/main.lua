-- The LÖVE peer of the river workload without its Lua contact callbacks: the peer's own
-- main.lua (path in RIVER_LOVE_PEER), run with World:setCallbacks made a no-op, so the time
-- is Box2D 2.3's stepping and the Lua enemy loop only. Prints the peer's line as
-- engine=love-bare, with begins=0 ends=0 (nothing counts the contacts).
local peer = os.getenv("RIVER_LOVE_PEER")
if not peer then error("love_bare: RIVER_LOVE_PEER names the peer's main.lua") end

local newWorld = love.physics.newWorld
love.physics.newWorld = function(...)
  local world = newWorld(...)
  local methods = getmetatable(world).__index
  if type(methods) == "table" then methods.setCallbacks = function() end end
  return world
end

local print_line = print
print = function(line, ...)
  if type(line) == "string" then line = line:gsub("^engine=love ", "engine=love-bare ") end
  print_line(line, ...)
end

dofile(peer)
