/*
 * Checks that a slider and the line edit bound to it follow each other, with slider positions
 * counted in hundredths of the number shown. Typed text moves the slider; keys and page clicks
 * start from the number in the edit, add a step, clamp the result and put it into both controls.
 * Some notifications are sent straight to syncEdit, where line and range-end codes leave
 * sliderEditGuard at 1 until EndTrack clears it. The guard lives outside the widgets, so several
 * tests check that it is back at 0 after a gesture.
 */
#include "foundation/widgets/CQelSlider.h"
#include "WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A slider and its edit partner for a two-decimal field.
struct SliderPair {
    QWidget dialog;
    // Both controls start without a parent; the layout hands them to dialog, whose destructor
    // deletes them.
    CQelSlider* slider = new CQelSlider;
    QLineEdit* edit = new QLineEdit;
    explicit SliderPair(int maximum = 1000)
    {
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(slider);
        slider->setRange(0, maximum);
        slider->attachEdit(edit, 100, "%.2f");
        dialog.show();
        slider->setFocus();
    }
};

TEST(CQelSlider, RightKeyStepsFromTheEditValue)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("2.50"));
    EXPECT_EQ(p.slider->value(), 250) << "typing moves the slider";
    QTest::keyClick(p.slider, Qt::Key_Right);
    EXPECT_EQ(p.edit->text(), QStringLiteral("2.51"));
    EXPECT_EQ(p.slider->value(), 251);
    EXPECT_EQ(sliderEditGuard, 0);
    QTest::keyClick(p.slider, Qt::Key_Down);
    EXPECT_EQ(p.edit->text(), QStringLiteral("2.50"));
    EXPECT_EQ(p.slider->value(), 250);
}

TEST(CQelSlider, PageUpShowsTheClampedValue)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("9.99"));
    // A page is a fifth of the range, so 999 + 200 = 1199 is cut to the maximum of 1000.
    QTest::keyPress(p.slider, Qt::Key_PageUp);
    EXPECT_EQ(p.edit->text(), QStringLiteral("10.00"));
    EXPECT_EQ(p.slider->value(), 1000) << "asked for 1199, kept inside the range";
    QTest::keyRelease(p.slider, Qt::Key_PageUp);
    EXPECT_EQ(p.edit->text(), QStringLiteral("10.00"));
}

TEST(CQelSlider, KeyStepsStopAtTheWholeRangeEnd)
{
    SliderPair p(1234);
    p.edit->setText(QStringLiteral("11.00"));
    QTest::keyPress(p.slider, Qt::Key_End);
    EXPECT_EQ(p.edit->text(), QStringLiteral("12.00")) << "the maximum is 1234 / 100 in integers";
    EXPECT_EQ(p.slider->value(), 1200);
    QTest::keyRelease(p.slider, Qt::Key_End);
    QTest::keyClick(p.slider, Qt::Key_Home);
    EXPECT_EQ(p.edit->text(), QStringLiteral("0.00"));
}

TEST(CQelSlider, DraggingTheThumbShowsItsPosition)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("1.00"));
    p.slider->setSliderDown(true);
    // While the thumb is marked as held, Qt emits sliderMoved for a new position, so the edit
    // follows before the release.
    p.slider->setSliderPosition(437);
    EXPECT_EQ(p.edit->text(), QStringLiteral("4.37"));
    p.slider->setSliderDown(false);
    EXPECT_EQ(p.slider->value(), 437);
}

TEST(CQelSlider, LineNotificationsWithoutKeyLeaveTheEdit)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("3.00"));
    p.slider->setValue(512);
    // With its signals blocked the edit goes back to 3.00 while the slider stays at 512. The two
    // now disagree, which shows whether a notification touched the edit.
    p.edit->blockSignals(true);
    p.edit->setText(QStringLiteral("3.00"));
    p.edit->blockSignals(false);
    for (int code : {CQelSlider::LineUp, CQelSlider::LineDown, CQelSlider::Top, CQelSlider::Bottom}) {
        p.slider->syncEdit(100, "%.2f", p.edit, code);
        EXPECT_EQ(p.edit->text(), QStringLiteral("3.00")) << code;
        EXPECT_EQ(sliderEditGuard, 1) << code;
    }
    p.slider->syncEdit(100, "%.2f", p.edit, CQelSlider::EndTrack);
    EXPECT_EQ(p.edit->text(), QStringLiteral("5.12"));
    EXPECT_EQ(sliderEditGuard, 0);
}

TEST(CQelSlider, TextThatIsNoNumberCountsAsZero)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("abc"));
    QTest::keyPress(p.slider, Qt::Key_Right);
    EXPECT_EQ(p.edit->text(), QStringLiteral("0.01"));
    EXPECT_EQ(p.slider->value(), 1);
    QTest::keyRelease(p.slider, Qt::Key_Right);
}

TEST(CQelSlider, PageClicksStepByAFifthOfTheRange)
{
    SliderPair p;
    p.edit->setText(QStringLiteral("1.00"));
    // As a notification PageDown raises the number, here by 1000 / 5 = 200 positions, and PageUp
    // lowers it; the PageUp key raises it.
    p.slider->syncEdit(100, "%.2f", p.edit, CQelSlider::PageDown);
    EXPECT_EQ(p.edit->text(), QStringLiteral("3.00"));
    EXPECT_EQ(p.slider->value(), 300);
    p.slider->syncEdit(100, "%.2f", p.edit, CQelSlider::PageUp);
    p.slider->syncEdit(100, "%.2f", p.edit, CQelSlider::PageUp);
    EXPECT_EQ(p.edit->text(), QStringLiteral("0.00")) << "shown clamped to the minimum";
    EXPECT_EQ(p.slider->value(), 0);
}

TEST(CQelSlider, AClickBesideTheThumbPagesByAFifthOfTheRange)
{
    SliderPair p;
    // The width leaves room on both sides of a thumb near the start of the range, so clicks 5
    // pixels from either end miss it.
    p.dialog.resize(600, 50);
    processEvents();
    p.edit->setText(QStringLiteral("1.00"));
    ASSERT_EQ(p.slider->value(), 100);
    // Right of the thumb: a page down, a fifth of the range (10.00 / 5) added to the edit's value.
    QTest::mouseClick(p.slider, Qt::LeftButton, {}, QPoint(p.slider->width() - 5, p.slider->height() / 2));
    EXPECT_EQ(p.edit->text(), QStringLiteral("3.00"));
    EXPECT_EQ(p.slider->value(), 300);
    EXPECT_EQ(sliderEditGuard, 0);
    QTest::mouseClick(p.slider, Qt::LeftButton, {}, QPoint(5, p.slider->height() / 2));
    EXPECT_EQ(p.edit->text(), QStringLiteral("1.00"));
    EXPECT_EQ(p.slider->value(), 100);
}

}  // namespace
