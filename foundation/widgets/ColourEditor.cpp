/*
 * Creates the dialog without showing it: the caller does that, and a non-null parent owns it and
 * deletes it.
 */
#include "foundation/widgets/ColourEditor.h"

#include <QColorDialog>

QColorDialog* makeColourEditor(QWidget* parent, const char* objectName, const char* title)
{
    auto* editor = new QColorDialog(parent);
    editor->setObjectName(QString::fromLatin1(objectName));
    editor->setOption(QColorDialog::NoButtons);
    editor->setModal(false);
    editor->setWindowTitle(QString::fromLatin1(title));
    return editor;
}
