/*
 * Maps the message box's button number to a convert answer and keeps the last answer, so that a
 * later open can reuse it.
 */
#include "documents/opening/PathsQuestion.h"

#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffOpen.h"

short ask_to_convert_paths_to_shapes() {
  switch (show_message_box(kConvertPathsKey, kMessageYesNoQuestion)) {
    case 1:
      return 1;
    case 2:
      return 0;
    default:
      return 2;
  }
}

short paths_answer(bool reuse_answer) {
  if (!reuse_answer) convert_paths_reply = ask_to_convert_paths_to_shapes();
  return convert_paths_reply;
}
