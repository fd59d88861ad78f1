#pragma once
// The program's colour editor: a modeless colour dialog without buttons in a window of its own,
// which reports every change of its colour (QColorDialog::currentColorChanged) while it stays
// open beside the window that asked for it.
class QColorDialog;
class QWidget;

QColorDialog* makeColourEditor(QWidget* parent, const char* objectName, const char* title);
