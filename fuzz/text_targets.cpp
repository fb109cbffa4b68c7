// CP932 text: bytes read as text are written back to the same text, and
// text that encodes reads back as itself.
#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "interfaces/win/cp932.h"

int fuzz::Cp932(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // File bytes: what is read can always be written, and reads as the same text.
  std::string text;
  cp932::Decode(bytes, text);
  std::string back;
  Check(cp932::Encode(text, back), "text read from CP932 bytes cannot be written");
  std::string again;
  cp932::Decode(back, again);
  Check(again == text, "CP932 text changes over a write and a read");
  // Program text (the input as UTF-8): when it has a CP932 form, that form
  // reads back as the same text.
  std::string encoded;
  if (cp932::Encode(bytes, encoded)) {
    std::string decoded;
    cp932::Decode(encoded, decoded);
    Check(decoded == bytes, "text written as CP932 reads back as other text");
    Check(cp932::Length(bytes) == int(encoded.size()), "CP932 length differs from the bytes written");
  }
  return 0;
}
