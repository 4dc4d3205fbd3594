#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "drawing/coveredboxes.h"

namespace qv::test {

namespace {

using drawing::Color;
using drawing::CoveredBoxes;

// The answer as the SVG writer worked it out before the index: a look at every box.
struct SlowTwin {
    struct Covered {
        Rect box;
        Color color;
    };
    std::vector<Covered> boxes;

    bool CoversOtherThan(const Rect& cell, Color color) const {
        for (const Covered& c : boxes) {
            const Rect& a = c.box;
            if (c.color != color && a.left < cell.right && cell.left < a.right &&
                a.top < cell.bottom && cell.top < a.bottom) {
                return true;
            }
        }
        return false;
    }
};

// Boxes of every shape a render can hand over: dots, ticks, long bars, swapped or equal
// corners, boxes clamped to the int range, over a narrow or a huge span of columns.
Rect RandomBox(std::mt19937& random, int span) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> x(-span / 8, span);
    std::uniform_int_distribution<int> y(0, 40);
    std::uniform_int_distribution<int> small(0, 12);
    const int left = x(random);
    const int top = y(random);
    switch (kind(random)) {
        case 0:  // a bar across a good part of the span
            return {left, top, left + std::uniform_int_distribution<int>(0, span)(random),
                    top + small(random)};
        case 1:  // corners swapped or equal
            return {left, top, left - small(random), top + small(random) - 4};
        case 2:  // reaching the ends of the int range
            return {INT_MIN, top, small(random) % 2 == 0 ? INT_MAX : left, top + 3};
        case 3:
            return {INT_MAX - small(random), top, INT_MAX, top + 2};
        default:  // a small box: an exon, a tick, a digit cell
            return {left, top, left + small(random) + 1, top + small(random) + 1};
    }
}

TEST(CoveredBoxes, AnswersAsALookAtEveryBox) {
    const Color colors[] = {0x000000, 0xffffff, 0x0000ff};
    std::mt19937 random(20261231);
    for (const int span : {16, 300, 5000, 1 << 20, INT_MAX / 2}) {
        CoveredBoxes index;
        SlowTwin twin;
        for (int step = 0; step < 4000; ++step) {
            const Color color = colors[random() % 3];
            const Rect box = RandomBox(random, span);
            if (random() % 3 == 0) {
                index.Add(box, color);
                twin.boxes.push_back({box, color});
            } else {
                ASSERT_EQ(index.CoversOtherThan(box, color), twin.CoversOtherThan(box, color))
                    << "span " << span << " step " << step << " cell " << box.left << ',' << box.top
                    << ',' << box.right << ',' << box.bottom;
            }
        }
    }
}

TEST(CoveredBoxes, ClearAndSwapKeepTheirOwnBoxes) {
    CoveredBoxes first;
    CoveredBoxes second;
    first.Add({0, 0, 10, 10}, 0x000000);
    second.Add({100, 0, 5000, 10}, 0x0000ff);
    first.Swap(second);
    EXPECT_TRUE(first.CoversOtherThan({4000, 2, 4010, 8}, 0xffffff));
    EXPECT_FALSE(first.CoversOtherThan({0, 0, 10, 10}, 0xffffff));
    EXPECT_TRUE(second.CoversOtherThan({5, 5, 6, 6}, 0xffffff));
    // Same colour as the cell's background: nothing to cover.
    EXPECT_FALSE(second.CoversOtherThan({5, 5, 6, 6}, 0x000000));
    second.Clear();
    EXPECT_FALSE(second.CoversOtherThan({5, 5, 6, 6}, 0xffffff));
    second.Add({5, 5, 6, 6}, 0x0000ff);
    EXPECT_TRUE(second.CoversOtherThan({0, 0, 10, 10}, 0xffffff));
}

}  // namespace

}  // namespace qv::test
