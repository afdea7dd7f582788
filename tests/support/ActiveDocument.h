#pragma once
// The document a window under test works on: answers the shell's active document for its
// lifetime.

#include "document/model/DocShell.h"

class TDoc;

class TActiveDocument : public TNullDocShellHooks {
 public:
  explicit TActiveDocument(TDoc& doc) : m_doc(doc), m_previous(SetDocShellHooks(this)) {}
  ~TActiveDocument() override { SetDocShellHooks(m_previous); }
  TActiveDocument(const TActiveDocument&) = delete;
  TActiveDocument& operator=(const TActiveDocument&) = delete;
  TDoc* ActiveDocument() const override { return &m_doc; }

 private:
  TDoc& m_doc;
  TDocShellHooks* m_previous;
};
