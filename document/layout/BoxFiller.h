#pragma once
// The work of one FillBox call: the stack of tentative layouts (each a page snapshot that undoes
// it), the keep-with-next chain, and the text paragraphs placed one at a time. Tables are placed
// by TTableFiller over the same state.

#include <cstdint>
#include <vector>

#include "document/model/LayoutBox.h"

class TDoc;

// What a tentative layout stands for.
enum class TTentativeTag : uint8_t { TextBox = 0, Table = 1, TableRow = 2, KeepChain = 3 };

class TBoxFiller {
 public:
  TBoxFiller(TBox& box, TTextRange& range);
  ~TBoxFiller();
  TBoxFiller(const TBoxFiller&) = delete;
  TBoxFiller& operator=(const TBoxFiller&) = delete;

  // The result flags (TFillResult); the range's start advanced.
  uint8_t Run();

  // ---- The tentative-layout stack: each operation acts on the topmost record of the tag.
  void Push(TTentativeTag tag);
  bool IsPushed(TTentativeTag tag) const { return Find(tag) >= 0; }
  // Undoes the layout back to the record's snapshot; the result flags and the range start become
  // those saved with it.
  void Restore(TTentativeTag tag);
  // Keeps the layout and forgets the record.
  void Discard(TTentativeTag tag);

  // ---- The keep-with-next chain.
  bool KeepsWithNext(int32_t par) const;
  void StartKeepChain();
  // Drops the chain once the paragraph after its last one has a line placed.
  void EndKeepChainAfter();
  // The box is full inside the chain: split it at the column top, else move it on whole.
  void GiveUpKeepChain();
  bool ChainAtColumnTop() const { return m_chainAtColumnTop; }
  int32_t ChainLast() const { return m_chainLast; }

  TBox& box() { return m_box; }
  TTextRange& range() { return m_range; }
  TDoc& doc() { return m_doc; }
  TPage& page() { return m_page; }
  uint8_t& result() { return m_result; }
  bool& relayout() { return m_relayout; }
  // In the Draft views a table row keeps with the next while its table started in this box.
  bool& tableStartedHere() { return m_tableStartedHere; }

 private:
  struct TTentative {
    TPageSnapshot* snapshot = nullptr;
    TTentativeTag tag = TTentativeTag::TextBox;
    uint8_t flags = 0;
    TTextPos start;  // where the range started
  };

  int32_t Find(TTentativeTag tag) const;
  bool FillText();
  TBox& TextBox();
  void SkipCollapsedText(int32_t heading);

  TBox& m_box;
  TTextRange& m_range;
  TDoc& m_doc;
  TPage& m_page;
  uint8_t m_result = 0;
  bool m_relayout = false;
  bool m_tableStartedHere = false;
  std::vector<TTentative> m_stack;
  int32_t m_chainLast = -1;
  bool m_chainAtColumnTop = false;
};
