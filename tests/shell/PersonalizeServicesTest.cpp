#include "shell/PersonalizeServices.h"

#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "shell/DocTemplates.h"
#include "shell/Startup.h"
#include "tests/shell/ShellFixture.h"

namespace {

using PersonalizeServicesTest = testsupport::TShellFixture;

// The wizard reads the template's font when it starts and opens demo documents from the same
// template later: the file must not stay locked in between, or each demo document would ask
// whether to copy a file "used by another program".
TEST_F(PersonalizeServicesTest, TheTemplateStaysFreeForTheDemoDocumentsAndTakesTheChosenSize) {
  CreateDefaultTemplates();
  TPersonalizeShellServices services;
  const std::optional<TTemplateFont> font = services.ReadTemplateFont();
  ASSERT_TRUE(font.has_value());
  for (int i = 0; i < 3; ++i) ASSERT_NE(services.NewDemoDocument(), nullptr) << i;
  EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked().front().text;

  services.SaveTemplateFont({u"", 28});
  const std::optional<TTemplateFont> saved = services.ReadTemplateFont();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->halfPoints, 28);
  EXPECT_EQ(saved->name, font->name) << "only the size was chosen";
}

// The wizard learns of the program's drive going away from the run state the main window keeps.
TEST_F(PersonalizeServicesTest, TheWizardSeesTheDriveLeavingAndGoneFromTheRunState) {
  const struct {
    bool leaving, gone;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  TPersonalizeShellServices services;
  for (const auto& c : cases) {
    ProgramRunState().driveLeaving = c.leaving;
    ProgramRunState().driveGone = c.gone;
    EXPECT_EQ(services.ClosingForDeviceRemoval(), c.leaving);
    EXPECT_EQ(services.DeviceRemoved(), c.gone);
  }
  ProgramRunState().driveLeaving = ProgramRunState().driveGone = false;
}

}  // namespace
