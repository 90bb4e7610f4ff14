#pragma once

#include "platform/LinkOpener.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace orvalde {

// The configuration dialog: no settings, only the contact address, two links to the home page and a
// Close button; stretching it stretches the panels (its size is fixed on Wayland). Shown modally with
// exec(); closing it by the button or the close box ends the loop.
class TFormConfig : public QDialog {
public:
    explicit TFormConfig(LinkOpener& links, QWidget* parent = nullptr);

    void Button2Click();
    void LabelMailClick();
    void LabelSiteClick();

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* LabelSite = nullptr;
    QLabel* LabelMail = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel3 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    // There is no cancel button, so Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    LinkOpener& links_;
};

}  // namespace orvalde
