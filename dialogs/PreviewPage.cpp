/*
 * Gives a sample document the page size and margins of a dialog's preview by running the ordinary
 * page-settings operation on it.
 */
#include "dialogs/PreviewPage.h"

#include "base/FormatProps.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"

void SetPreviewPage(TDoc& sample, const TPreviewPage& page) {
  // Only size and margins carry values. The unset markers in the other fields tell the operation
  // to leave those settings of the sample alone.
  TPageSettings settings{.pageWidth = page.width,
                         .pageHeight = page.height,
                         .orientation = kUnsetByte,
                         .marginLeft = page.marginLeft,
                         .marginRight = page.marginRight,
                         .marginTop = page.marginTop,
                         .marginBottom = page.marginBottom,
                         .headerDistance = kUnsetProp,
                         .footerDistance = kUnsetProp,
                         .mirrorMargins = kUnsetByte,
                         .facingPages = kUnsetByte,
                         .differentFirstPage = kUnsetByte,
                         .endnotesNotHere = kUnsetByte,
                         .textWidth = kUnsetProp};
  // The operation's arguments hold pointers to settings and to this range, both locals that end
  // with this call.
  const TTextRange all = MainTextRange(sample);
  (void)PerformOperation(sample, TOperationKind::ChangePageSettings, TChangePageSettingsArgs{.settings = &settings, .range = &all});
}
