// The land's tile layer: which pictures one view needs, where the shores go, and what lies
// beyond the map's ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/tile_layer.h"

namespace zv::test {
namespace {

// Maps are written as strings, '#' for land and '.' for water, and visible_tiles turns the part
// inside a view rectangle into quads whose kind, place and order the tests check. Rows are listed
// bottom first: with the map placed at {0, 0}, row r is centred on y = r and its 0.5-wide cells
// spread evenly about x = 0. The quads come in drawing order, land before shores before corners,
// so tests that filter or sort work on a copy and look at tiles.back() in the untouched list.
TileLayer layer_of(std::vector<std::string> rows_bottom_up) {
    TileLayer layer;
    layer.map.rows = std::move(rows_bottom_up);
    return layer;
}

int count(const std::vector<TileQuad>& tiles, TileQuad::Kind kind) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [&](const TileQuad& t) { return t.kind == kind; }));
}

// Both maps reach past the view's rows 40 to 50, so the length is all that differs. Equal counts
// then show that the work follows the view and not the map.
TEST(TileLayer, AViewNeedsTheSamePicturesHoweverLongTheMap) {
    TileLayer short_map = layer_of(std::vector<std::string>(100, "##..#..##"));
    TileLayer long_map = layer_of(std::vector<std::string>(10000, "##..#..##"));
    WorldRect view{-2, 40, 2, 50};
    auto a = visible_tiles(short_map, {0, 0}, view);
    auto b = visible_tiles(long_map, {0, 0}, view);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_LE(a.size(), 11u * 11u * 2u) << "a view of 10 rows draws 11 rows of cells and shores";
}

TEST(TileLayer, ShoresFaceTheWaterOnBothSidesOfLand) {
    // One row: land at x = -1, 0 and 1, water between; cells 0.5 wide.
    TileLayer layer = layer_of({"#.#.#"});
    // The land cells' edges facing water are at -0.75, -0.25, 0.25 and 0.75; moved 0.15 into the
    // land they give the expected -0.9, -0.1, 0.1 and 0.9. The two outer edges get no shore, as
    // the land repeats beyond them.
    auto tiles = visible_tiles(layer, {0, 0}, {-1.2f, -0.4f, 1.2f, 0.4f});
    std::vector<TileQuad> shores;
    std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(shores),
                 [](const TileQuad& t) { return t.kind == TileQuad::kShore; });
    std::sort(shores.begin(), shores.end(), [](const TileQuad& a, const TileQuad& b) { return a.centre.x < b.centre.x; });
    ASSERT_EQ(shores.size(), 4u);
    struct Expected { float x; bool mirrored; };
    // The shore picture sits 0.15 inside the land from each edge; water to its left mirrors it.
    Expected expected[] = {{-0.9f, false}, {-0.1f, true}, {0.1f, false}, {0.9f, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(shores[i].centre.x, expected[i].x, 1e-5) << i;
        EXPECT_EQ(shores[i].mirrored, expected[i].mirrored) << i;
    }
    EXPECT_EQ(tiles.back().kind, TileQuad::kShore) << "shores are drawn over the land";
}

TEST(TileLayer, BeyondTheEndsAndSidesTheOutermostCellsRepeat) {
    TileLayer layer = layer_of({"#...#", "#####"});
    // is_land takes the row first, then the column, and clamps both to the map: (-5, 2) reads row
    // 0, column 2, which is water.
    EXPECT_TRUE(layer.is_land(-5, 0));
    EXPECT_FALSE(layer.is_land(-5, 2)) << "below the map: its first row";
    EXPECT_TRUE(layer.is_land(9, 2)) << "above the map: its last row";
    EXPECT_TRUE(layer.is_land(0, -3)) << "beside the map: its outer column";
    auto below = visible_tiles(layer, {0, 10}, {-1, 0, 1, 5});
    EXPECT_GT(count(below, TileQuad::kShore), 0) << "a view under the map still shows banks";
}

TEST(TileLayer, LandCellsContinueThePicturesTiling) {
    TileLayer layer = layer_of({"####"});  // cells 0.5 wide, the picture covers 1 unit
    auto tiles = visible_tiles(layer, {0, 0}, {-0.9f, -0.4f, 0.9f, 0.4f});
    for (const TileQuad& t : tiles) {
        if (t.kind != TileQuad::kLand) continue;
        float left = t.centre.x - 0.25f;
        // floor, unlike a cast to int, also works left of zero: a cell starting at -0.5 gives -0.5
        // - (-1) = 0.5, the second half of the picture.
        float phase = left - std::floor(left);
        EXPECT_NEAR(t.source_left, phase, 1e-5);
        EXPECT_NEAR(t.source_width, 0.5f, 1e-5);
    }
}

// A corner fills the water cell that has land above or below it in the wider row. In the first
// case that is column 1 of row 0, at x = -0.5, y = 0; when the land is below, the cell is in row 1
// and the piece is flipped.
TEST(TileLayer, WhereTheBankStepsOutACornerPieceSlopesIt) {
    struct Case {
        std::vector<std::string> rows;  // bottom up
        int corners;
        float x, y;
        bool mirrored, flipped;
    } cases[] = {
        {{"#....", "##..."}, 1, -0.5f, 0, false, false},  // the left bank steps out going up
        {{"....#", "...##"}, 1, 0.5f, 0, true, false},    // the right bank
        {{"##...", "#...."}, 1, -0.5f, 1, false, true},   // the river widens: land below
        {{"##...", "##..."}, 0, 0, 0, false, false},      // a straight bank: no corner
        {{"#.#..", "###.."}, 0, 0, 0, false, false},      // a channel one cell wide: no corner
    };
    for (const Case& c : cases) {
        TileLayer layer = layer_of(c.rows);
        layer.corner_sprite = "corner";
        auto tiles = visible_tiles(layer, {0, 0}, {-1.2f, -0.4f, 1.2f, 1.4f});
        std::vector<TileQuad> corners;
        std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(corners),
                     [](const TileQuad& t) { return t.kind == TileQuad::kCorner; });
        ASSERT_EQ(static_cast<int>(corners.size()), c.corners) << c.rows[0] << " / " << c.rows[1];
        if (c.corners == 0) continue;
        EXPECT_NEAR(corners[0].centre.x, c.x, 1e-5);
        EXPECT_NEAR(corners[0].centre.y, c.y, 1e-5);
        EXPECT_EQ(corners[0].mirrored, c.mirrored);
        EXPECT_EQ(corners[0].flipped, c.flipped);
        EXPECT_EQ(tiles.back().kind, TileQuad::kCorner) << "drawn over land and shores";
        EXPECT_EQ(count(tiles, TileQuad::kShore), 1) << "the row whose edge the corner slopes keeps no shore of its own";
        // The sprite's name also switches corners on, so the same layer with an empty name must
        // give none.
        layer.corner_sprite.clear();
        EXPECT_EQ(count(visible_tiles(layer, {0, 0}, {-1.2f, -0.4f, 1.2f, 1.4f}), TileQuad::kCorner), 0)
            << "without a corner picture the corners stay square";
    }
}

}  // namespace
}  // namespace zv::test
