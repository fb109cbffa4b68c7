#pragma once
// Compound (structured storage) files: drawings and templates keep their
// archive in the root stream "Contents"; embedded objects keep sub-storages
// beside it.  A file is read whole into a tree of storages and streams and
// written back from that tree, so that storages and streams this program does
// not interpret survive a load/save byte for byte.
//
// A file that is not a compound file is read whole as the "Contents" stream.
// Saving streams the file into a temporary file beside the target and
// renames it over the target only when everything was written: a failed
// save leaves the old file as it was.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/win/cstring.h"

class ByteFill;

// One storage (with children) or stream (with data).
struct CompoundEntry {
  std::string name;  // UTF-8; at most 31 UTF-16 units, no '/', '\\', ':' or '!'
  bool isStorage = false;
  std::string data;  // stream bytes
  std::array<uint8_t, 16> clsid{};  // class id of a storage (all zero: none)
  std::vector<CompoundEntry> children;  // storages only, in file order

  CompoundEntry* Find(std::string_view childName);
  const CompoundEntry* Find(std::string_view childName) const;
  // Adds or replaces a child stream.
  CompoundEntry& SetStream(std::string_view childName, std::string bytes);
  // Finds or adds a child storage.
  CompoundEntry& Storage(std::string_view childName);
  bool Remove(std::string_view childName);
};

class CompoundFile {
 public:
  enum class Error { none, cannotRead, damaged, badName, cannotWrite };

  static constexpr std::string_view kContents = "Contents";

  CompoundFile();

  // Reads a file.  On failure the object is left empty.  The header of a
  // compound file is checked before the rest is read; a file that is not
  // one is the archive itself, and the check set here (when set) sees its
  // first bytes (at most 512) before the rest is read: false, with the
  // reason, refuses the file.
  bool Load(const CString& path);
  void SetBareArchiveCheck(std::function<bool(std::string_view head, CString& why)> check) {
    m_bareCheck = std::move(check);
  }
  // Reads bytes already in memory (a compound file or a bare archive).
  bool LoadBytes(std::string bytes);
  // Writes the tree to `path` (temporary file + rename).
  bool Save(const CString& path) const;
  // The same with the bytes of "Contents" made while the file is written:
  // `contents` gets a writer appending to the stream (false when the output
  // fails) and returns false to give the save up (the old file stays, the
  // error says the file could not be made).  The stream takes the place of
  // the tree's own "Contents" (its data unused), or comes last when the tree
  // has none: the file is the one SetContents and Save would write.
  using ContentsWriter = std::function<bool(std::string_view bytes)>;
  using ContentsMaker = std::function<bool(const ContentsWriter& put)>;
  bool Save(const CString& path, const ContentsMaker& contents) const;
  // The compound file as bytes.  Empty (and an error set) on failure.
  std::string SaveBytes() const;

  // Whether the last load found a compound file (false: a bare archive).
  bool WasCompound() const { return m_wasCompound; }

  // The root stream "Contents"; nullptr when the file has none.
  const std::string* Contents() const;
  // The bytes of "Contents" without a copy: after a load they are still in
  // the file's own bytes when the file holds them in one piece (the usual
  // case); otherwise in the tree.  Valid while this object lives and is not
  // loaded, changed or dropped; nullopt when there is no such stream.
  std::optional<std::string_view> ContentsView() const;
  // The same while the bytes may still be arriving from the file: a large
  // file's "Contents" is read on another thread while its reader uses the
  // first bytes (`arriving` fills `bytes` from the start on and keeps them;
  // null for the tree's own).  ContentsView and everything else wait for the rest.
  struct Arriving {
    std::string_view bytes;
    std::shared_ptr<ByteFill> arriving;
  };
  std::optional<Arriving> ContentsArriving() const;
  // Files of at least this many bytes are read so (settable for tests).
  static void SetArrivingFrom(uint64_t bytes);
  // Empties "Contents" (the stream stays, empty, in its place) and lets go of
  // the file's bytes: a reader that has read the archive keeps no copy.
  void DropContents();
  void SetContents(std::string bytes);
  // Moves the bytes of "Contents" out (the stream stays, empty, in its
  // place): a reader that has taken the archive keeps no second copy.
  std::string TakeContents();

  CompoundEntry& Root() {
    Materialise();
    return m_root;
  }
  const CompoundEntry& Root() const {
    Materialise();
    return m_root;
  }

  Error LastError() const { return m_error; }
  const CString& LastErrorText() const { return m_errorText; }

  // True when the bytes start with the compound-file signature.
  static bool HasSignature(std::string_view bytes);

 private:
  bool Fail(Error e, const CString& text) const;
  // mustPlace: "Contents" must be found in `bytes` at the place `mustPlace`
  // points to (else false, nothing else read from there).
  bool LoadView(std::string_view bytes, std::shared_ptr<const void> hold, const char* mustPlace = nullptr);
  // A large file read with its "Contents" arriving (see ContentsArriving);
  // nullopt when the file is not one to read so (the caller reads it whole).
  std::optional<bool> LoadArriving(int fd, uint64_t size);
  // Waits for the bytes still arriving.
  void WaitArrived() const;
  // Copies a "Contents" still in the file's bytes into the tree, so that
  // everything that reads or changes the tree sees it.
  void Materialise() const;

  mutable CompoundEntry m_root;
  // "Contents" while it is still in the file's bytes (its entry in the tree
  // is then empty), and what keeps those bytes.
  mutable std::string_view m_contentsInFile;
  mutable std::shared_ptr<const void> m_fileHold;
  mutable std::shared_ptr<ByteFill> m_arriving;  // while "Contents" is still arriving
  std::function<bool(std::string_view, CString&)> m_bareCheck;
  bool m_wasCompound = false;
  mutable Error m_error = Error::none;
  mutable CString m_errorText;
};
