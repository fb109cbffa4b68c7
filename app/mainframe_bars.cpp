// CMainFrame: the fifteen tool bars, their layout and the combos that stand
// on their button places.
#include "app/mainframe.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

#include "app/frameitems.h"
#include "app/toolimages.h"
#include "dialogs/layerdlg2.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/win/messages.h"
#include "settings/registry_settings.h"
#include "view/vuxwinview.h"

// ---- tool bars

void CMainFrame::CreateToolBars() {
  // The fifteen bars in bar order, all at the top; then the default layout.
  const auto specs = ToolBars();
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& spec = specs[size_t(i)];
    auto* bar = new QToolBar(QString::fromUtf8(spec.title), this);
    bar->setObjectName(QString("ToolBar%1").arg(spec.windowId));
    bar->setIconSize(QSize(kButtonImageWidth, kButtonImageHeight));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (UINT id : spec.buttons) {
      if (id == 0) {
        bar->addSeparator();
      } else if (IsComboId(id)) {
        bar->addWidget(CreateCombo(id));
      } else {
        QAction* a = Action(id);
        if (!a) {
          // A button whose item is not in the menu (the picture conversion).
          a = new QAction(QString::fromUtf8(ButtonTip(id)), this);
          a->setData(id);
          connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
          m_actions[id] = a;
        }
        const QString tip = QString::fromUtf8(ButtonTip(id));
        a->setIcon(QIcon(ButtonImage(id)));
        a->setIconText(tip);
        a->setToolTip(tip);
        bar->addAction(a);
      }
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_pToolBars[size_t(i)] = bar;
  }
  DockDefaultToolBars();
}

QWidget* CMainFrame::CreateCombo(UINT id) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::number(id));
  combo->setFocusPolicy(Qt::ClickFocus);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  switch (id) {
    case ID_POINT_COMBO:
      m_pPointCombo = combo;
      for (const char* entry : PointComboEntries()) combo->addItem(QString::fromUtf8(entry));
      combo->setCurrentIndex(int(PointComboEntries().size()) - 1);
      connect(combo, &QComboBox::activated, this, [this](int) { OnPointComboChanged(); });
      break;
    case ID_LTYPE_COMBO:
      m_pLTypeCombo = combo;
      combo->setMinimumContentsLength(10);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnLTypeComboChanged(index); });
      break;
    case ID_LAYER_COMBO:
      m_pLayerCombo = combo;
      combo->setMinimumContentsLength(12);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnLayerComboChanged(index); });
      break;
    case ID_SCALE_COMBO:
      m_pScaleCombo = combo;
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMinimumContentsLength(7);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnScaleComboChanged(index); });
      // Return taken by the field itself (the frame's Enter covers the rest).
      connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        OnScaleComboEnter();
        FocusActiveView();
      });
      break;
    case ID_PAPER_COMBO:
      m_pPaperCombo = combo;
      combo->setMinimumContentsLength(10);
      connect(combo, &QComboBox::activated, this, [this](int index) { OnPaperComboChanged(index); });
      break;
    default:
      break;
  }
  return combo;
}

QToolBar* CMainFrame::FindToolBar(const char* title) const {
  const int i = FindToolBarIndex(title);
  return i < 0 ? nullptr : m_pToolBars[size_t(i)];
}

void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf) {
  // Same dock side as leftOf, directly to its right: Qt appends a bar to the
  // last line of its side, which is leftOf's while the default layout is
  // built line by line.
  removeToolBar(bar);
  addToolBar(toolBarArea(leftOf), bar);
  bar->show();
}

void CMainFrame::DockDefaultToolBars() {
  // Every bar is taken out and put back line by line: the standard bar with
  // the scale bar, the line bar with the curve and text bars, then the bars
  // that keep their place from the creation; the line-type bar with the
  // point bar at the bottom; the view and edit bars on the left, one column
  // each; the slope bar on the right.
  for (QToolBar* bar : m_pToolBars) {
    removeToolBar(bar);
    bar->show();
  }
  auto put = [this](Qt::ToolBarArea area, const char* title) {
    QToolBar* bar = FindToolBar(title);
    addToolBar(area, bar);
    bar->show();
  };
  put(Qt::TopToolBarArea, "スタンダード");
  DockControlBarLeftOf(FindToolBar("スケール"), FindToolBar("スタンダード"));
  addToolBarBreak(Qt::TopToolBarArea);
  put(Qt::TopToolBarArea, "直線");
  DockControlBarLeftOf(FindToolBar("曲線"), FindToolBar("直線"));
  DockControlBarLeftOf(FindToolBar("文字"), FindToolBar("曲線"));
  addToolBarBreak(Qt::TopToolBarArea);
  for (const char* title : {"寸法", "部品/グループ", "ハッチング", "点マーカ", "防護網"}) put(Qt::TopToolBarArea, title);
  put(Qt::BottomToolBarArea, "線種/レイヤー");
  DockControlBarLeftOf(FindToolBar("座標指定"), FindToolBar("線種/レイヤー"));
  put(Qt::LeftToolBarArea, "表示/図形選択");
  addToolBarBreak(Qt::LeftToolBarArea);
  put(Qt::LeftToolBarArea, "編集");
  put(Qt::RightToolBarArea, "のり面");
}

void CMainFrame::ToggleToolBar(UINT windowId) {
  for (int i = 0; i < kToolBarCount; ++i) {
    if (windowId != 0 && ToolBars()[size_t(i)].windowId != windowId) continue;
    QToolBar* bar = m_pToolBars[size_t(i)];
    bar->setVisible(bar->isHidden());
  }
  update();
  UpdateActions();
}

QMenu* CMainFrame::createPopupMenu() {
  // The bars in bar order, each checked while shown; the choice toggles it.
  auto* menu = new QMenu(this);
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBarSpec& spec = ToolBars()[size_t(i)];
    QAction* a = menu->addAction(QString::fromUtf8(spec.title));
    a->setData(spec.contextId);
    a->setCheckable(true);
    a->setChecked(!m_pToolBars[size_t(i)]->isHidden());
    const UINT windowId = spec.windowId;
    connect(a, &QAction::triggered, this, [this, windowId] { ToggleToolBar(windowId); });
  }
  return menu;
}

void CMainFrame::SaveBarState(CSettingsStore& store) const {
  const QByteArray state = saveState(kBarStateVersion);
  SaveBarLayout(store, std::vector<BYTE>(state.begin(), state.end()), kToolBarCount);
}

bool CMainFrame::LoadBarState(const CSettingsStore& store, bool mayLoad) {
  std::vector<BYTE> bytes;
  if (mayLoad && LoadBarLayout(store, bytes) && !bytes.empty() &&
      restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), kBarStateVersion))
    return true;
  DockDefaultToolBars();
  return false;
}

// ---- the combos

CoordMode CMainFrame::OnlineSnapMode() const {
  const int entry = m_pPointCombo ? m_pPointCombo->currentIndex() : -1;
  return entry < 0 ? COORD_OLDPOINT : CoordMode(PointComboModeOf(entry));
}

int CMainFrame::GetPointComboInfo() { return m_pPointCombo ? m_pPointCombo->currentIndex() : -1; }

void CMainFrame::OnPointComboChanged() {
  // Another entry sets its mode at once (no toggling).
  const CoordMode p = m_nSnapMode;
  m_nSnapMode = OnlineSnapMode();
  FocusActiveView();
  if (IVuxView* v = TargetView()) v->SnapModeChanged(m_nSnapMode, p);
  UpdateActions();
}

void CMainFrame::OnLTypeComboChanged(int index) {
  FocusActiveView();
  if (IVuxView* v = TargetView(); v && index >= 0) v->SetCurLType(index + 1);
}

void CMainFrame::OnLayerComboChanged(int index) {
  FocusActiveView();
  if (index < 0) return;
  if (IVuxView* v = TargetView()) v->SetActiveLayer(index);
  if (IsLayerDialogVisible()) m_pLayerDlg->SetActiveLayer(index);
}

void CMainFrame::OnScaleComboChanged(int index) {
  CVuxWinView* v = ActiveView();
  CCombo1Array* scales = v ? v->GetDocument()->GetScaleList() : nullptr;
  if (scales && index >= 0 && index < scales->GetSize()) {
    scales->SetCurrent(index);
    v->Invalidate();
  }
  FocusActiveView();
}

void CMainFrame::OnScaleComboEnter() {
  // A scale typed into the combo ("1:250", "1/250" or "250") becomes the
  // current one, added to the list when it is new.
  CVuxWinView* v = ActiveView();
  if (!v || !m_pScaleCombo) return;
  CCombo1Array* scales = v->GetDocument()->GetScaleList();
  const double scale = CCombo1Array::TranseCaption2(CString(m_pScaleCombo->currentText().toUtf8().toStdString()));
  if (scale > 0) {
    int index = scales->FindScale(scale);
    if (index < 0) index = scales->AddScale(scale);
    scales->SetCurrent(index);
    v->Invalidate();
  }
  FillScaleCombos(v);
}

void CMainFrame::OnPaperComboChanged(int index) {
  CVuxWinView* v = ActiveView();
  if (v && index >= 0 && index < v->GetDocument()->GetPaperArray()->GetSize()) {
    v->GetDocument()->SetActiveSheet(index);
    v->OnViewCommand(ID_VIEW_ZOOMRESET);
  }
  FocusActiveView();
}

void CMainFrame::FillLTypeCombos(CVuxWinView* v) {
  if (!m_pLTypeCombo || !m_pLayerCombo) return;
  const QSignalBlocker b1(m_pLTypeCombo), b2(m_pLayerCombo);
  m_pLTypeCombo->clear();
  m_pLayerCombo->clear();
  if (!v) return;
  CLTypeArray* types = v->GetDocument()->GetLTypeArray();
  for (int i = 0; i < types->GetSize(); ++i)
    m_pLTypeCombo->addItem(QString::fromUtf8(types->GetAt(i) ? types->GetAt(i)->GetName().c_str() : ""));
  m_pLTypeCombo->setCurrentIndex(v->GetDrawingValue(DV_LINETYPE));
  CLayerActivation* layers = v->GetDocument()->GetLayerActivation();
  for (int i = 0; i < layers->GetCount(); ++i) {
    const CLayer* layer = layers->GetLayer(i);
    m_pLayerCombo->addItem(QString("%1 %2").arg(i + 1).arg(QString::fromUtf8(layer->GetName().c_str())));
  }
  m_pLayerCombo->setCurrentIndex(layers->GetActive());
}

void CMainFrame::FillScaleCombos(CVuxWinView* v) {
  if (!m_pScaleCombo || !m_pPaperCombo) return;
  const QSignalBlocker b1(m_pScaleCombo), b2(m_pPaperCombo);
  m_pScaleCombo->clear();
  m_pPaperCombo->clear();
  if (!v) return;
  CCombo1Array* scales = v->GetDocument()->GetScaleList();
  for (int i = 0; i < scales->GetSize(); ++i) m_pScaleCombo->addItem(QString::fromUtf8(scales->GetCaption(i).c_str()));
  m_pScaleCombo->setCurrentIndex(scales->GetCurrent());
  CUserFieldArray* papers = v->GetDocument()->GetPaperArray();
  for (int i = 0; i < papers->GetSize(); ++i)
    m_pPaperCombo->addItem(QString::fromUtf8(papers->GetAt(i)->GetName().c_str()));
  m_pPaperCombo->setCurrentIndex(papers->GetActiveId());
}
