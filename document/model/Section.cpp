#include "document/model/Section.h"

void InitPageSettings(TPageSettings& settings) {
  settings = TPageSettings{};
  settings.pageWidth = 12240;
  settings.pageHeight = 15840;
  settings.marginLeft = settings.marginRight = settings.marginTop = settings.marginBottom = 1440;
  settings.headerDistance = settings.footerDistance = 720;
  settings.textWidth = 9360;
}

const TSectionFormat& DefaultSectionFormat() {
  static const TSectionFormat format;
  return format;
}

TSection::TSection(TDoc& owner) : m_owner(owner), m_handle(SectionHandles().Register(this)) {}

TSection::~TSection() { SectionHandles().Unregister(m_handle); }

void TSection::SetDefaults() {
  format = DefaultSectionFormat();
  InitPageSettings(pageSettings);
  pageNumberFormat = 0;
  pageNumberStart = -1;
  footnotes = TNoteOptions{.placement = 1, .numberFormat = 0, .startNumber = 1, .restart = 0};
  endnotes = TNoteOptions{.placement = 3, .numberFormat = 2, .startNumber = 1, .restart = 0};
}

void TSection::Assign(const TSection& other) {
  format = other.format;
  pageSettings = other.pageSettings;
  pageNumberFormat = other.pageNumberFormat;
  pageNumberStart = other.pageNumberStart;
  footnotes = other.footnotes;
  endnotes = other.endnotes;
}

THandleTable<TSection>& SectionHandles() {
  static THandleTable<TSection> table(THandleKind::Section);
  return table;
}
