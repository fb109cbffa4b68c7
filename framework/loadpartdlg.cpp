// The part browser's resource: dialog 166 with its controls and the size
// list's items.
#include "framework/loadpart.h"

// GetScale parses the leading digits of these texts, so each item must start with its number.
// OnInitDialog compares whole texts, so "100%" has to match the default of m_strScale exactly to
// be preselected.
const char* const CLoadPart::kScaleItems[12] = {"5%",   "10%",  "20%",  "25%",  "50%",  "75%",
                                                "100%", "125%", "150%", "200%", "400%", "500%"};

DialogTemplate CLoadPart::Template() const {
  // The resource's caption "****の呼び出し" gives way to the caller's title.
  DialogTemplate t(m_strTitle.IsEmpty() ? CString("****の呼び出し") : m_strTitle, 300, 228);
  t.Add(ControlKind::Group, IDC_FOLDER, "ﾌｫﾙﾀﾞ：", 7, 4, 236, 196);
  // Each name field sits two units below its picture: 16 + 76 = 92, name at 94. The pairs follow
  // kPreviewIds and kNameIds.
  t.Custom(IDC_PREVIEW1, 14, 16, 104, 76)
      .Custom(IDC_PREVIEW2, 122, 16, 104, 76)
      .Edit(IDC_NAME1, 14, 94, 104, 12, CS_READONLY)
      .Edit(IDC_NAME2, 122, 94, 104, 12, CS_READONLY)
      .Custom(IDC_PREVIEW3, 14, 108, 104, 76)
      .Custom(IDC_PREVIEW4, 122, 108, 104, 76)
      .Edit(IDC_NAME3, 14, 186, 104, 12, CS_READONLY)
      .Edit(IDC_NAME4, 122, 186, 104, 12, CS_READONLY)
      .Custom(IDC_SCROLL, 229, 16, 10, 182)
      .Static("サイズ設定", 7, 209, 40, 8)
      .ComboList(IDC_SCALE, 50, 207, 48, 120)
      .Button(IDC_BROWSE, "ﾌｧｲﾙの参照", 110, 206, 64, 14)
      .Button(IDC_DELETE, "削除", 180, 206, 50, 14)
      .DefButton(IDOK, "OK", 249, 7, 44, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 249, 24, 44, 14);
  return t;
}

namespace {
// The comma expression runs RegisterDialog during static initialisation and gives the constant the
// value true. The factory passes a null parent, which the constructor merely stores.
[[maybe_unused]] const bool registered = (RegisterDialog("CLoadPart",
                                                         [] {
                                                           return std::unique_ptr<CDialog>(
                                                               new CLoadPart(nullptr, "部品の呼び出し", "zrp", "部品\\"));
                                                         }),
                                          true);
}  // namespace
