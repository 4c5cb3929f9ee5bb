// English texts of the audio kit's result codes.
//
// Every code the kit returns has a text; any other number gives "Unknown error.". The texts are
// stable: callers log them verbatim.
#pragma once

namespace audiokit {

// The text of a result code; never null.
const char* result_text(int code);

}  // namespace audiokit
