#pragma once
// The document-project commands: new, open, save, save as, close and the document bar's
// selection saved as a project, with the question whether to close the project once its last
// document was closed.

#include <cstdint>
#include <vector>

class TDoc;

constexpr int32_t kCommandNewProject = 1311;
constexpr int32_t kCommandOpenProject = 1312;
constexpr int32_t kCommandSaveProject = 1313;
constexpr int32_t kCommandSaveProjectAs = 1314;
constexpr int32_t kCommandCloseProject = 1315;
constexpr int32_t kCommandCloseProjectKeepDocuments = 1316;

// Runs one of 1311 to 1316.
void ExecuteProjectCommand(int32_t id);
// After a close that went through: when a project is open and no document is left, asks whether
// to close the project and closes it on Yes.
void OfferToCloseProject();
// Save As Document Project of the document bar: a project file of the documents, asked for in
// the project save dialog, without opening it. New documents are saved first.
void SaveSelectionAsProject(const std::vector<TDoc*>& documents);
