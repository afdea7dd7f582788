#pragma once
// What an end-to-end run saved, loaded back as RTF into a windowless document through the
// program's loader, with option records of its own and no answers to any question. All of it
// is put back when this goes.

#include <filesystem>
#include <memory>

#include "base/OptionRecords.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"

namespace testsupport {

class TSavedDocument {
 public:
  explicit TSavedDocument(const std::filesystem::path& file) : m_previousRecords(SetOptionRecords(&m_records)) {
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = TDocFormat::Rtf;
    loaded = m_doc->Load(options);
  }
  ~TSavedDocument() {
    m_doc.reset();
    SetOptionRecords(m_previousRecords);
  }
  TSavedDocument(const TSavedDocument&) = delete;
  TSavedDocument& operator=(const TSavedDocument&) = delete;

  TDoc& operator*() const { return *m_doc; }
  TDoc* operator->() const { return m_doc.get(); }

  bool loaded = false;

 private:
  TOptionRecords m_records;
  TOptionRecords* m_previousRecords;
  platform::TScriptedPrompts m_noAnswers;
  TInstalledLoader m_loader;
  std::unique_ptr<TDoc> m_doc = CreateWindowlessDocument();
};

}  // namespace testsupport
