#pragma once
// The Qt prompter: real message boxes, dialogs, file dialogs and context
// menus.  The program installs it at start (after creating its
// QApplication); GUI tests may install it to look at real widgets.
#include <QString>
#include <QStringList>

#include "interfaces/win/prompter.h"

class QWidget;

// The Qt backend of the prompter (one for the program).
PromptBackend& QtPrompter();
// Makes the Qt backend the prompter in use; returns the one installed before.
PromptBackend* InstallQtPrompter();

// Window that message boxes, file dialogs and menus are shown over
// (nullptr: the active window).
void SetPromptParent(QWidget* parent);
QWidget* PromptParent();

// The framework's filter text as Qt name filters: "desc|*.a;*.b|…||" →
// {"desc (*.a *.b)", …}.
QStringList ToQtNameFilters(const QString& filter);
