#pragma once
// CSplashWnd: the picture shown while the program starts, top-most and
// centred on the screen.  A click or a key while it shows closes it, and that
// click or key goes no further.
#include <QWidget>

class CSplashWnd : public QWidget {
 public:
  static void EnableSplashScreen(bool enable);
  // Does nothing when disabled or already shown.
  static void ShowSplashScreen(QWidget* parent);
  static void HideSplashScreen();
  static CSplashWnd* Current();
  // The picture of the splash window.
  static QImage Picture();

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit CSplashWnd(QWidget* parent);
  QImage m_bitmap;
};
