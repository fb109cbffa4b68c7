// Pictures and strokes from outside the drawing: an embedded item's cached
// enhanced metafile as the player shows it, and the clipboard's private
// format as the view pastes it.
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "document/emfplayer.h"
#include "document/clipboardblock.h"
#include "fuzz/fuzz_targets.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/metafile.h"

// Text is measured and drawn only with a GUI application (off-screen here).
void fuzz::EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "zorek5-fuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

namespace {

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

int fuzz::EmfPicture(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  const std::string emf(reinterpret_cast<const char*>(data), size);
  CDC image;
  image.CreateImage(64, 48);
  PlayEnhMetafile(&image, CRect(0, 0, 64, 48), emf);
  // Played into a recording, no font is larger than the picture it fills.
  CMetaFileDC meta;
  Check(meta.Create(CRect(0, -5000, 10000, 0), "fuzz"), "a recording could not be started");
  PlayEnhMetafile(meta.GetDC(), CRect(0, 0, 1000, 500), emf);
  const std::string played = meta.Close();
  for (size_t at = 0; at + 8 <= played.size();) {
    const uint32_t type = U32(played, at), bytes = U32(played, at + 4);
    Check(bytes >= 8 && bytes <= played.size() - at, "the recording's records do not tile it");
    if (type == 82 && bytes >= 16) {  // EMR_EXTCREATEFONTINDIRECTW: its height
      const int32_t height = int32_t(U32(played, at + 12));
      Check(height >= -1000 && height <= 1000, "a font larger than the picture was played");
    }
    at += bytes;
  }
  return 0;
}

int fuzz::ClipboardBlock(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CString error;
  std::unique_ptr<CBlock> block = viewclipboard::ReadBlock(bytes, error);
  if (!block) {
    Check(error == CString(viewclipboard::kDamaged), "refused clipboard data gave another message");
    return 0;
  }
  Check(error.IsEmpty(), "clipboard data read gave a message");
  // What is pasted can be placed, copied again and pasted again.
  std::unique_ptr<CStrokeList> shown(block->CreateShowStrokes());
  if (shown) shown->DeleteAll();
  const std::string again = viewclipboard::WriteBlock(*block);
  std::unique_ptr<CBlock> back = viewclipboard::ReadBlock(again, error);
  Check(back != nullptr, "clipboard data written from what was read cannot be read");
  const CStrokeList* a = block->GetSourceList();
  const CStrokeList* b = back->GetSourceList();
  Check((a == nullptr) == (b == nullptr) && (!a || a->GetCount() == b->GetCount()),
        "clipboard data written again holds other strokes");
  return 0;
}
