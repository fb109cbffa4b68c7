#include "slope/area/com100grids.h"

#include "slope/area/triblock.h"

class CCom100Grids::SideEvents : public IGridEvents {
 public:
  explicit SideEvents(CCom100Grids& g) : m_g(g) {}

 private:
  CCom100Grids& m_g;
};

class CCom100Grids::PointEvents : public IGridEvents {
 public:
  explicit PointEvents(CCom100Grids& g) : m_g(g) {}

 private:
  CCom100Grids& m_g;
};

CCom100Grids::CCom100Grids(ICom100GridsHost* host)
    : m_pHost(host),
      m_side(std::make_unique<CSpreadSheet6>()),
      m_point(std::make_unique<CSpreadSheet6>()),
      m_sideEvents(std::make_unique<SideEvents>(*this)),
      m_pointEvents(std::make_unique<PointEvents>(*this)) {
  m_side->SetEvents(m_sideEvents.get());
  m_point->SetEvents(m_pointEvents.get());
}

CCom100Grids::~CCom100Grids() {
  m_side->SetEvents(nullptr);
  m_point->SetEvents(nullptr);
}

CGridCtrl* CCom100Grids::GridControl(unsigned id) {
  if (id == IDC_SIDEGRID) return m_side.get();
  if (id == IDC_POINTGRID) return m_point.get();
  return nullptr;
}

CSpreadSheet6* CCom100Grids::GetActiveSpreadCtrl() { return m_InputMode == 1 ? m_point.get() : m_side.get(); }
void CCom100Grids::SetSpreadFocus() { GetActiveSpreadCtrl()->SetFocus(); }
void CCom100Grids::ImmOff() { ++m_immOffCount; }
CTriangleBlock* CCom100Grids::GetCurTrBlock() const { return m_pArray ? m_pArray->GetBlock(m_CurBlock) : nullptr; }

void CCom100Grids::SetSpreadStyle() {}
void CCom100Grids::SetSpreadStyle2() {}
void CCom100Grids::ArrayToSpread() {}
int CCom100Grids::SpreadToArray(int, int) { return m_Filling ? -1 : 0; }
void CCom100Grids::ArrayToSpread2() {}
int CCom100Grids::SpreadToArray2(int, int) { return m_Filling ? -1 : 0; }
void CCom100Grids::UpdateSpreadAndPreview() {}
void CCom100Grids::OnLeaveCellSub5Spread1(long, long, long, long, bool&) {}
void CCom100Grids::OnKeyPressSub5Spread1(int) {}
void CCom100Grids::OnChangeSub5Spread1(long, long) {}
void CCom100Grids::OnButtonClickedSub5Spread1(long, long) {}
void CCom100Grids::OnClickSub5Spread1(long, long) {}
void CCom100Grids::OnKeyDownSub5Spread1(int, int) {}
void CCom100Grids::OnRightClickSub5Spread6(int, long, long, long, long) {}
void CCom100Grids::OnLeaveCellSub5Spread6b(long, long, long, long, bool&) {}
void CCom100Grids::OnKeyDownSub5Spread6b(int, int) {}
void CCom100Grids::OnRightClickSub5Spread6b(int, long, long, long, long) {}
void CCom100Grids::OnInsSpread() {}
void CCom100Grids::OnDelSpread() {}
void CCom100Grids::OnSub5Clipbordcopy() {}
void CCom100Grids::OnSub5Clipbordpaste() {}
bool CCom100Grids::OnMenuCommand(unsigned) { return false; }
void CCom100Grids::OnSub5Lrbutton() {}
void CCom100Grids::OnSub5RotAlldaikei() {}
void CCom100Grids::OnSub5RotHolizon() {}
void CCom100Grids::OnBnClickedSub5Reverse() {}
void CCom100Grids::OnSub5Copykakko() {}
bool CCom100Grids::OnToolButton(int) { return false; }
void CCom100Grids::Repaint() {}
void CCom100Grids::Dirty() {}
void CCom100Grids::AddButton() {}
void CCom100Grids::Info() {}
void CCom100Grids::StoreLayOutAndRepaint() {}
void CCom100Grids::WriteLaidOutDirections() {}
void CCom100Grids::ShowContextMenu(long, long) {}
