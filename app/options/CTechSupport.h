#pragma once
// Help > Tech Support: how to reach support and what to tell them. The user's name, company and
// id come from the document (the environment's QELUSRNAME, QELCOMNAME, QELUSRID) and may be
// edited; Print prints the support information on one page, Clipboard copies it as text.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class FeatureMgr;
class QPrinter;

// What the support information lines carry besides the language texts.
struct SupportDetails {
    std::string name;
    std::string company;
    std::string userId;
    std::string version;
    std::string release;
};

// The support information, one entry per line; a separator line is one blank. The clipboard
// form separates labels and values by tabs, the printed form by blanks.
enum class SupportForm { Clipboard, Print };
std::vector<std::string> techSupportLines(const SupportDetails& details, SupportForm form);
// The lines as the clipboard gets them: each followed by CR LF, a separator line being CR LF
// itself.
std::string techSupportClipboardText(const std::vector<std::string>& lines);
// Prints the lines on one page of the printer: 100 device units from the left, the first line
// one line below 100 units from the top. False when the page could not be printed.
bool printTechSupportPage(QPrinter& printer, const std::vector<std::string>& lines);

class CTechSupport : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 458,
        IDC_CONTACT_GROUP = 3423, IDC_PHONE_LABEL = 3424, IDC_FAX_LABEL = 3425, IDC_EMAIL_LABEL = 3426,
        IDC_PHONE = 3647, IDC_FAX = 3648, IDC_EMAIL = 3649,
        IDC_USER_GROUP = 3427, IDC_NAME_LABEL = 3428, IDC_COMPANY_LABEL = 3429, IDC_USERID_LABEL = 3430,
        IDC_NAME = 3431, IDC_COMPANY = 3432, IDC_USERID = 3433,
        IDC_INFO_GROUP = 3650, IDC_VERSION_LABEL = 3630, IDC_RELEASE_LABEL = 3643,
        IDC_VERSION = 3631, IDC_RELEASE = 3644,
        IDC_PRINT = 3260, IDC_CLIPBOARD = 3642,
    };

    CTechSupport(const FeatureMgr& features, const std::string& userName, const std::string& companyName,
                 const std::string& userId, QWidget* parent = nullptr);

    SupportDetails details() const;
    void copyToClipboard();
    // Runs the print dialog (choosePrinter), then prints. False when cancelled or failed.
    bool print();

    // Asks for the printer; the standard print dialog unless a test replaces it.
    std::function<bool(QPrinter&)> choosePrinter;
};
