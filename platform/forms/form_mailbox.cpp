/*
 * Gives the program one shared mailbox, made at its first use.
 */
#include "platform/forms/form_mailbox.h"

namespace tarvex::Program {

forms::FormMailbox& Mailbox() {
  static forms::FormMailbox mailbox;
  return mailbox;
}

}  // namespace tarvex::Program
