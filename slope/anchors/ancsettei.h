#pragma once
// Anchor settings that outlive one anchor file: hole-number generation,
// anchor type naming and merging, the columns of the anchor list (規格一覧表) and
// of the type table, and one option of the check sheet.  They are kept in the
// program's settings store, section "Anc_Settei", one value per field under
// the field's name.
#include "interfaces/win/cstring.h"

class CSettingsStore;

class CAncSettei {
 public:
  CAncSettei();
  CAncSettei(const CAncSettei&) = default;
  CAncSettei& operator=(const CAncSettei&) = default;
  virtual ~CAncSettei() = default;

  // Every field to its default.
  virtual void InitData();
  // The columns of the anchor list (ancCad*) to their defaults.
  void InitAncCadOut();
  // The columns of the type table (TypeCad*) to their defaults.
  void InitAncTypeCadOut();

  // Reads the 42 values; a missing value (or a number value that is not a
  // number) takes the field's default.  Without a store: the program's.
  void LoadSettei(const CSettingsStore* store = nullptr);
  // Writes the 42 values in field order.  Without a store: the program's.
  // False when the store could not be written.
  bool WriteSettei(CSettingsStore* store = nullptr) const;

  // A new object with every field copied; the caller owns it.
  CAncSettei* Copy() const;
  // Copies every field of `other` into this object.
  void Copy(const CAncSettei* other);

  // The system file "ancsystem.xml" for the anchor-design program (the
  // numbering and the type naming) in `folder`, replacing one there; without
  // a folder: the program's settings folder.  False with the reason in
  // `error` when it could not be written (an old file stays as it was).
  bool WriteXmlAnc(const CString& folder = CString(), CString* error = nullptr) const;

  static constexpr const char* kSection = "Anc_Settei";
  static constexpr int kValueCount = 42;

  // Hole numbers: style 1 numbers, 2 letters, 3 iroha kana
  int useKind;
  int start_Num;
  CString start_alpha;
  CString start_iroha;
  int small;     // letters in lower case
  int katakana;  // kana in katakana
  // Type names and merging
  int ancName;     // designation from 0 the total length, 1 the anchor length
  CString yobina;  // text after "m" in type designations
  int eda;         // branch numbers for types of equal length
  int hanTogo;     // merge only with equal thickness
  int sakuTogo;    // merge only with the same soil classes
  // Anchor list (規格一覧表)
  int ancCad1_1, ancCad1_2, ancCad1_3, ancCad1_4, ancCad1_5, ancCad1_6, ancCad1_7;
  int ancCad2_1, ancCad2_2, ancCad2_3, ancCad2_4, ancCad2_5, ancCad2_6, ancCad2_7;
  int ancCad3_1, ancCad3_2, ancCad3_3, ancCad3_4, ancCad3_5, ancCad3_6;
  // Type table
  int TypeCad1_1, TypeCad1_2, TypeCad1_3, TypeCad1_4;
  int TypeCad2_1, TypeCad2_2, TypeCad2_3, TypeCad2_4, TypeCad2_5, TypeCad2_6;
  // Check sheet: fill the measured values with the design values
  int zissoku;
};
