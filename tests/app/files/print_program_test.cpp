// File > Print in the started program: Ctrl+P opens the Print dialog over the current page, and
// printing it as Raster, sized to fit, to a PDF file leaves the page's PDF there (made-up printers, so that
// no print server is asked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/files/PrintDialog.h"
#include "documents/print/PrintState.h"
#include "documents_print/PrintFixtures.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/printing/PrintService.h"

namespace {

using namespace inprocess;

TEST(PrintProgram, ControlPPrintsTheCurrentPageToAPdfFile) {
  StubPrintSystem printers;
  platform::PrintSystemOverride use_printers(printers);
  ScratchFolder folder;
  Program program{800, 600};
  ASSERT_TRUE(program.started) << program.failure;
  printing_state() = PrintingState{};

  // Cancelled first: nothing is written.
  program.context.dialogs->script().push(platform::DialogAnswer::hit(2, kPrintDialog));
  program.Key('p', platform::kControl);
  program.Settle();
  int shown = 0;
  for (auto const& r : program.context.dialogs->recorder().records()) shown += r.templateId == kPrintDialog;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(folder.Names().empty());

  const std::vector<PrintDestination> list = platform::PrintService().Destinations();
  int pdf = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].kind == PrintDestinationKind::File && list[i].format == platform::kPdfFormat)
      pdf = int(i) + 1;
  ASSERT_GT(pdf, 0);
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kPrintRasterItem, kPrintDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) { d.setItemValue(kPrintDestinationItem, pdf); });
  // The page is larger than Letter at its resolution: Size to Fit.
  answer.type(kPrintFileItem, folder / "page.pdf").thenHit(kPrintSizeToFitItem).thenHit(1);
  program.context.dialogs->script().push(std::move(answer));
  program.Key('p', platform::kControl);
  program.Settle();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"page.pdf"});
  EXPECT_EQ(ReadWhole(folder / "page.pdf").substr(0, 5), "%PDF-");
  printing_state() = PrintingState{};
}

}  // namespace
