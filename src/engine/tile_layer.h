// Land drawn from a character map: one component draws a whole level's banks and islands, so
// a long level costs one object, and a frame draws only the rows the camera sees.
//
//     rows[0] is centred on the object's y, each next row `cell.y` higher; the middle column
//     sits on the object's x, each column `cell.x` wide. Every character in `land` is land,
//     anything else water. Beyond the map's ends and sides the outermost rows and columns
//     repeat, so the view never shows the void.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/math.h"

namespace zv {

// The map's rows; a scene whose rows differ in length fails to load.
struct TileRows {
    std::vector<std::string> rows;
};

// Read as a list of texts, printed as "N rows".
template <>
struct FieldTypeOf<TileRows> : PlainFieldType<FieldKind::kTileRows> {};

class TileLayer : public Component {
public:
    ZV_CLASS(TileLayer)
    TileRows map;                   // rows of equal length, row 0 at the bottom
    std::string land = "#";         // the characters that are land
    Vec2 cell{0.5f, 1};              // world units
    std::string land_sprite;        // tiled: one picture covers `land_period` units square
    float land_period = 1;
    std::string shore_sprite;       // drawn over every land edge that faces water
    float shore_width = 0.5f;
    float shore_inset = 0.15f;      // from the edge into the land, to the shore picture's centre
    // Drawn in a water cell where the bank steps out by a cell from one row to the next, so the
    // bank slopes instead of turning a square corner: land in its upper left triangle (mirrored
    // for land on the right, flipped for land below). Empty: square corners.
    std::string corner_sprite;
    Color color;
    int order = 0;

    bool is_land(int row, int column) const;  // clamped to the map
    int row_count() const { return static_cast<int>(map.rows.size()); }
    int columns() const { return map.rows.empty() ? 0 : static_cast<int>(map.rows.front().size()); }
};

// A world-space rectangle: what the camera sees.
struct WorldRect {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// One picture of the layer in world units. `source_left` and `source_width` pick the part of
// the land picture that keeps its tiling continuous (0..1 of the picture's width).
struct TileQuad {
    enum Kind { kLand, kShore, kCorner };
    Kind kind = kLand;
    Vec2 centre;
    Vec2 size;
    bool mirrored = false;
    bool flipped = false;  // upside down
    float source_left = 0, source_width = 1;
};

// The pictures that fall inside `view`: land cells first, then shores and the corners of the
// steps (drawn over them). Their
// number depends on the view, never on the length of the map.
std::vector<TileQuad> visible_tiles(const TileLayer& layer, Vec2 origin, const WorldRect& view);

}  // namespace zv
