// The vehicle menu's aerodynamic drag and body torsion dialogs over a fake shell, on the
// offscreen platform: what they show in the user's dimensions basis, what OK checks (every
// surface shown that is in use by its box at OK) and stores, and Cancel.
#include "app/api/tests/FakeShellServices.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "editors/chassis/dialogs/CAeroDynamicDragDlg.h"
#include "editors/chassis/dialogs/CBodyTorsionDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

void typeIntoBox(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void chooseSurface(CAeroDynamicDragDlg& dialog, int index)
{
    auto* list = dialog.control<QComboBox>(CAeroDynamicDragDlg::IDC_SURFACE);
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

QString boxText(QWidget* dialog, int id)
{
    return dialog->findChild<QLineEdit*>(QString::number(id))->text();
}

class BodyDialogsTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
};

}  // namespace

TEST_F(BodyDialogsTest, DragShowsTheFrontOfANewVehicleAndAnUnchangedOkStoresTheSameBytes)
{
    VeDrag drag;
    drag.sets[0].press[0] = 100;
    CAeroDynamicDragDlg dialog(drag, "Car", BasisOffset(-5, 0, 0));
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehDragTitle") + "Car");
    EXPECT_EQ(dialog.control<QComboBox>(CAeroDynamicDragDlg::IDC_SURFACE)->currentText(), QStringLiteral("Front"));
    EXPECT_TRUE(dialog.control<QCheckBox>(CAeroDynamicDragDlg::IDC_INSTALLED)->isChecked());
    EXPECT_EQ(boxText(&dialog, CAeroDynamicDragDlg::IDC_DRAG), QStringLiteral("0.400"));
    // 105 in in the US display units of lengths (ft).
    EXPECT_EQ(boxText(&dialog, CAeroDynamicDragDlg::IDC_X), QStringLiteral("8.75"));
    // Back and forth through the surfaces, then OK: the bytes as they were.
    for (int s : {3, 6, 0, 7, 0})
        chooseSurface(dialog, s);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(std::memcmp(&dialog.record(), &drag, sizeof drag), 0);
}

// A stored surface past the eight shows the first, said in the language file's words.
TEST_F(BodyDialogsTest, ADamagedSurfaceIndexIsSaidInTheLanguageFilesWords)
{
    language.table.findNode("WrDragSurfaceShown")->text = "Surface %d is not there.";
    VeDrag drag;
    drag.current = 11;
    CAeroDynamicDragDlg dialog(drag, "Car", BasisOffset());
    EXPECT_EQ(dialog.shownSurface(), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {"Surface 11 is not there."}));
}

TEST_F(BodyDialogsTest, DragChecksEverySurfaceInUseByItsBoxAtOk)
{
    VeDrag drag;
    CAeroDynamicDragDlg dialog(drag, "Car", BasisOffset());
    // The front device switched on with a drag coefficient of 5: refused, its box focused.
    chooseSurface(dialog, 6);
    auto* installed = dialog.control<QCheckBox>(CAeroDynamicDragDlg::IDC_INSTALLED);
    installed->setChecked(true);
    typeIntoBox(&dialog, CAeroDynamicDragDlg::IDC_DRAG, QStringLiteral("5"));
    // Left for the back: OK still shows the front device and its refused box.
    chooseSurface(dialog, 2);
    dialog.show();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.lastText().rfind("Error : Drag coefficient is out of range", 0), 0u) << messages.lastText();
    EXPECT_EQ(dialog.shownSurface(), 6);
    EXPECT_EQ(dialog.focusWidget(), dialog.control(CAeroDynamicDragDlg::IDC_DRAG));
    // Selected, so retyping replaces it rather than appending.
    EXPECT_EQ(dialog.control<QLineEdit>(CAeroDynamicDragDlg::IDC_DRAG)->selectedText(), QStringLiteral("5.000"));
    // Switched off again, it no longer stops OK and keeps what was typed.
    installed->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.record().sets[6].isUsed, 0);
    EXPECT_FLOAT_EQ(dialog.record().sets[6].airDrag, 5);
    EXPECT_EQ(dialog.record().current, 6);
}

TEST_F(BodyDialogsTest, TorsionShowsTheAxisInTheBasisAndTheLayerStoresOnlyOnOk)
{
    VeTorsionData torsion;
    torsion.frameAxisZ = 10;
    CBodyTorsionDlg dialog(torsion, "Car", BasisOffset(0, 0, 3));
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("VehicleTorsionTitle") + "Car");
    // 7 in in feet.
    EXPECT_EQ(boxText(&dialog, CBodyTorsionDlg::IDC_AXIS), QStringLiteral("0.58"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(std::memcmp(&dialog.record(), &torsion, sizeof torsion), 0);

    // Through the layer: Cancel leaves the record, OK writes it.
    VehicleManager vehicles;
    auto* car = new VehicleNode;
    car->setName("Car");
    vehicles.addNode(car);
    vehicles.setCurrentId(car->id());
    apitest::FakeShellServices shell;
    shell.vehicles = &vehicles;
    ChassisLayer layer(shell);
    auto answer = [](std::function<void(CBodyTorsionDlg*)> act) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* found = qobject_cast<CBodyTorsionDlg*>(QApplication::activeModalWidget());
            if (!found || !found->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(found);
        });
        poll->start();
    };
    answer([](CBodyTorsionDlg* d) {
        typeIntoBox(d, CBodyTorsionDlg::IDC_AXIS, QStringLiteral("1"));
        d->reject();
    });
    VeTorsionData record = torsion;
    EXPECT_FALSE(layer.bodyTorsion(nullptr, record));
    EXPECT_FLOAT_EQ(record.frameAxisZ, 10);
    answer([](CBodyTorsionDlg* d) {
        typeIntoBox(d, CBodyTorsionDlg::IDC_AXIS, QStringLiteral("1"));
        d->accept();
    });
    EXPECT_TRUE(layer.bodyTorsion(nullptr, record));
    EXPECT_FLOAT_EQ(record.frameAxisZ, 12);
}
