#pragma once
// The help window: a page of SupportFiles/Help/ with Back, Forward and Contents, and a search
// within the page (Ctrl+F, F3 and Shift+F3 for the next and the previous place). Every unit and
// range a page names is shown in the display units of the unit system the user chose
// (foundation/HelpPageUnits.h), read again each time a page is shown. A help window belongs to
// the window it helps (a dialog, the main window): it goes with it and is not blocked by it.
#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The page view: pages read with their quantities in the user's units.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Resource ids of the window's controls.
    enum { IDC_BACK = 5901, IDC_FORWARD = 5902, IDC_CONTENTS = 5903, IDC_FIND = 5904, IDC_FIND_NEXT = 5905,
           IDC_FIND_PREVIOUS = 5906, IDC_FIND_STATUS = 5907, IDC_PAGE = 5908 };

    // A window of its own over the owner, placed beside it where the screen has room.
    explicit HelpWindow(QWidget* owner);

    // Shows the page file (a full path) at the section of the anchor (empty: its top); the
    // window takes the page's title.
    void showPage(const QString& file, const QString& anchor = QString());
    // The contents page of the folder the pages come from.
    void showContents();

    HelpBrowser* browser() const { return browser_; }
    // The page shown (its file's full path) and the section it was opened at.
    QString pageFile() const;
    QString anchor() const;
    // The heading text of the section an anchor marks on the page shown; empty when the page has
    // no such anchor.
    QString sectionHeading(const QString& anchor) const;
    // Finds the text on the page from the cursor on (backward: before it), going round once;
    // false (and "Not found" beside the box) when the page does not hold it.
    bool find(const QString& text, bool backward = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBeside(QWidget* owner);
    void sourceShown();

    HelpBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* contents_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QLabel* findStatus_ = nullptr;
};

// The contents page of the help folder.
extern const char* const kHelpContentsPage;
