#pragma once
// The program as main() wires it: the composition root installed once per test process, and for
// each test a main window and a document dispatcher connected to it, as the start-up makes them.
// Tests here check behaviours through the program's own wiring, never through a fill of their own.

#include <gtest/gtest.h>

#include <memory>

#include "document/ops/FormatPalette.h"
#include "proofing/ProofingModules.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "shell/ProgramWiring.h"

namespace testsupport {

// The wiring lives for the whole process, as in the program.
TProgramWiring& ProgramWiring();

class TProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramWiring();
    // As at a start: no language waits for the offer of its proofing module.
    ProofingOfferQueue() = TProofingOfferQueue();
    mainWindow = std::make_unique<TMainForm>();
    dispatcher = std::make_unique<TDocDispatcher>();
    ProgramWiring().ConnectMainWindow(*mainWindow, *dispatcher);
    OptionsHolder().LoadOptions();
  }
  void TearDown() override {
    dispatcher->ShutDown();
    ProgramWiring().DisconnectMainWindow();
    dispatcher.reset();
    mainWindow.reset();
    // The palette the window's bars made holds a document, which must go before the text pool
    // at the process's exit; the program frees it with its wiring.
    FreeFormatPalette();
  }

  std::unique_ptr<TMainForm> mainWindow;
  std::unique_ptr<TDocDispatcher> dispatcher;
};

}  // namespace testsupport
