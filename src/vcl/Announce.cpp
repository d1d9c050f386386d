/*
 * Passes a sentence to the back end, skipping empty sentences and forms without a handle.
 */
#include "vcl/Announce.h"

#include "vcl/Backend.h"
#include "vcl/Forms.h"

namespace vcl {

void Announce(TForm& Form, const std::string& Sentence) {
    if (!Sentence.empty() && Form.Handle() != nullptr) backend::Announce(Form.Handle(), Sentence);
}

}  // namespace vcl
