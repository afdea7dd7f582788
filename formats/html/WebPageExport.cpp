/*
 * Writes a document as a web page while temporary changes to the document and to the shared page
 * settings are in force. SaveWebPage clears the earlier pictures, then makes two scope objects
 * whose destructors undo those changes after SaveToPath returns or throws.
 */
#include "formats/html/WebPageExport.h"

#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/WebPictureNames.h"

namespace {

constexpr uint8_t kContinuousNumbering = 0;

}  // namespace

TWebExportPreparation::TWebExportPreparation(TDoc& doc) : m_doc(doc) {
  const bool hasNotes = doc.StoryParCount(TStory::Footnotes) > 0 || doc.StoryParCount(TStory::Endnotes) > 0;
  const bool hasCollapsed = UpdateCollapsedRanges(doc) > 0;
  // Without notes or collapsed headings, m_changed stays false and the destructor touches nothing.
  if (!hasNotes && !hasCollapsed) return;
  m_changed = true;
  for (TSection* section : doc.Sections()) {
    m_restarts.emplace_back(section->footnotes.restart, section->endnotes.restart);
    section->footnotes.restart = kContinuousNumbering;
    section->endnotes.restart = kContinuousNumbering;
  }
  doc.Navigation().collapsed.pairs.clear();
}

TWebExportPreparation::~TWebExportPreparation() {
  if (!m_changed) return;
  const std::vector<TSection*>& sections = m_doc.Sections();
  // Restarts are matched to sections by index; the double bound keeps both lists in range if their
  // lengths differ.
  for (size_t i = 0; i < sections.size() && i < m_restarts.size(); ++i) {
    sections[i]->footnotes.restart = m_restarts[i].first;
    sections[i]->endnotes.restart = m_restarts[i].second;
  }
  // The cleared pairs were not saved, so they are marked as unbuilt and stale instead of being put
  // back.
  m_doc.Navigation().collapsed.built = false;
  m_doc.Flags().Set(TDocFlag::CollapsedRangesStale);
}

TSaveResult SaveWebPage(TDoc& doc, const std::filesystem::path& path, const TWebPageOptions& options) {
  // Only what an earlier export wrote goes: the user's own files in that folder stay.
  if (options.separateFolder) {
    // For "report.htm" this is "report_files" beside the page.
    RemoveExportedPictures(path.parent_path() / (path.stem().u16string() + u"_files"));
  }
  const TWebExportPreparation preparation(doc);
  // The settings belong to this export only, however the write ends.
  struct TSettingsForExport {
    // The initialiser copies the old settings before the body replaces them.
    explicit TSettingsForExport(TWebPageSettings settings) : saved(WebPageSettings()) {
      WebPageSettings() = std::move(settings);
    }
    ~TSettingsForExport() { WebPageSettings() = saved; }
    TWebPageSettings saved;
  } settings({options.backgroundColor, options.backgroundPicture, options.separateFolder});
  return SaveToPath(doc, path, true);
}
