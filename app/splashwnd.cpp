/*
 * Shows a painted start-up picture until a key or mouse press, or a call to HideSplashScreen,
 * takes it down. At most one window is current, held in g_splash, and it appears only if
 * EnableSplashScreen(true) was called first. While shown, it filters the whole application's
 * events.
 */
#include "app/splashwnd.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
bool g_enabled = false;
CSplashWnd* g_splash = nullptr;
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

QImage CSplashWnd::Picture() {
  QImage img(480, 270, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, img.height());
  g.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
  g.setColorAt(1, QColor(0x0B, 0x1F, 0x33));
  p.fillRect(img.rect(), g);
  p.setPen(Qt::white);
  QFont title("IPAGothic");
  title.setPixelSize(56);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 50, img.width(), 80), Qt::AlignCenter, "ZOREK5");
  QFont sub("IPAGothic");
  sub.setPixelSize(22);
  p.setFont(sub);
  p.drawText(QRect(0, 130, img.width(), 40), Qt::AlignCenter, QString::fromUtf8("のり面機能拡張版"));
  sub.setPixelSize(14);
  p.setFont(sub);
  p.drawText(QRect(0, 220, img.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter, "Version 7.02");
  return img;
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(Picture()) {
  // close() also deletes the window, so HideSplashScreen needs no delete.
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(m_bitmap.size());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    // On a 1920 × 1080 screen at the origin the centre is (959, 539), which puts the 480 × 270
    // window at (719, 404).
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
  if (!g_enabled || g_splash) return;
  // Widgets need a full QApplication; with a plainer application object, or none, nothing is
  // shown.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  g_splash = new CSplashWnd(parent);
  qApp->installEventFilter(g_splash);
  g_splash->show();
  // Painted at once, without waiting for the main event loop. User input is held back during this
  // pass, so an early click stays queued instead of closing the window here.
  g_splash->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CSplashWnd::HideSplashScreen() {
  if (!g_splash) return;
  CSplashWnd* s = g_splash;
  // Cleared before close(), so Current() no longer returns a closing window and a nested call
  // returns at once.
  g_splash = nullptr;
  qApp->removeEventFilter(s);
  s->close();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_bitmap);
}

// Qt defers the deletion on close, so this object still exists when the filter returns after
// hiding itself.
bool CSplashWnd::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      HideSplashScreen();
      return true;  // the click or key is dropped
    default:
      return false;
  }
}
