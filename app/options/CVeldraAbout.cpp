#include "app/options/CVeldraAbout.h"

#include "app/FeatureMgr.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char* programBuildDate()
{
    return __DATE__;
}

const char* programBuildTime()
{
    return __TIME__;
}

namespace {

QLabel* text(int id, const std::string& content)
{
    auto* label = withControlId(new QLabel(QString::fromStdString(content)), id);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

CVeldraAbout::CVeldraAbout(const FeatureMgr& features, QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(QString::fromStdString(languageText("helpAboutQelTitle")));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = withControlId(new QLabel, IDC_ICON);
    const int side = fontMetrics().height() * 3;
    icon->setFixedSize(side, side);
    icon->setPixmap(QApplication::windowIcon().pixmap(side, side));
    top->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    QLabel* product = text(IDC_PRODUCT, features.getProductName());
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    texts->addWidget(product);
    texts->addWidget(text(IDC_DESCRIPTION, "Road accident reconstruction"));
    texts->addWidget(text(IDC_VERSION, languageText("helpAboutQelVersion") + features.getVersionText()));
    texts->addWidget(text(IDC_SERVICE_PACK, features.getServicePackText()));
    texts->addWidget(text(IDC_BUILD_DATE, formatText(languageText("helpAboutQelDate"), programBuildDate())));
    texts->addWidget(text(IDC_BUILD_TIME, formatText(languageText("helpAboutQelTime"), programBuildTime())));
    texts->addSpacing(fontMetrics().height() / 2);
    texts->addWidget(text(IDC_LEGAL, "Copyright (C) The VELDRA developers. All rights reserved."));
    top->addLayout(texts, 1);
    layout->addLayout(top);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
