#include "engine/tile_layer.h"

#include <algorithm>
#include <cmath>

namespace zv {

const ClassInfo& TileLayer::klass() {
    static const ClassInfo info = ClassBuilder<TileLayer>("TileLayer")
                                      .field("rows", &TileLayer::map)
                                      .field("land", &TileLayer::land)
                                      .field("cell", &TileLayer::cell)
                                      .field("land_sprite", &TileLayer::land_sprite)
                                      .field("land_period", &TileLayer::land_period)
                                      .field("shore_sprite", &TileLayer::shore_sprite)
                                      .field("shore_width", &TileLayer::shore_width)
                                      .field("shore_inset", &TileLayer::shore_inset)
                                      .field("corner_sprite", &TileLayer::corner_sprite)
                                      .field("color", &TileLayer::color)
                                      .field("order", &TileLayer::order)
                                      .build();
    return info;
}

bool TileLayer::is_land(int row, int column) const {
    if (map.rows.empty() || columns() == 0) return false;
    row = std::clamp(row, 0, row_count() - 1);
    column = std::clamp(column, 0, columns() - 1);
    return land.find(map.rows[row][column]) != std::string::npos;
}

namespace {

// The part of the land picture under a cell, so that neighbouring cells continue its pattern.
void pick_land_source(TileQuad& quad, float cell_left, const TileLayer& layer) {
    float period = layer.land_period > 0 ? layer.land_period : 1;
    float phase = cell_left / period - std::floor(cell_left / period);
    quad.source_left = phase;
    quad.source_width = std::min(layer.cell.x / period, 1.0f - phase);
}

// A water cell in the corner of a step: land beside it and land above or below it (not on both
// sides, where the river is one cell wide).
bool corner_of_step(const TileLayer& layer, int row, int column, TileQuad& corner) {
    bool left = layer.is_land(row, column - 1), right = layer.is_land(row, column + 1);
    if (left == right) return false;
    bool above = layer.is_land(row + 1, column), below = layer.is_land(row - 1, column);
    if (above == below) return false;
    corner.kind = TileQuad::kCorner;
    corner.size = layer.cell;
    corner.mirrored = right;
    corner.flipped = below;
    return true;
}

bool sloped(const TileLayer& layer, int row, int column) {
    TileQuad unused;
    return !layer.corner_sprite.empty() && corner_of_step(layer, row, column, unused);
}

}  // namespace

std::vector<TileQuad> visible_tiles(const TileLayer& layer, Vec2 origin, const WorldRect& view) {
    std::vector<TileQuad> land, shores, corners;
    if (layer.map.rows.empty() || layer.cell.x <= 0 || layer.cell.y <= 0) return land;
    const float half_columns = static_cast<float>(layer.columns() - 1) * 0.5f;
    // The cells whose extent meets the view; one column more on each side, for the shores that
    // reach over their neighbouring water cell.
    int row_lo = static_cast<int>(std::ceil((view.bottom - origin.y) / layer.cell.y - 0.5f));
    int row_hi = static_cast<int>(std::floor((view.top - origin.y) / layer.cell.y + 0.5f));
    int col_lo = static_cast<int>(std::floor((view.left - origin.x) / layer.cell.x + half_columns + 0.5f)) - 1;
    int col_hi = static_cast<int>(std::ceil((view.right - origin.x) / layer.cell.x + half_columns - 0.5f)) + 1;
    for (int row = row_lo; row <= row_hi; ++row) {
        float y = origin.y + static_cast<float>(row) * layer.cell.y;
        for (int column = col_lo; column <= col_hi; ++column) {
            float x = origin.x + (static_cast<float>(column) - half_columns) * layer.cell.x;
            if (!layer.is_land(row, column)) {
                TileQuad corner;
                if (!layer.corner_sprite.empty() && corner_of_step(layer, row, column, corner)) {
                    corner.centre = {x, y};
                    corners.push_back(corner);
                }
                continue;
            }
            TileQuad cell{TileQuad::kLand, {x, y}, layer.cell};
            pick_land_source(cell, x - layer.cell.x * 0.5f, layer);
            land.push_back(cell);
            // A land edge facing water: the shore picture, its water side outward.
            float edge = layer.cell.x * 0.5f - layer.shore_inset;
            Vec2 shore_size{layer.shore_width, layer.cell.y};
            // Where a corner piece slopes the bank, its own shore replaces this one.
            if (!layer.is_land(row, column + 1) && !sloped(layer, row, column + 1))
                shores.push_back({TileQuad::kShore, {x + edge, y}, shore_size, false});
            if (!layer.is_land(row, column - 1) && !sloped(layer, row, column - 1))
                shores.push_back({TileQuad::kShore, {x - edge, y}, shore_size, true});
        }
    }
    land.insert(land.end(), shores.begin(), shores.end());
    land.insert(land.end(), corners.begin(), corners.end());
    return land;
}

}  // namespace zv
