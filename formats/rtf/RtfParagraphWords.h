#pragma once
// The RTF reader's paragraph formatting: the words that change the current paragraph's format,
// and what a paragraph collects until it is complete (tab stops, borders, shading, drop cap).

#include <cstdint>

#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/Field.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

class TRtfCharacterWords;

// The border style a border-style word sets ("\brdrs" 1, "\brdrnone" 255); -1 for other words.
int RtfBorderStyleOf(int keyword);

class TRtfParagraphWords {
 public:
  // Colours come from the character words' colour table.
  TRtfParagraphWords(TDocLoadContext& context, const TRtfCharacterWords& colors);

  // Handles a paragraph word; false for other words.
  bool HandleWord(int keyword, const TRtfToken& token);
  // The pending tab stops / borders go into the current paragraph's format.
  void InternPendingTabs();
  void InternPendingBorders();
  // A paragraph that states no tab stop of its own takes its style's, as other readers do;
  // one that states any keeps exactly those.
  void TakeStyleTabsWhenNoneStated();
  // Whether border words changed the pending borders since they were last interned.
  bool BordersChanged() const { return m_bordersChanged; }
  void SetBordersChanged(bool changed) { m_bordersChanged = changed; }
  // A drop-cap paragraph does not end: its text becomes a drop cap and the next paragraph's
  // text goes on in the same paragraph. True when that happened.
  bool EndsInDropCap();
  // A border side word of a row or cell: the paragraph border side is no longer chosen.
  void ForgetBorderSide() { m_borderSide = -1; }
  // "\widowctrl": the widow control of every new story's first paragraph.
  int32_t DefaultWidowControl() const { return m_defaultWidowControl; }

 private:
  TParFormat& ParFormat();
  void Pard();
  void AddTab(int32_t position, TTabAlign align, TTabLeader leader);
  void ForgetTabKind();
  bool HandleBorderWord(int keyword, int32_t n);

  TDocLoadContext& m_context;
  const TRtfCharacterWords& m_colors;
  int32_t m_defaultWidowControl = 0;
  // The kind of the next tab stop.
  TTabAlign m_tabAlign = TTabAlign::Left;
  TTabLeader m_tabLeader = TTabLeader::None;
  TBorderSet m_borders;
  int m_borderSide = -1;
  bool m_borderStyleSet = false;
  bool m_bordersChanged = false;
  int32_t m_shadingPercent = 0;
  uint32_t m_patternColor = kColorAuto;
  TDropCapRecord m_dropCap;
};
