/*
 * Finds the outline of a picture's inked part by shrinking a ring around it. TraceWrapOutline lays
 * a TContour along the edge of a TCellGrid, and CrossEdge moves it inward over background cells
 * until ink or crossed cells stop it everywhere. The resulting points are cleaned of spikes,
 * thinned out and scaled to shape coordinates. Contour points are cell corners: cell (a, b) lies
 * between (a, b) and (a + 1, b + 1).
 */
#include "document/model/WrapOutline.h"

#include <algorithm>
#include <cstdint>

#include "document/model/ShapeProps.h"

namespace {

// Cells are 2 x 2 pixels. Their states: background, ink, outside (beyond the grid or crossed by
// the contour), not tested yet.
constexpr uint8_t kBackground = 0;
constexpr uint8_t kInk = 1;
constexpr uint8_t kOutside = 2;
constexpr uint8_t kUntested = 3;
// R + G + B of a cell below this is ink.
constexpr int kInkLimit = 744;

class TCellGrid {
 public:
  // Odd sizes round up, so 5 pixels make 3 columns. The radius grows with the picture within 2..8:
  // 600 x 400 gives 5. The bitmap is held by reference and must outlive the grid.
  explicit TCellGrid(const platform::TBitmap& bitmap)
      : m_bitmap(bitmap),
        m_columns((bitmap.Width() + 1) / 2),
        m_rows((bitmap.Height() + 1) / 2),
        m_radius(std::clamp((bitmap.Width() + bitmap.Height()) / 200, 2, 8)),
        m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), kUntested) {}

  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  int Radius() const { return m_radius; }

  // The state of cell (a, b), sampling the pixels around its centre (2a, 2b) on first use.
  uint8_t Test(int a, int b) {
    if (a < 0 || b < 0 || a >= m_columns || b >= m_rows) return kOutside;
    uint8_t& cell = m_cells[static_cast<size_t>(b) * static_cast<size_t>(m_columns) + static_cast<size_t>(a)];
    if (cell != kUntested) return cell;
    // With radius 4, column 10 samples pixels 18..22. The centre lies inside the bitmap for every
    // valid cell, so clipping at the edges leaves at least one pixel.
    const int half = m_radius / 2;
    const int left = std::max(0, 2 * a - half);
    const int right = std::min(m_bitmap.Width(), 2 * a + half + 1);
    const int top = std::max(0, 2 * b - half);
    const int bottom = std::min(m_bitmap.Height(), 2 * b + half + 1);
    int64_t sum = 0;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* row = m_bitmap.ScanLine(y);
      // Three bytes per pixel: the bitmap has to be in the 24-bit format by now.
      for (int x = 3 * left; x < 3 * right; ++x) sum += row[x];
    }
    const int64_t count = int64_t{right - left} * (bottom - top);
    // Multiplying the limit avoids dividing the sum. For 25 pixels it is 18600, and pure white
    // sums to 19125, which is background.
    cell = sum < int64_t{kInkLimit} * count ? kInk : kBackground;
    return cell;
  }

  // Does not check its bounds; it is meant for a cell that Test has just reported as background.
  void MarkOutside(int a, int b) {
    m_cells[static_cast<size_t>(b) * static_cast<size_t>(m_columns) + static_cast<size_t>(a)] = kOutside;
  }

 private:
  const platform::TBitmap& m_bitmap;
  int m_columns;
  int m_rows;
  int m_radius;
  std::vector<uint8_t> m_cells;
};

// The contour: a closed ring of lattice points, each edge one cell side long.
class TContour {
 public:
  // Closes the ring again after each point. It links to the node stored last, so it is for
  // building the ring, before InsertAfter or Remove has changed the order.
  void Append(platform::TPoint point) {
    const int32_t node = static_cast<int32_t>(m_points.size());
    m_points.push_back(point);
    m_next.push_back(0);
    m_previous.push_back(node == 0 ? 0 : node - 1);
    if (node > 0) m_next[static_cast<size_t>(node - 1)] = node;
    m_next[static_cast<size_t>(node)] = 0;
    m_previous[0] = node;
    ++m_count;
  }

  int Count() const { return m_count; }
  int32_t Head() const { return m_head; }
  int32_t Next(int32_t node) const { return m_next[static_cast<size_t>(node)]; }
  platform::TPoint Point(int32_t node) const { return m_points[static_cast<size_t>(node)]; }

  // New points go to the end of the storage and only the links give the order, so node numbers
  // held by callers stay valid.
  int32_t InsertAfter(int32_t node, platform::TPoint point) {
    const int32_t created = static_cast<int32_t>(m_points.size());
    const int32_t following = Next(node);
    m_points.push_back(point);
    m_next.push_back(following);
    m_previous.push_back(node);
    m_next[static_cast<size_t>(node)] = created;
    m_previous[static_cast<size_t>(following)] = created;
    ++m_count;
    return created;
  }

  // Unlinks without erasing, which keeps the other numbers unchanged. The head moves on if it is
  // the node removed, as Points starts from it.
  void Remove(int32_t node) {
    const int32_t before = m_previous[static_cast<size_t>(node)];
    const int32_t after = m_next[static_cast<size_t>(node)];
    m_next[static_cast<size_t>(before)] = after;
    m_previous[static_cast<size_t>(after)] = before;
    if (m_head == node) m_head = after;
    --m_count;
  }

  int32_t Previous(int32_t node) const { return m_previous[static_cast<size_t>(node)]; }

  std::vector<platform::TPoint> Points() const {
    std::vector<platform::TPoint> points;
    int32_t node = m_head;
    for (int i = 0; i < m_count; ++i, node = Next(node)) points.push_back(Point(node));
    return points;
  }

 private:
  std::vector<platform::TPoint> m_points;
  std::vector<int32_t> m_next;
  std::vector<int32_t> m_previous;
  int32_t m_head = 0;
  int m_count = 0;
};

// Crosses the background cell beside the edge from node to its successor, if there is one:
// the edge moves to the cell's far side. A moved end that would land on its neighbouring point
// is dropped instead. Returns the node to go on from, or -1 when nothing moved.
int32_t CrossEdge(TContour& contour, TCellGrid& grid, int32_t node) {
  const int32_t following = contour.Next(node);
  const platform::TPoint p = contour.Point(node);
  const platform::TPoint q = contour.Point(following);
  struct TSide {
    int a;
    int b;
    platform::TPoint shift;
  };
  TSide sides[2];
  // An edge from (3, 4) to (3, 5) has cell (2, 4) on its left and (3, 4) on its right. Both are
  // tried, since no direction counts as inside.
  if (p.x == q.x && std::abs(p.y - q.y) == 1) {
    const int row = std::min(p.y, q.y);
    sides[0] = {p.x - 1, row, {-1, 0}};
    sides[1] = {p.x, row, {1, 0}};
  } else if (p.y == q.y && std::abs(p.x - q.x) == 1) {
    const int column = std::min(p.x, q.x);
    sides[0] = {column, p.y - 1, {0, -1}};
    sides[1] = {column, p.y, {0, 1}};
  } else {
    return -1;
  }
  for (const TSide& side : sides) {
    if (grid.Test(side.a, side.b) != kBackground) continue;
    // A crossed cell is never background again, so it cannot be crossed back and the number of
    // moves is bounded by the number of cells.
    grid.MarkOutside(side.a, side.b);
    const platform::TPoint movedP{p.x + side.shift.x, p.y + side.shift.y};
    const platform::TPoint movedQ{q.x + side.shift.x, q.y + side.shift.y};
    const int32_t before = contour.Previous(node);
    const int32_t after = contour.Next(following);
    int32_t last = node;
    // At the start the edge (0, 0)-(0, 1) moves right to (1, 0)-(1, 1). The point before it is
    // already (1, 0), so node goes and that neighbour takes its part; inserting a second (1, 0)
    // would leave a spike.
    if (contour.Point(before) == movedP) {
      last = before;
      contour.Remove(node);
    } else {
      last = contour.InsertAfter(node, movedP);
    }
    if (contour.Point(after) == movedQ) {
      contour.Remove(following);
      return after;
    }
    contour.InsertAfter(last, movedQ);
    return following;
  }
  return -1;
}

// Drops back-and-forth points (a point whose neighbours coincide) and repeated points.
void RemoveSpikes(std::vector<platform::TPoint>& points) {
  bool changed = true;
  // Removing one spike can bring the next one together, so passes repeat until one finds nothing.
  // A pass may skip a point after an erase; the next pass catches it.
  while (changed && points.size() > 2) {
    changed = false;
    for (size_t i = 0; i < points.size() && points.size() > 2; ++i) {
      const size_t n = points.size();
      const platform::TPoint& before = points[(i + n - 1) % n];
      const platform::TPoint& after = points[(i + 1) % n];
      if (points[i] == after) {
        points.erase(points.begin() + static_cast<ptrdiff_t>(i));
        changed = true;
      } else if (before == after) {
        // The spike and the repeated point after it go.
        const size_t next = (i + 1) % n;
        // The higher index goes first, so that the lower one still names the right point. A B A C
        // becomes A C.
        points.erase(points.begin() + static_cast<ptrdiff_t>(std::max(i, next)));
        points.erase(points.begin() + static_cast<ptrdiff_t>(std::min(i, next)));
        changed = true;
      }
    }
  }
}

double SquaredDistanceToChord(platform::TPoint point, platform::TPoint a, platform::TPoint b) {
  const double dx = double(b.x) - a.x;
  const double dy = double(b.y) - a.y;
  const double px = double(point.x) - a.x;
  const double py = double(point.y) - a.y;
  const double length = dx * dx + dy * dy;
  // t is the place of the projection along the chord, from 0 to 1. A chord of length 0 gets -1 and
  // so falls to the end point distance, without a division by zero. For (3, 4) and the chord (0,
  // 0)-(10, 0), t is 0.3 and the result 16.
  const double t = length == 0 ? -1 : (px * dx + py * dy) / length;
  if (t < 0 || t > 1) {
    // Beyond the chord: the nearer end point counts.
    const double qx = double(point.x) - b.x;
    const double qy = double(point.y) - b.y;
    return std::min(px * px + py * py, qx * qx + qy * qy);
  }
  const double ex = px - t * dx;
  const double ey = py - t * dy;
  return ex * ex + ey * ey;
}

// Ramer-Douglas-Peucker from the first to the last point.
void Simplify(std::vector<platform::TPoint>& points, double tolerance) {
  if (points.size() < 3) return;
  std::vector<bool> keep(points.size(), false);
  keep.front() = true;
  keep.back() = true;
  // A stack of index ranges takes the place of recursion, so a long outline cannot exhaust the
  // call stack.
  std::vector<std::pair<size_t, size_t>> ranges = {{0, points.size() - 1}};
  while (!ranges.empty()) {
    const auto [first, last] = ranges.back();
    ranges.pop_back();
    double farthest = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
      const double distance = SquaredDistanceToChord(points[i], points[first], points[last]);
      if (distance > farthest) {
        farthest = distance;
        index = i;
      }
    }
    // Both sides are compared as squares: a tolerance of 5 drops points within about 2.2 cells.
    // Neighbouring points have nothing between them, leave farthest at -1 and end here too.
    if (farthest <= tolerance) continue;
    keep[index] = true;
    ranges.push_back({first, index});
    ranges.push_back({index, last});
  }
  std::vector<platform::TPoint> kept;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) kept.push_back(points[i]);
  points = std::move(kept);
}

}  // namespace

std::vector<platform::TPoint> TraceWrapOutline(const platform::TBitmap& source) {
  if (source.IsEmpty()) return {};
  platform::TBitmap converted;
  const platform::TBitmap* bitmap = &source;
  if (source.Format() != platform::TPixelFormat::Bits24 || source.HasAlpha()) {
    converted = source;
    converted.ConvertTo(platform::TPixelFormat::Bits24);
    bitmap = &converted;
  }
  TCellGrid grid(*bitmap);
  const int columns = grid.Columns();
  const int rows = grid.Rows();

  // The rectangle around the whole grid: down the left, along the bottom, up the right and back
  // along the top.
  TContour contour;
  // Four runs that each leave out the corner the next one starts with: 3 columns and 2 rows give
  // 10 different points, with every edge one cell long as CrossEdge needs.
  for (int y = 0; y < rows; ++y) contour.Append({0, y});
  for (int x = 0; x < columns; ++x) contour.Append({x, rows});
  for (int y = rows; y >= 1; --y) contour.Append({columns, y});
  for (int x = columns; x >= 1; --x) contour.Append({x, 0});

  bool changed = true;
  while (changed && contour.Count() > 2) {
    changed = false;
    int32_t node = contour.Head();
    // The pass is limited to the count at its start, because crossing can add points; those not
    // reached wait for the next pass.
    for (int steps = contour.Count(); steps > 0 && contour.Count() > 2; --steps) {
      const int32_t next = CrossEdge(contour, grid, node);
      if (next >= 0) {
        changed = true;
        node = next;
      } else {
        node = contour.Next(node);
      }
    }
  }

  std::vector<platform::TPoint> points = contour.Points();
  // Spikes go first so that they do not count as far points in Simplify, and again afterwards,
  // since dropping points can make new neighbours coincide.
  RemoveSpikes(points);
  Simplify(points, grid.Radius());
  RemoveSpikes(points);
  // Two points or fewer enclose no area, so there is no outline.
  if (points.size() <= 2) return {};
  for (platform::TPoint& point : points) {
    // Grid corners run from 0 to columns, so x = 25 of 50 columns lands at half the range. The
    // product is formed in 64 bits so that it cannot overflow.
    point.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{point.x} * kShapeCoordinateRange / columns, 0, kShapeCoordinateRange));
    point.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{point.y} * kShapeCoordinateRange / rows, 0, kShapeCoordinateRange));
  }
  return points;
}
