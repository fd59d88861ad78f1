/*
 * Shows the support contacts beside the user's and the program's details, and passes them on as
 * text or as a printed page. Both ways start from details(), which reads the edit boxes, and build
 * their lines with techSupportLines. copyToClipboard then joins the lines into one string, while
 * print first asks choosePrinter and then draws them. The functions that build, join and print
 * lines do not depend on the dialog.
 */
#include "app/options/CTechSupport.h"
#include "app/AppHelpers.h"

#include "app/FeatureMgr.h"
#include "app/options/ReportFont.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Removes spaces and tabs at the start; a text made of nothing else becomes empty.
std::string withoutLeadingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// techSupportClipboardText recognizes separators by this exact content, so any line that is a
// single blank counts as one.
const char* const kSeparator = " ";

}  // namespace

std::vector<std::string> techSupportLines(const SupportDetails& d, SupportForm form)
{
    const std::string sep = form == SupportForm::Clipboard ? "\t" : "    ";
    // The name line takes the double gap, the other labelled lines the single one.
    const std::string sep2 = form == SupportForm::Clipboard ? "\t\t" : "        ";
    auto t = [](const char* key) { return languageText(key); };
    return {
        withoutLeadingBlanks(t("TechSupportInstr")),
        t("TechSupportPhone") + sep + t("TechSupportPhoneNum"),
        t("TechSupportFax") + sep + t("TechSupportFaxNum"),
        t("TechSupportEmail") + sep + t("TechSupportEmailAddy"),
        kSeparator,
        withoutLeadingBlanks(t("TechSupportInstr2")),
        t("TechSupportName") + sep2 + d.name,
        t("TechSupportCompany") + sep + d.company,
        t("TechSupportUserID") + sep + d.userId,
        kSeparator,
        t("TechSupportQELVerLabel") + sep + d.version,
        t("TechSupportQELRelLabel") + sep + d.release,
        kSeparator,
    };
}

// Example: the lines "A", " ", "B" become "A", CR LF, CR LF, "B", CR LF, so the separator's blank
// itself is not copied.
std::string techSupportClipboardText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line == kSeparator ? std::string("\r\n") : line + "\r\n";
    return text;
}

bool printTechSupportPage(QPrinter& printer, const std::vector<std::string>& lines)
{
    printer.setDocName(QString::fromLatin1(FeatureMgr::kProductName));
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Ten points in the printer's own resolution.
    painter.setFont(reportFont(10.0 * printer.resolution() / 72.0));
    // Measuring against the printer gives heights in its units; screen metrics would not fit the
    // font's size there.
    const QFontMetrics metrics(painter.font(), &printer);
    const int lineHeight = metrics.height() + metrics.leading();
    int y = 100 + lineHeight;
    for (const std::string& line : lines) {
        // drawText expects the baseline, while y is the top of the line, so the ascent is added.
        // With a line height of 90 the tops lie at 190, 280, 370 and so on.
        painter.drawText(100, y + metrics.ascent(), qs(line));
        y += lineHeight;
    }
    // Ending the painter finishes the job, and its result tells the caller whether that worked.
    return painter.end();
}

CTechSupport::CTechSupport(const FeatureMgr& features, const std::string& userName, const std::string& companyName,
                           const std::string& userId, QWidget* parent)
    : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(qs(languageText("TechSupportDlgTitle")));
    auto* layout = new QVBoxLayout(this);
    // Creating the grid with the box as parent installs it as the box's layout, so callers just
    // add widgets.
    auto group = [](int id, const char* key) {
        auto* box = withControlId(new QGroupBox(qs(languageText(key))), id);
        return std::make_pair(box, new QGridLayout(box));
    };
    auto label = [](int id, const char* key) { return withControlId(new QLabel(qs(languageText(key))), id); };

    auto [contact, contactGrid] = group(IDC_CONTACT_GROUP, "TechSupportInstr");
    // Each row pairs the caption's id and text key with those of the value beside it.
    const std::pair<int, const char*> contactRows[][2] = {
        {{IDC_PHONE_LABEL, "TechSupportPhone"}, {IDC_PHONE, "TechSupportPhoneNum"}},
        {{IDC_FAX_LABEL, "TechSupportFax"}, {IDC_FAX, "TechSupportFaxNum"}},
        {{IDC_EMAIL_LABEL, "TechSupportEmail"}, {IDC_EMAIL, "TechSupportEmailAddy"}},
    };
    int row = 0;
    for (const auto& pair : contactRows) {
        contactGrid->addWidget(label(pair[0].first, pair[0].second), row, 0);
        QLabel* value = label(pair[1].first, pair[1].second);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contactGrid->addWidget(value, row, 1);
        ++row;
    }
    contactGrid->setColumnStretch(1, 1);
    layout->addWidget(contact);

    // Adds one group of captioned edit boxes to the dialog. The values are copied into the boxes,
    // which from then on hold the current text; readOnly covers the whole group.
    auto edits = [&](int groupId, const char* groupKey,
                     std::initializer_list<std::tuple<int, const char*, int, std::string>> rows, bool readOnly) {
        auto [box, grid] = group(groupId, groupKey);
        int r = 0;
        for (const auto& [labelId, key, editId, value] : rows) {
            QLabel* caption = label(labelId, key);
            auto* edit = withControlId(new QLineEdit(qs(value)), editId);
            edit->setReadOnly(readOnly);
            grid->addWidget(caption, r, 0);
            grid->addWidget(edit, r, 1);
            connectCaption(caption, edit);
            ++r;
        }
        grid->setColumnStretch(1, 1);
        layout->addWidget(box);
    };
    edits(IDC_USER_GROUP, "TechSupportInstr2",
          {{IDC_NAME_LABEL, "TechSupportName", IDC_NAME, userName},
           {IDC_COMPANY_LABEL, "TechSupportCompany", IDC_COMPANY, companyName},
           {IDC_USERID_LABEL, "TechSupportUserID", IDC_USERID, userId}},
          false);
    edits(IDC_INFO_GROUP, "TechSupportInfo",
          {{IDC_VERSION_LABEL, "TechSupportQELVerLabel", IDC_VERSION, features.getVersionText()},
           {IDC_RELEASE_LABEL, "TechSupportQELRelLabel", IDC_RELEASE, features.getServicePackText()}},
          true);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox;
    auto* print = withControlId(buttons->addButton(qs(languageText("TechSupportPrint")), QDialogButtonBox::ActionRole),
                                IDC_PRINT);
    auto* copy = withControlId(
        buttons->addButton(qs(languageText("TechSupportClipboard")), QDialogButtonBox::ActionRole), IDC_CLIPBOARD);
    setControlId(buttons->addButton(QDialogButtonBox::Ok), kIdOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The local button named print hides the method, hence the explicit this.
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    connect(copy, &QPushButton::clicked, this, &CTechSupport::copyToClipboard);
    layout->addWidget(buttons);
    findControl<QLineEdit>(this, IDC_NAME)->setFocus();

    // Set in the constructor so that print() works without preparation; a caller may replace it
    // afterwards. It returns true when the user accepts, and the choices are then in the printer
    // passed in.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    };
}

SupportDetails CTechSupport::details() const
{
    // The lookup result is used unchecked, so the constructor must create an edit box for each of
    // these five ids.
    auto value = [this](int id) { return findControl<QLineEdit>(this, id)->text().toStdString(); };
    // The order must match the members of SupportDetails, as the values are assigned by position.
    return {value(IDC_NAME), value(IDC_COMPANY), value(IDC_USERID), value(IDC_VERSION), value(IDC_RELEASE)};
}

void CTechSupport::copyToClipboard()
{
    const std::string text = techSupportClipboardText(techSupportLines(details(), SupportForm::Clipboard));
    QApplication::clipboard()->setText(qs(text));
}

bool CTechSupport::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty choosePrinter counts as a cancel; in both cases nothing is drawn.
    if (!choosePrinter || !choosePrinter(printer))
        return false;
    return printTechSupportPage(printer, techSupportLines(details(), SupportForm::Print));
}
