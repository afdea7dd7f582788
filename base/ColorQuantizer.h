#pragma once
// The octree colour quantiser: every pixel colour goes into a tree eight levels deep (one bit of
// red, green and blue per level); while there are more leaves than colours wanted, the deepest
// branches are folded into leaves. The leaves' average colours are the palette.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

struct TOctreeNode {
  bool IsLeaf = false;
  uint32_t PixelCount = 0;
  // Wide sums: a large picture's channel total does not fit 32 bits.
  uint64_t RedSum = 0;
  uint64_t GreenSum = 0;
  uint64_t BlueSum = 0;
  int32_t NextReducible = -1;  // the next node of the same depth's list
  std::array<int32_t, 8> Children{-1, -1, -1, -1, -1, -1, -1, -1};
};

class TColorQuantizer {
 public:
  // A quantiser that keeps at most maxColors leaves (at least 1).
  explicit TColorQuantizer(int maxColors);

  // Adds every pixel, rows from the last.
  void AddBitmap(const platform::TBitmap& bitmap);
  void AddColor(uint8_t red, uint8_t green, uint8_t blue);
  int LeafCount() const { return m_leafCount; }
  // The leaves' average colours depth first, children in index order (black for a leaf without
  // pixels), then black up to the number of entries.
  std::vector<platform::TPaletteEntry> GetPalette(int entries) const;

 private:
  int32_t NewNode(int depth);
  void ReduceTree();

  std::vector<TOctreeNode> m_nodes;
  std::vector<int32_t> m_freeNodes;
  int32_t m_root = -1;
  int m_leafCount = 0;
  std::array<int32_t, 8> m_reducible{-1, -1, -1, -1, -1, -1, -1, -1};
  int m_maxColors;
  // The leaf the last colour reached, valid until the tree is folded.
  uint32_t m_lastColor = 0xFFFFFFFF;
  int32_t m_lastLeaf = -1;
};
