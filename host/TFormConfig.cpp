#include "host/TFormConfig.h"

#include "host/LinkTargets.h"
#include "platform/DialogSize.h"

#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace orvalde {

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QColor kNavy(0, 0, 128);

// The system's sans face at a character height in pixels, standing in for MS Sans Serif.
QFont SansFont(int pixelHeight, bool underlined = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setUnderline(underlined);
    return font;
}

// A label that runs its click handler when the left button is pressed and released over it.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
    std::function<void()> Clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (click && Clicked) Clicked();
    }

private:
    bool pressed_ = false;
};

// A label in its colour and font at (x, y), as wide as its caption.
ClickLabel* PlaceLabel(QWidget* parent, const char* name, const QString& caption, QColor color, bool underlined,
                       const char* hint, QPoint at) {
    auto* label = new ClickLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(SansFont(13, underlined));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    label->setGeometry(QRect(at, label->sizeHint()));
    return label;
}

// Narrows a label's letters until its caption fits the width, for a sans face wider than the one designed for.
void NarrowToFit(QLabel* label, int width) {
    QFont font = label->font();
    for (int stretch = 99; label->sizeHint().width() > width && stretch >= 50; --stretch) {
        font.setStretch(stretch);
        label->setFont(font);
    }
    label->resize(label->sizeHint());
}

// Positions inside a bordered panel count from inside its border line.
QPoint InsideBorder(const QFrame* panel, int x, int y) { return panel->contentsRect().topLeft() + QPoint(x, y); }

// The dialog's own 32 x 32, 256-colour icon: a small gold clock face on bronze.
QIcon ConfigIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(232, 190, 92), 2.5));
    painter.setBrush(QColor(70, 42, 18));
    painter.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    painter.setPen(QPen(QColor(250, 222, 140), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 16), QPointF(16, 7));
    painter.drawLine(QPointF(16, 16), QPointF(22.5, 19.5));
    painter.end();
    return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8)));
}

}  // namespace

TFormConfig::TFormConfig(LinkOpener& links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      links_(links) {
    setObjectName("FormConfig");
    setWindowTitle("Config");
    setWindowIcon(ConfigIcon());
    setFont(SansFont(11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Panel1);

    // Panel2 keeps its height at the top inside Panel1's bevel; Panel3 takes the rest.
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel2->setLineWidth(1);
    Panel2->setFixedHeight(144);
    QPalette green = Panel2->palette();
    green.setColor(QPalette::Window, kMoneyGreen);
    Panel2->setPalette(green);
    Panel2->setAutoFillBackground(true);
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setLineWidth(2);
    auto* stack = new QVBoxLayout(Panel1);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(Panel2);
    stack->addWidget(Panel3, 1);

    auto* site = PlaceLabel(Panel2, "LabelSite", "Home Site", kNavy, true, "Orvalde home site",
                            InsideBorder(Panel2, 374, 9));
    site->Clicked = [this] { LabelSiteClick(); };
    LabelSite = site;
    auto* mail = PlaceLabel(Panel2, "LabelMail", QString::fromUtf8(ContactAddress), kNavy, true, "send E-Mail",
                            InsideBorder(Panel2, 280, 32));
    mail->Clicked = [this] { LabelMailClick(); };
    LabelMail = mail;
    // Made before Label1, so the label lies over its frame; a click on the frame alone does nothing.
    Bevel2 = new QFrame(Panel2);
    Bevel2->setObjectName("Bevel2");
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Raised);
    Bevel2->setLineWidth(1);
    Bevel2->setMidLineWidth(0);
    Bevel2->setGeometry(QRect(InsideBorder(Panel2, 61, 102), QSize(314, 24)));
    Bevel2->setCursor(Qt::PointingHandCursor);
    auto* download = PlaceLabel(Panel2, "Label1", "Download more screensavers from our home page",
                                palette().color(QPalette::Active, QPalette::Highlight), false, "go to home page",
                                InsideBorder(Panel2, 66, 106));
    NarrowToFit(download, 303);  // it stays inside its frame
    download->Clicked = [this] { LabelSiteClick(); };
    Label1 = download;

    Button2 = new QPushButton("Close", Panel3);
    Button2->setObjectName("Button2");
    Button2->setGeometry(180, 123, 75, 25);
    Button2->setCursor(Qt::PointingHandCursor);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    SizeDialogForTheDesktop(*this, QSize(451, 309));
    move(435, 166);
}

void TFormConfig::Button2Click() { close(); }

void TFormConfig::LabelMailClick() { links_.OpenLink(std::string("mailto:") + ContactAddress); }

void TFormConfig::LabelSiteClick() { links_.OpenLink(HomePageUrl); }

void TFormConfig::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace orvalde
