// Sentences for screen readers: spoken (and shown on a braille line) without
// moving the focus or changing what the window shows.
#pragma once

#include <string>

namespace vcl {

class TForm;

// Publishes Sentence, from the window of Form, to the screen reader that is
// running, if any.
void Announce(TForm& Form, const std::string& Sentence);

}  // namespace vcl
