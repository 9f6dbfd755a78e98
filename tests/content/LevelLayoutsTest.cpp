// Each shipped level has a chamber of its own: no level is another with a pin moved. A level's
// layout is everything solid in it as it loads (walls, shelves, the pieces' bars, its pools,
// stones and creatures) laid on a grid; two levels whose grids mostly coincide are copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Levelshandler.h"
#include "tests/support/GameSession.h"

namespace {

constexpr float kCell = 0.25f;
constexpr float kHalfWidth = 7.f, kHalfHeight = 10.f;
// Two chambers sharing more than this of what is their own are one layout. The levels made as
// variations of one chamber shared 76-100%; levels of their own share 30-68%.
constexpr double kMostShared = 0.7;
constexpr int kColumns = int(2 * kHalfWidth / kCell), kRows = int(2 * kHalfHeight / kCell);

// The cells of a level's grid that something fixed fills.
using Layout = std::vector<bool>;

// The share of the two levels' filled cells that both fill, each cell weighed by how rare it is
// among all levels: the frame every chamber has counts for little, a shelf of their own for much.
double Overlap(const Layout& a, const Layout& b, const std::vector<double>& weight) {
  double both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += (a[i] && b[i]) ? weight[i] : 0.0;
    either += (a[i] || b[i]) ? weight[i] : 0.0;
  }
  return either > 0 ? both / either : 0.0;
}

class LevelLayouts : public test::GameSession {
 protected:
  Layout LayoutOf(int level) {
    rt_.reset();
    Load(level);
    eng::Object* root = rt().Find("Levels/Level" + std::to_string(level));
    EXPECT_NE(root, nullptr) << "level " << level;
    Layout cells(size_t(kColumns * kRows), false);
    if (!root) return cells;
    std::vector<eng::Collider2D*> fixed;
    for (eng::Collider2D* c : root->GetComponentsInChildren<eng::Collider2D>()) {
      if (c->isTrigger || !c->inWorld()) continue;
      fixed.push_back(c);
    }
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) {
        eng::Vec2 at{-kHalfWidth + (float(col) + 0.5f) * kCell, -kHalfHeight + (float(row) + 0.5f) * kCell};
        at = at + eng::Vec2{root->position().x, root->position().y};
        cells[size_t(row * kColumns + col)] =
            std::any_of(fixed.begin(), fixed.end(), [&](eng::Collider2D* c) { return c->OverlapPoint(at); });
      }
    return cells;
  }
};

TEST_F(LevelLayouts, NoTwoLevelsShareAChamber) {
  Load(1);
  int count = Levelshandler::Obj ? Levelshandler::Obj->NumberOfLevels() : 0;
  ASSERT_GT(count, 0);
  std::vector<Layout> layouts;
  for (int level = 1; level <= count; ++level) layouts.push_back(LayoutOf(level));
  struct Pair {
    int a, b;
    double overlap;
  };
  std::vector<double> weight(layouts.front().size(), 0.0);
  for (size_t i = 0; i < weight.size(); ++i) {
    int filled = 0;
    for (const Layout& l : layouts) filled += l[i];
    weight[i] = 1.0 - double(filled) / double(count);
  }
  std::vector<Pair> pairs;
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b) pairs.push_back({a + 1, b + 1, Overlap(layouts[size_t(a)], layouts[size_t(b)], weight)});
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.overlap > y.overlap; });
  for (const Pair& p : pairs)
    EXPECT_LT(p.overlap, kMostShared) << "levels " << p.a << " and " << p.b << " share "
                                     << int(p.overlap * 100) << "% of their chambers";
}

}  // namespace
