#pragma once
// CLabelSequence: names of numbered items (balloon labels of the frame-length
// command, hole numbers of the anchor dialogs).
//   style 1  numbers counting up from a start number;
//   style 2  letters A..Z, then AA..ZZ (optionally lower case); only the
//            first letter of the start value counts, so a sequence moved on
//            past Z (Y + 3 stores "AB") goes on from its first letter: A, B..;
//   style 3  the 48 kana of the iroha order from a start kana, wrapping after
//            the last (optionally katakana).
// The fields are public: the dialogs that edit a sequence read and write them
// directly.  Callers normalise before asking for labels; GetLabel does not
// validate.  Kana positions are character positions (the texts are UTF-8).
#include "interfaces/win/cstring.h"

class CLabelSequence {
 public:
  // Bits of Reset.
  enum ResetBits {
    RESET_STARTS = 1,         // every start value
    RESET_STYLE = 2,          // style 1 and both variants off
    RESET_CURRENT_START = 4,  // the start value of the current style only
    RESET_CURRENT_VARIANT = 8 // the variant of the current style only
  };

  CLabelSequence();

  int m_nStartNumber;         // style 1: number of the first label
  CString m_strStartLetter;   // style 2: start letters
  CString m_strStartIroha;    // style 3: start kana (iroha alphabets)
  CString m_strStartGojuon;   // a gojuon start kana, kept valid by Normalize
  int m_nStyle;               // 1 numbers, 2 letters, 3 kana
  int m_bLowerCase;           // style 2 variant
  int m_bKatakana;            // style 3 variant
  int m_nExtraFlag;           // cleared with the variants, copied, not read
  CString m_strIrohaHira;
  CString m_strIrohaKata;
  CString m_strGojuonHira;
  CString m_strGojuonKata;

  // Refills the alphabets and resets the parts chosen by the bits (-1: all).
  void Reset(int flags);
  // Brings the fields into a valid state.
  void Normalize();
  // Label of item n (0-based) in the current style; the variant applies only
  // when bVariant is true.  A negative n gives "*".
  CString GetLabel(int n, bool bVariant) const;
  // Moves the start value of the current style on by n labels.
  void Advance(int n);
  // Whether a typed text is acceptable as a start value of the current style
  // (a style outside 1..3 is set to 1 first).
  bool IsValidLabel(const CString& text);
  // Sets the start value of the current style from a text, optionally moving
  // it on by one label; normalises afterwards.
  void SetStart(const CString& text, bool bAdvanceOne);
};
