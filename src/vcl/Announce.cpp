#include "vcl/Announce.h"

#include "vcl/Backend.h"

namespace vcl {

void Announce(const std::string& Sentence) {
    if (!Sentence.empty()) backend::Announce(Sentence);
}

}  // namespace vcl
