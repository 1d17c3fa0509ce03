#include "app/commands/QuitCommand.h"

namespace {

QuitGate& Gate() {
  static QuitGate gate = nullptr;
  return gate;
}

}  // namespace

void install_quit_gate(QuitGate gate) { Gate() = gate; }

void CMDQuit(const CMDParams&) {
  if (QuitGate gate = Gate()) gate();
}
