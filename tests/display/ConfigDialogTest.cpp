// The configuration dialog as laid out, its links opened through a recording opener, and how it closes.
#include "host/LinkTargets.h"
#include "host/TFormConfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace orvalde {
namespace {

class RecordingLinks final : public LinkOpener {
public:
    void OpenLink(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

class ConfigDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QWidget* Control(const char* name) { return dialog.findChild<QWidget*>(name); }

    RecordingLinks links;
    TFormConfig dialog{links};
};

TEST_F(ConfigDialog, ControlsSitWhereTheyAreLaidOut) {
    EXPECT_EQ(dialog.windowTitle(), "Config");
    EXPECT_EQ(dialog.size(), QSize(451, 309));
    EXPECT_EQ(dialog.pos(), QPoint(435, 166));
    struct Case {
        const char* name;
        const char* parent;
        QRect bounds;  // in the parent; a zero size means sized to its caption
    };
    // Panel2's children count from inside its one-pixel border line.
    const Case cases[] = {
        {"Panel1", "FormConfig", {0, 0, 451, 309}}, {"Panel2", "Panel1", {1, 1, 449, 144}},
        {"Panel3", "Panel1", {1, 145, 449, 163}},   {"LabelSite", "Panel2", {375, 10, 0, 0}},
        {"LabelMail", "Panel2", {281, 33, 0, 0}},   {"Bevel2", "Panel2", {62, 103, 314, 24}},
        {"Label1", "Panel2", {67, 107, 0, 0}},      {"Button2", "Panel3", {180, 123, 75, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), c.parent);
        EXPECT_EQ(control->pos(), c.bounds.topLeft());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_NEAR(control->width(), label->fontMetrics().horizontalAdvance(label->text()), 3);
            EXPECT_GE(control->height(), label->fontMetrics().height());
        } else {
            EXPECT_EQ(control->size(), c.bounds.size());
        }
    }
    EXPECT_TRUE(dialog.Bevel2->geometry().contains(dialog.Label1->geometry())) << "Label1 lies inside its frame";
}

TEST_F(ConfigDialog, CaptionsFontsColoursHintsAndCursors) {
    EXPECT_EQ(dialog.LabelSite->text(), "Home Site");
    EXPECT_EQ(dialog.LabelMail->text(), QString::fromUtf8(ContactAddress));
    EXPECT_EQ(dialog.Label1->text(), "Download more screensavers from our home page");
    EXPECT_EQ(dialog.Button2->text(), "Close");

    EXPECT_EQ(dialog.font().pixelSize(), 11);
    EXPECT_EQ(dialog.Button2->font().pixelSize(), 11);
    for (QLabel* label : {dialog.LabelSite, dialog.LabelMail, dialog.Label1}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->font().underline(), label != dialog.Label1);
        EXPECT_FALSE(label->autoFillBackground()) << "labels are transparent";
    }
    EXPECT_EQ(dialog.LabelSite->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(dialog.LabelMail->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), dialog.palette().color(QPalette::Button));

    // Drawn: money green inside Panel2, the button face on Panel3, navy in the site link's letters.
    const QImage shown = dialog.grab().toImage();
    EXPECT_EQ(shown.pixelColor(dialog.Panel2->mapTo(&dialog, QPoint(20, 70))), QColor(192, 220, 192));
    EXPECT_EQ(shown.pixelColor(dialog.Panel3->mapTo(&dialog, QPoint(20, 20))),
              dialog.palette().color(QPalette::Button));
    int navy = 0;
    const QRect site(dialog.LabelSite->mapTo(&dialog, QPoint(0, 0)), dialog.LabelSite->size());
    for (int y = site.top(); y <= site.bottom(); ++y) {
        for (int x = site.left(); x <= site.right(); ++x) navy += shown.pixelColor(x, y) == QColor(0, 0, 128);
    }
    EXPECT_GT(navy, 20);

    EXPECT_FALSE(dialog.LabelSite->toolTip().isEmpty());
    EXPECT_EQ(dialog.LabelMail->toolTip(), "send E-Mail");
    EXPECT_EQ(dialog.Label1->toolTip(), "go to home page");
    EXPECT_TRUE(dialog.Button2->toolTip().isEmpty());
    for (const char* name : {"LabelSite", "LabelMail", "Bevel2", "Label1", "Button2"}) {
        EXPECT_EQ(Control(name)->cursor().shape(), Qt::PointingHandCursor) << name;
    }

    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST_F(ConfigDialog, OnlyTheCloseButtonTakesTheFocus) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, widget == dialog.Button2);
    }
}

TEST_F(ConfigDialog, LinksOpenTheirTargetsAndTheDialogStays) {
    QTest::mouseClick(dialog.LabelSite, Qt::LeftButton);
    QTest::mouseClick(dialog.Label1, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseClick(dialog.LabelMail, Qt::LeftButton);
    // The raised frame around Label1 does nothing of its own; a press that leaves a label is no click.
    QTest::mouseClick(dialog.Bevel2, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mousePress(dialog.LabelSite, Qt::LeftButton);
    QTest::mouseRelease(dialog.LabelSite, Qt::LeftButton, {}, QPoint(-30, 40));
    QTest::mouseClick(dialog.LabelSite, Qt::RightButton);

    const std::vector<std::string> expected{HomePageUrl, HomePageUrl, std::string("mailto:") + ContactAddress};
    EXPECT_EQ(links.opened, expected);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ConfigDialog, ResizingStretchesThePanelsAndLeavesTheControlsInPlace) {
    dialog.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(dialog.Panel2->geometry(), QRect(1, 1, 698, 144));
    EXPECT_EQ(dialog.Panel3->geometry(), QRect(1, 145, 698, 354));
    EXPECT_EQ(dialog.LabelSite->pos(), QPoint(375, 10));
    EXPECT_EQ(dialog.Button2->pos(), QPoint(180, 123));
}

TEST_F(ConfigDialog, CloseButtonAndCloseBoxEndTheModalLoopButEscapeDoesNot) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();

    QTimer::singleShot(0, &dialog, [this] { QTest::mouseClick(dialog.Button2, Qt::LeftButton); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());

    QTimer::singleShot(0, &dialog, [this] { dialog.close(); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(links.opened.empty());
}

}  // namespace
}  // namespace orvalde
