#pragma once
// Qt side of the prompter, for the program's window code.
#include <QString>
#include <QStringList>

class QWidget;

// Window that message boxes, file dialogs and menus are shown over
// (nullptr: the active window).
void SetPromptParent(QWidget* parent);
QWidget* PromptParent();

// The framework's filter text as Qt name filters: "desc|*.a;*.b|…||" →
// {"desc (*.a *.b)", …}.
QStringList ToQtNameFilters(const QString& filter);
