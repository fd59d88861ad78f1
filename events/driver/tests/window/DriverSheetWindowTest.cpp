// The driver-controls sheet and the tire-terrain page on the X server, driven by clicks and keys
// sent through it: tables typed, refused and stored, the arrow keys, a long paste from another
// program, and a picture of every page.
#include "app/tests/AppTestSupport.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CTireTerrainPage.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "platform/ApplicationProfile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// Key codes in the X server's numbering, passed to XServerInput::typeKey in the same way as its
// own kKeyRight and kKeyReturn.
constexpr uint32_t kDown = 0xff54;
constexpr uint32_t kLeft = 0xff51;

// A picture for a person to look at, named by the scale factor it was taken at.
void picture(QWidget* window, const QString& name)
{
    // An unset scale counts as "1" and leaves the name alone. With QT_SCALE_FACTOR=2 the name
    // "tire-terrain-dual-wheel" becomes "tire-terrain-dual-wheel-scale2", so pictures from runs at
    // different scales do not overwrite each other. The comparison is by text, so "1.0" would also
    // get a suffix.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    saveScreenshot(window, scale == QStringLiteral("1") ? name : name + QStringLiteral("-scale") + scale);
}

// The pump handed to pumpUntil: it handles what is pending for at most about 20 ms and returns, so
// that the waiting condition is tested again between rounds.
void pumpEvents()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Each test builds its sheet as a local over the fixture's event, car and controls, drives it
// through the X server, and reads the controls back once OK has closed it. The fixture outlives
// those sheets, so the references they are given stay valid. The helpers send input, sync with the
// server and then pump until the widget shows the effect, because input sent through the server
// arrives later as ordinary events.
class DriverSheetWindow : public ::testing::Test {
protected:
    DriverSheetWindow()
    {
        // Done before a test builds its sheet from the event, so the sheet finds the controls
        // already accepted.
        acceptEveryControl(event);
        // The pages remember choices in the application profile: one of the test's own.
        platform::setApplicationProfilePath(profile.filePath("VELDRA.ini").toStdString());
    }
    // The destructor body runs before the members are destroyed, so the profile path is taken back
    // while its temporary directory still exists.
    ~DriverSheetWindow() override { platform::setApplicationProfilePath(std::string()); }

    // Brings the page of the given kind to the front by a real click on its tab. The kind must be
    // among the sheet's pageKinds: its position there is used as the tab index, and a kind not
    // found would give an index one past the last tab.
    void clickTab(CDriverControlsSheet& sheet, driver::Page kind)
    {
        const auto& kinds = sheet.pageKinds();
        const int index = static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
        QTabBar* bar = sheet.tabs()->tabBar();
        user.click(bar, bar->tabRect(index).center());
        user.sync();
        pumpUntil(pumpEvents, [&] { return sheet.activeIndex() == index; });
    }
    // A click into a cell opens its text for editing (cellClicked); the text typed then follows
    // what the cell held, so the test takes that back first, key by key.
    void clickCell(CEditGrid* grid, int row, int column)
    {
        // The cell has to be scrolled into view, and the scroll handled, before its rectangle is
        // asked for; a cell outside the viewport could not be clicked.
        grid->scrollToItem(grid->item(row, column));
        pumpEvents();
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the grid, whose origin also covers headers and frame.
        user.click(grid->viewport(), grid->visualItemRect(grid->item(row, column)).center());
        user.sync();
        pumpUntil(pumpEvents, [&] { return grid->row() == row && grid->col() == column && grid->isEditing(); });
        // The length is read only once the editor is open on this cell, and kept, because the text
        // shrinks as the keys are handled. A cell that holds "0.5" takes three erase keys, an
        // empty one none.
        const int length = grid->editor()->text().size();
        for (int k = 0; k < length; ++k)
            user.typeKey(grid, 0xff08);
        user.sync();
        pumpUntil(pumpEvents, [&] { return grid->editor()->text().isEmpty(); });
    }
    // Types into the grid's cell editor and waits until the editor shows what was typed (the
    // test scrolls the grid itself afterwards, which ends the edit).
    void type(CEditGrid* grid, const char* text)
    {
        // A printable Latin character has its own code as its X key code. The cast to unsigned
        // char keeps codes above 127 from turning negative where char is signed.
        for (const char* p = text; *p; ++p)
            user.typeKey(grid, static_cast<unsigned char>(*p));
        user.sync();
        // The whole text is compared, so the cell must have been empty or its text replaced by the
        // first key; leftover characters would keep the wait from being met.
        pumpUntil(pumpEvents, [&] { return grid->isEditing() && grid->editor()->text() == QString::fromLatin1(text); });
    }
    // Types a row of cells from the row's first cell, moving right with the arrow key.
    void typeRow(CEditGrid* grid, int row, const std::vector<const char*>& values)
    {
        // Only the first cell is emptied. The tests use this on rows whose other cells are still
        // blank, since the cells reached by the arrow are typed into as they are.
        clickCell(grid, row, 0);
        for (size_t c = 0; c < values.size(); ++c) {
            type(grid, values[c]);
            // No arrow follows the last value, so the editor stays open on that cell: five values
            // send four arrows and end in column 4.
            if (c + 1 < values.size()) {
                user.typeKey(grid, XServerInput::kKeyRight);
                user.sync();
                pumpUntil(pumpEvents, [&] { return grid->col() == static_cast<int>(c) + 1; });
            }
        }
    }
    // Does not wait for the sheet to close, because OK may be refused. The caller waits for what
    // it expects, either a message or the sheet hidden.
    void clickOk(CDriverControlsSheet& sheet)
    {
        QPushButton* ok = findControl<QPushButton>(&sheet, kIdOk);
        user.click(ok, ok->rect().center());
        user.sync();
        pumpEvents();
    }
    bool focusInGrid(CEditGrid* grid)
    {
        // During an edit the focus is on the editor inside the grid, so a descendant counts as
        // well as the grid itself. The focus widget is null when no window of the program has the
        // focus.
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }

    // A new directory for each test, as the test framework builds a new fixture each time; a page
    // or spring remembered in one test cannot change what another one opens on.
    QTemporaryDir profile;
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    XServerInput user;
    CalcNode event;
    std::unique_ptr<VehicleNode> car = makeCar();
    // What the sheet edits: the tests read it after OK to see what was stored.
    CaDriverControls controls;
};

// One sheet goes through three refusals and then an accepted OK, each step repairing the fault of
// the one before. The recorded messages are cleared between steps, because a wait for a message
// would otherwise be met at once by the previous one.
TEST_F(DriverSheetWindow, BrakeTableTypedRefusedAndStored)
{
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(showAndWait(&sheet));
    ASSERT_TRUE(user.connected());
    clickTab(sheet, driver::Page::Brake);
    auto* list = findControl<QComboBox>(&sheet, CBrakePage::IDC_LIST);
    auto* grid = findControl<CEditGrid>(&sheet, CBrakePage::IDC_GRID);
    // The wheel-force table, chosen with the keyboard.
    user.click(list, QPoint(4, list->height() / 2));
    user.sync();
    pumpUntil(pumpEvents, [&] { return list->view()->isVisible(); });
    // One step down goes from the first table to the second, index 1, which is the index the
    // stored table and tableInUse are checked under at the end.
    user.typeKey(list->view(), kDown);
    user.typeKey(list->view(), XServerInput::kKeyReturn);
    user.sync();
    // Five columns are the sign that the grid has changed tables: the time in column 0 and one
    // force for each of four wheels in columns 1 to 4.
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return grid->cols() == 5; })) << list->currentIndex();
    picture(&sheet, QStringLiteral("driver-brake-wheel-force"));

    typeRow(grid, 1, {"0.5", "10", "20", "30", "40"});
    // The -5 in column 4 is the value the range check is to refuse; the rest of the row is
    // acceptable.
    typeRow(grid, 2, {"1", "1", "2", "3", "-5"});
    // The arrows move the cell while the editor is open, and stop at column 0.
    user.typeKey(grid, kDown);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return grid->row() == 3; }));
    // Leaving the cell has rewritten the typed "-5" with one decimal. The text is trimmed so that
    // padding around the number does not matter.
    EXPECT_EQ(grid->textMatrix(2, 4).trimmed().toStdString(), "-5.0");
    // From column 4 four presses reach column 0; the two extra ones show that the cell stays there
    // and does not wrap to another row.
    for (int k = 0; k < 6; ++k)
        user.typeKey(grid, kLeft);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return grid->col() == 0; }));

    // Out of range: the range message, the sheet open, the focus on the cell in the grid.
    clickOk(sheet);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !messages.shown().empty(); }));
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(focusInGrid(grid));
    // The cell stood at row 3, column 0 when OK was clicked, so row 2, column 4 shows that the
    // refusal itself moved it to the bad value.
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 4);
    picture(&sheet, QStringLiteral("driver-brake-out-of-range"));

    // Duplicate times.
    messages.clear();
    // The -5 becomes 4 first, so that the repeated time is the only fault left. Row 2 then gets
    // 0.5, the time of row 1, and the message is expected to name rows 1 and 2.
    clickCell(grid, 2, 4);
    type(grid, "4");
    clickCell(grid, 2, 0);
    type(grid, "0.5");
    clickOk(sheet);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 1, 2));
    // A half-filled row.
    messages.clear();
    clickCell(grid, 2, 0);
    type(grid, "1");
    // Row 3 stays blank on purpose, and row 4 gets only two of its five values.
    typeRow(grid, 4, {"2", "5"});
    clickOk(sheet);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !messages.shown().empty(); }));
    // The row is counted as in the grid, blank row 3 included. The lambda after the check runs
    // only when the check fails, and then prints rows 1 to 4 cell by cell.
    EXPECT_EQ(messages.lastText(), "Row 4 of table has missing entry(ies).") << [&] {
        std::string cells;
        for (int r = 1; r <= 4; ++r) {
            for (int c = 0; c < 5; ++c)
                cells += "[" + grid->textMatrix(r, c).toStdString() + "]";
            cells += "\n";
        }
        return cells;
    }();
    EXPECT_TRUE(sheet.isVisible());
    // Completed: OK stores the two rows and the third, in grid order.
    messages.clear();
    clickCell(grid, 4, 2);
    type(grid, "6");
    user.typeKey(grid, XServerInput::kKeyRight);
    type(grid, "7");
    user.typeKey(grid, XServerInput::kKeyRight);
    type(grid, "8");
    clickOk(sheet);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const auto& rows = controls.brakes.table(1);
    // Grid rows 1, 2 and 4 are stored as rows 0, 1 and 2, the blank row left out. So rows[1] is
    // time 1 with 1, 2, 3, 4, its last value the corrected -5, and rows[2] is time 2 with 5, 6, 7,
    // 8.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].time, 1.0f);
    EXPECT_EQ(rows[1].wheels[3], 4.0f);
    EXPECT_EQ(rows[2].wheels[3], 8.0f);
    EXPECT_EQ(controls.brakes.tableInUse, 1);
}

TEST_F(DriverSheetWindow, TenThousandLinesPastedFromAnotherProgram)
{
    std::string text;
    // Times rise by 0.01, so none repeats, and the second column runs from -180 to 179 over and
    // over. The last line, i = 9999, holds 99.99 and 279 - 180 = 99.0.
    for (int i = 0; i < 10000; ++i)
        text += formatText("%.2f\t%.1f\n", i * 0.01, (i % 360) - 180.0);
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(showAndWait(&sheet));
    // The steer page is in front when the sheet opens, so no tab is clicked first.
    auto* grid = findControl<CEditGrid>(&sheet, CSteerPage::IDC_GRID);
    // On X11 the owner of the clipboard hands over the text when it is asked for, so this object
    // has to live until the paste is done.
    XClipboardOwner spreadsheet(text.c_str());
    ASSERT_TRUE(spreadsheet.owns());
    // Qt must not own the clipboard itself, or Ctrl+V would paste from inside the program and not
    // from the other owner.
    ASSERT_TRUE(pumpUntil(pumpEvents, [] { return !QApplication::clipboard()->ownsClipboard(); }));
    clickCell(grid, 1, 0);
    user.typeKey(grid, 'v', XServerInput::kControl);
    user.sync();
    // Pasting from row 1 puts line i in row i + 1, so the last line lands in row 10000 and the
    // grid needs more than 10000 rows, row 0 being the header. The wait allows two minutes for the
    // long paste.
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return grid->rows() > 10000 && !grid->textMatrix(10000, 1).isEmpty(); },
                          120000))
        << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(grid->textMatrix(10000, 0).trimmed().toStdString(), "99.990");
    grid->scrollToItem(grid->item(9990, 0));
    pumpEvents();
    picture(&sheet, QStringLiteral("driver-steer-after-long-paste"));
    clickOk(sheet);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !sheet.isVisible(); }, 120000)) << messages.lastText();
    ASSERT_EQ(controls.steer.table(0).size(), 10000u);
    // The stored time is a float, which cannot hold 99.99 exactly, hence the comparison with a
    // tolerance.
    EXPECT_FLOAT_EQ(controls.steer.table(0)[9999].time, 99.99f);
}

TEST_F(DriverSheetWindow, EveryPagePictured)
{
    CDriverControlsSheet sheet(event, *car, controls);
    ASSERT_TRUE(showAndWait(&sheet));
    // Indexed by the value of driver::Page and not by tab position, so the names must keep the
    // order of that enumeration, and a page added to it needs a name here.
    const char* names[] = {"steer", "brake", "throttle", "gear", "path-follower", "wheel-data", "lights"};
    for (driver::Page kind : sheet.pageKinds()) {
        clickTab(sheet, kind);
        pumpEvents();
        picture(&sheet, QStringLiteral("driver-page-%1").arg(names[static_cast<int>(kind)]));
    }
    // The turn signal with the driver controls: its end column is shaded.
    auto* list = findControl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
    // The loop has left the last page kind in front. That must be the lights page, as the click
    // here and the cast of activePage below depend on it.
    const QRect row = list->visualItemRect(list->item(2));
    user.click(list->viewport(), row.center());
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] {
        return static_cast<CEvtLightsPage*>(sheet.activePage())->currentLight() == 2;
    })) << sheet.activeIndex() << " " << list->currentRow() << " " << messages.lastText();
    // Made active, the signal's cycle time and angle open; its end column refuses editing.
    auto* active = findControl<QCheckBox>(&sheet, CEvtLightsPage::IDC_ACTIVE);
    // The click goes near the left edge, onto the box itself: a check box reacts only on its box
    // and label, and the middle of a wide one can lie beyond both.
    user.click(active, QPoint(6, active->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return active->isChecked(); }));
    EXPECT_TRUE(findControl<QLineEdit>(&sheet, CEvtLightsPage::IDC_CYCLE)->isEnabled());
    EXPECT_TRUE(findControl<QLineEdit>(&sheet, CEvtLightsPage::IDC_TOGGLE)->isEnabled());
    EXPECT_FALSE(findControl<CEditGrid>(&sheet, CEvtLightsPage::IDC_GRID)->column1Editable);
    picture(&sheet, QStringLiteral("driver-page-lights-signal"));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(DriverSheetWindow, LightsChosenTogetherWithCtrlAndShiftClicks)
{
    // Six lights: head, brake, signal of the car, then a second headlight, a tail light and a
    // second brake light.
    const struct {
        const char* name;
        int type;
    } more[] = {{"Head Right", 1}, {"Tail Left", 5}, {"Brake Right", 6}};
    // The new lights take rows 3, 4 and 5 of the list, after the car's own three in rows 0 to 2.
    for (const auto& l : more) {
        VeLight light;
        std::strcpy(light.name, l.name);
        light.lightType = l.type;
        car->lights.entries.push_back(light);
    }
    // Has to follow the additions to the car, so that the controls get an entry for each of the
    // six lights. The copy taken next is what untouched entries are compared with.
    controls.lights.syncWithVehicle(car->lights);
    const CaLightData before = controls.lights;
    // Reads the highlight in the list widget, while multiSelection gives the page's own account of
    // the choice; the tests check both, since the two must agree.
    auto selectedRows = [](QListWidget* list) {
        std::vector<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows.push_back(i);
        return rows;
    };
    // Opens the lights page on a light, clicks the button (to make it active or to switch it by the
    // table) and types its one interval.
    auto openOnLight = [&](CDriverControlsSheet& sheet, int row, int buttonId, const char* start, const char* end) {
        ASSERT_TRUE(showAndWait(&sheet));
        clickTab(sheet, driver::Page::Light);
        auto* page = static_cast<CEvtLightsPage*>(sheet.activePage());
        auto* list = findControl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
        user.click(list->viewport(), list->visualItemRect(list->item(row)).center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] {
            return page->currentLight() == row && selectedRows(list) == std::vector<int>{row};
        })) << messages.lastText();
        // Looked up as the common base class, because the caller passes a check box in one case
        // and a radio button in the other.
        auto* button = findControl<QAbstractButton>(&sheet, buttonId);
        user.click(button, QPoint(6, button->height() / 2));
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return button->isChecked(); }));
        // Each cell of the first row clicked, emptied and typed.
        auto* grid = findControl<CEditGrid>(&sheet, CEvtLightsPage::IDC_GRID);
        const char* texts[2] = {start, end};
        for (int c = 0; c < 2; ++c) {
            clickCell(grid, 1, c);
            type(grid, texts[c]);
            ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return grid->editor()->text() == QString::fromLatin1(texts[c]); }))
                << c << " " << grid->editor()->text().toStdString();
        }
    };
    // Ctrl+click: the tail light joins the headlight (one group); the brake light does not.
    {
        CDriverControlsSheet sheet(event, *car, controls);
        openOnLight(sheet, 0, CEvtLightsPage::IDC_ACTIVE, "2", "9");
        // A failed ASSERT inside the lambda returns only from the lambda, so the test has to ask
        // for the failure and stop here itself.
        if (HasFatalFailure())
            return;
        auto* page = static_cast<CEvtLightsPage*>(sheet.activePage());
        auto* list = findControl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
        // A brake light is neither the headlight's kind nor of its group: it does not stay chosen.
        user.click(list->viewport(), list->visualItemRect(list->item(5)).center(), XServerInput::kControl);
        user.sync();
        // The selection is already {0} before the click arrives, so waiting for that alone would
        // prove nothing. The current row reaching 5 shows that the click was handled; only then is
        // the selection expected back at {0}.
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return list->currentRow() == 5; }));
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return selectedRows(list) == std::vector<int>{0}; }));
        EXPECT_EQ(page->multiSelection(), std::vector<int>{0});
        user.click(list->viewport(), list->visualItemRect(list->item(4)).center(), XServerInput::kControl);
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return page->multiSelection() == std::vector<int>{0, 4}; }))
            << page->multiSelection().size();
        EXPECT_EQ(selectedRows(list), (std::vector<int>{0, 4}));
        EXPECT_EQ(page->currentLight(), 0) << "the controls keep showing the headlight";
        picture(&sheet, QStringLiteral("driver-page-lights-ctrl-selection"));
        clickOk(sheet);
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
        EXPECT_EQ(sheet.result(), QDialog::Accepted) << messages.lastText();
    }
    // The interval 2 to 9 was typed before the tail light joined, yet entry 4 must hold it too:
    // the settings shown go to every light chosen together.
    for (int i : {0, 4}) {
        const LightEntry& e = controls.lights.entries[i];
        EXPECT_EQ(e.isActive, 1) << i;
        EXPECT_EQ(e.activation, 1) << i;
        EXPECT_EQ(e.numRows, 1) << i;
        EXPECT_FLOAT_EQ(e.rows[0].start, 2.0f) << i;
        EXPECT_FLOAT_EQ(e.rows[0].end, 9.0f) << i;
    }
    EXPECT_EQ(controls.lights.entries[4].type, 5) << "kinds never change";
    // A comparison of the whole entry byte by byte, so a change to any field of a light outside
    // the selection is caught.
    for (int i : {1, 2, 3, 5})
        EXPECT_EQ(std::memcmp(&controls.lights.entries[i], &before.entries[i], sizeof(LightEntry)), 0) << i;

    // Shift+click from one brake light to the other: the lights between, of other kinds, drop out.
    const CaLightData afterCtrl = controls.lights;
    {
        CDriverControlsSheet sheet(event, *car, controls);
        openOnLight(sheet, 1, CEvtLightsPage::IDC_TABLE_RADIO, "3", "7");
        if (HasFatalFailure())
            return;
        auto* page = static_cast<CEvtLightsPage*>(sheet.activePage());
        auto* list = findControl<QListWidget>(&sheet, CEvtLightsPage::IDC_LIST);
        // The range covers rows 1 to 5, of which only rows 1 and 5 are brake lights, type 6; the
        // signal, the second headlight and the tail light between them must drop out.
        user.click(list->viewport(), list->visualItemRect(list->item(5)).center(), XServerInput::kShift);
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return page->multiSelection() == std::vector<int>{1, 5}; }))
            << page->multiSelection().size();
        EXPECT_EQ(selectedRows(list), (std::vector<int>{1, 5}));
        EXPECT_EQ(page->currentLight(), 1);
        picture(&sheet, QStringLiteral("driver-page-lights-shift-selection"));
        clickOk(sheet);
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
    }
    for (int i : {1, 5}) {
        const LightEntry& e = controls.lights.entries[i];
        EXPECT_EQ(e.type, 6) << i;
        EXPECT_EQ(e.isActive, 1) << i;
        EXPECT_EQ(e.activation, 1) << i;
        EXPECT_EQ(e.numRows, 1) << i;
        EXPECT_FLOAT_EQ(e.rows[0].start, 3.0f) << i;
        EXPECT_FLOAT_EQ(e.rows[0].end, 7.0f) << i;
    }
    // Compared with the state after the first sheet and not with the original one, because entries
    // 0 and 4 were changed there.
    for (int i : {0, 2, 3, 4})
        EXPECT_EQ(std::memcmp(&controls.lights.entries[i], &afterCtrl.entries[i], sizeof(LightEntry)), 0) << i;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(DriverSheetWindow, TireTerrainPageSpringsAndPicture)
{
    // Set before the record is made from the wheels, so that both the record and the sheet see two
    // tires on this wheel.
    car->wheels[1][0].numTires = 2;
    CaTireTerrainData record;
    record.initFromVehicle(car->info, car->wheels, driver::tireParser());
    CTireTerrainSheet sheet(record, *car);
    ASSERT_TRUE(showAndWait(&sheet));
    auto click = [&](QWidget* w) {
        user.click(w, QPoint(6, w->height() / 2));
        user.sync();
    };
    auto* radial = findControl<QRadioButton>(&sheet, CTireTerrainPage::IDC_RADIAL);
    click(radial);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return radial->isChecked(); }));
    auto* sidewall = findControl<QCheckBox>(&sheet, CTireTerrainPage::IDC_SIDEWALL);
    click(sidewall);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return sidewall->isChecked(); }));
    auto* six = findControl<QRadioButton>(&sheet, CTireTerrainPage::IDC_COUNT6);
    // The answer is lined up before the click, so that it is ready when changing the number of
    // springs brings up its question.
    messages.answerNext(MsgAnswer::Ok);
    click(six);
    auto* spring = findControl<QComboBox>(&sheet, CTireTerrainPage::IDC_SPRING);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return spring->count() == 6; }));
    EXPECT_FALSE(sheet.tirePage()->chooser()->button(WheelChooser::IDC_INNER)->isEnabled()) << "single tire";
    picture(&sheet, QStringLiteral("tire-terrain-radial-spring"));
    // The rear axle's right wheel carries two tires: its location can be chosen.
    QComboBox* axles = sheet.tirePage()->chooser()->axleList();
    user.click(axles, QPoint(4, axles->height() / 2));
    user.sync();
    pumpUntil(pumpEvents, [&] { return axles->view()->isVisible(); });
    user.typeKey(axles->view(), kDown);
    user.typeKey(axles->view(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return sheet.tirePage()->chooser()->axle() == 1; }));
    EXPECT_TRUE(sheet.tirePage()->chooser()->button(WheelChooser::IDC_INNER)->isEnabled());
    picture(&sheet, QStringLiteral("tire-terrain-dual-wheel"));
    QPushButton* ok = findControl<QPushButton>(&sheet, kIdOk);
    user.click(ok, ok->rect().center());
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !sheet.isVisible(); })) << messages.lastText();
    // These were set while axle 0 was shown, and OK came after the change to axle 1, so moving to
    // another axle must keep the edits of the one left.
    EXPECT_EQ(record.axles[0].sides[0].tires[0].numSprings, 6);
    EXPECT_EQ(record.axles[0].sides[0].tires[0].contactModel, 2) << messages.lastText();
    // The axle shown when OK was clicked is kept in the record.
    EXPECT_EQ(record.selectedAxle, 1);

    // On the front tire with its six sidewall springs, the third spring chosen with the keyboard
    // opens the page the next time.
    record.selectedAxle = 0;
    // Two sheets one after the other over the same record: the first picks a spring and is closed
    // with OK, the second only looks at what was remembered.
    for (int opening = 0; opening < 2; ++opening) {
        CTireTerrainSheet again(record, *car);
        ASSERT_TRUE(showAndWait(&again));
        auto* springs = findControl<QComboBox>(&again, CTireTerrainPage::IDC_SPRING);
        if (opening == 0) {
            EXPECT_EQ(springs->currentIndex(), 0);
            ASSERT_TRUE(springs->isEnabled()) << "the front right tire is shown again";
            user.click(springs, QPoint(4, springs->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return springs->view()->isVisible(); }));
            // Two steps down from index 0 give index 2, the third spring.
            user.typeKey(springs->view(), kDown);
            user.typeKey(springs->view(), kDown);
            user.typeKey(springs->view(), XServerInput::kKeyReturn);
            user.sync();
            ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return again.tirePage()->shownSpring() == 2; }));
        } else {
            EXPECT_EQ(again.tirePage()->shownSpring(), 2);
            EXPECT_EQ(springs->currentIndex(), 2);
            picture(&again, QStringLiteral("tire-terrain-third-spring-again"));
        }
        QPushButton* close = findControl<QPushButton>(&again, kIdOk);
        user.click(close, close->rect().center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !again.isVisible(); })) << messages.lastText();
    }
}

}  // namespace
