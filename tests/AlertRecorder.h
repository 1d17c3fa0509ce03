// An alert presenter for tests: every template exists, each alert shown is noted with its texts
// and answered with its first button.
#pragma once

#include <vector>

#include "app/dialogs/Alerts.h"

class AlertRecorder : public AlertPresenter {
 public:
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts& texts) override {
    shown.push_back(id);
    shownTexts.push_back(texts);
    return 1;
  }
  void beep() override {}

  std::vector<short> shown;            // the alerts' ids, in order
  std::vector<AlertTexts> shownTexts;  // the texts each was shown with
};
