/*
 * Builds a palette of at most a chosen number of colours from pixels fed in one at a time. Colours
 * from AddBitmap or AddColor walk down from the root, and NewNode makes the nodes missing on the
 * way; once there are too many leaves, ReduceTree folds branches until the count fits. Nodes refer
 * to each other by index into one vector, and folded children are recycled through a free list.
 * GetPalette only reads the tree, so it can be called between additions.
 */
#include "base/ColorQuantizer.h"

#include <algorithm>

namespace {

// The root is depth 0 and each step down uses one bit per channel, so at depth 8 all the bits are
// used. Inner nodes have depths 0 to 7, which matches the eight lists in m_reducible.
constexpr int kLeafDepth = 8;

}  // namespace

TColorQuantizer::TColorQuantizer(int maxColors) : m_maxColors(std::max(1, maxColors)) {}

// Growing the vector can move every node, so a reference to a node must not be kept across this
// call. Inner nodes are put at the head of their depth's list, where ReduceTree looks for them.
int32_t TColorQuantizer::NewNode(int depth) {
  int32_t index = 0;
  if (!m_freeNodes.empty()) {
    index = m_freeNodes.back();
    m_freeNodes.pop_back();
    m_nodes[static_cast<size_t>(index)] = TOctreeNode{};
  } else {
    index = static_cast<int32_t>(m_nodes.size());
    m_nodes.emplace_back();
  }
  TOctreeNode& node = m_nodes[static_cast<size_t>(index)];
  if (depth == kLeafDepth) {
    node.IsLeaf = true;
    ++m_leafCount;
  } else {
    node.NextReducible = m_reducible[static_cast<size_t>(depth)];
    m_reducible[static_cast<size_t>(depth)] = index;
  }
  return index;
}

void TColorQuantizer::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
  const uint32_t color = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
  // The reset value 0xFFFFFFFF is no 24-bit colour, so it cannot match a pixel.
  int32_t index = color == m_lastColor ? m_lastLeaf : -1;
  if (index < 0) {
    if (m_root < 0) m_root = NewNode(0);
    index = m_root;
    for (int depth = 0; !m_nodes[static_cast<size_t>(index)].IsLeaf; ++depth) {
      const int shift = 7 - depth;
      // Red gives bit 2, green bit 1 and blue bit 0: at depth 0, the colour (0x80, 0, 0xFF) goes
      // to child 5.
      const size_t child = static_cast<size_t>((((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1));
      int32_t next = m_nodes[static_cast<size_t>(index)].Children[child];
      if (next < 0) {
        next = NewNode(depth + 1);
        m_nodes[static_cast<size_t>(index)].Children[child] = next;
      }
      index = next;
    }
  }
  TOctreeNode& leaf = m_nodes[static_cast<size_t>(index)];
  ++leaf.PixelCount;
  leaf.RedSum += red;
  leaf.GreenSum += green;
  leaf.BlueSum += blue;
  m_lastColor = color;
  m_lastLeaf = index;
  while (m_leafCount > m_maxColors) ReduceTree();
}

// The remembered leaf may be one that is freed here, so it is forgotten first. The deepest list
// that isn't empty is taken, which means that all children of its nodes are leaves.
void TColorQuantizer::ReduceTree() {
  m_lastLeaf = -1;
  m_lastColor = 0xFFFFFFFF;
  int depth = kLeafDepth - 1;
  while (depth > 0 && m_reducible[static_cast<size_t>(depth)] < 0) --depth;
  const int32_t index = m_reducible[static_cast<size_t>(depth)];
  if (index < 0) return;
  TOctreeNode& node = m_nodes[static_cast<size_t>(index)];
  m_reducible[static_cast<size_t>(depth)] = node.NextReducible;
  int children = 0;
  for (int32_t& child : node.Children) {
    if (child < 0) continue;
    const TOctreeNode& leaf = m_nodes[static_cast<size_t>(child)];
    node.PixelCount += leaf.PixelCount;
    node.RedSum += leaf.RedSum;
    node.GreenSum += leaf.GreenSum;
    node.BlueSum += leaf.BlueSum;
    m_freeNodes.push_back(child);
    child = -1;
    ++children;
  }
  node.IsLeaf = true;
  // Five children becoming one leaf lower the count by 4, but a single child lowers it by 0, which
  // is why AddColor calls this in a loop.
  m_leafCount -= children - 1;
}

void TColorQuantizer::AddBitmap(const platform::TBitmap& bitmap) {
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    const uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Format() == platform::TPixelFormat::Bits24) {
        AddColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        continue;
      }
      const uint32_t color = bitmap.PixelColor(x, y);
      AddColor(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16));
    }
  }
}

std::vector<platform::TPaletteEntry> TColorQuantizer::GetPalette(int entries) const {
  std::vector<platform::TPaletteEntry> palette;
  std::vector<int32_t> stack;
  if (m_root >= 0) stack.push_back(m_root);
  while (!stack.empty() && palette.size() < static_cast<size_t>(entries)) {
    const TOctreeNode& node = m_nodes[static_cast<size_t>(stack.back())];
    stack.pop_back();
    if (node.IsLeaf) {
      const uint64_t count = node.PixelCount;
      palette.push_back(count == 0 ? platform::TPaletteEntry{}
                                   : platform::TPaletteEntry{static_cast<uint8_t>(node.RedSum / count),
                                                             static_cast<uint8_t>(node.GreenSum / count),
                                                             static_cast<uint8_t>(node.BlueSum / count)});
      continue;
    }
    // Children go on the stack last first, so the first child is taken next.
    for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
      if (*it >= 0) stack.push_back(*it);
  }
  // Cuts or pads to the exact size; a negative number of entries gives an empty palette.
  palette.resize(static_cast<size_t>(std::max(entries, 0)));
  return palette;
}
