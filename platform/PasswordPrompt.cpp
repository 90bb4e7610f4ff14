#include "platform/PasswordPrompt.h"

#include "platform/DialogOverSaver.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace orvalde {

namespace {

// Holds the typed password in a SecretText instead of a line edit, whose text and undo history
// cannot be wiped. Without a text it shows an empty field.
class SecretField : public QWidget {
public:
    SecretField() {
        setObjectName("PasswordField");
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(240, fontMetrics().height() + 10);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    void TypeInto(SecretText* text) {
        text_ = text;
        update();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (text_ == nullptr) {
            event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            text_->RemoveLast();
        } else if (!Typed(*event)) {
            event->ignore();  // Enter and Escape go on to the dialog
            return;
        } else {
            QByteArray utf8 = event->text().toUtf8();
            text_->Append({utf8.constData(), static_cast<std::size_t>(utf8.size())});
            WipeMemory(utf8.data(), static_cast<std::size_t>(utf8.size()));
        }
        update();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (text_ == nullptr) return;
        painter.setPen(palette().color(QPalette::Text));
        const QString dots(static_cast<qsizetype>(text_->Characters()), QChar(0x25CF));
        painter.drawText(rect().adjusted(5, 0, -5, 0), Qt::AlignVCenter | Qt::AlignLeft, dots);
    }

private:
    static bool Typed(const QKeyEvent& event) {
        if (event.text().isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        return event.text().front().isPrint();
    }

    SecretText* text_ = nullptr;
};

QLabel* PlainLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Runs its own event loop instead of exec(), which hides the dialog when it is answered: it stays up
// while the answer is checked.
class PasswordDialog : public QDialog {
public:
    PasswordDialog(const QString& notice, QWidget* over) : QDialog(over) {
        setObjectName("PasswordPrompt");
        setWindowTitle(QString::fromStdString(ApplicationTitle(RunningProgramPath())));
        setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
        // Modal to its parent, where it has one; where it takes every key, not modal at all.
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        notice_ = PlainLabel(notice, "PasswordNotice");
        notice_->setMinimumWidth(360);
        notice_->setVisible(!notice.isEmpty());
        layout->addWidget(notice_);
        question_ = new QLabel;
        layout->addWidget(question_);
        field_ = new SecretField;
        layout->addWidget(field_);
        message_ = PlainLabel({}, "PasswordMessage");
        message_->hide();
        layout->addWidget(message_);
        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons_);
        connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    bool Ask(const QString& question, SecretText& answer) {
        // Keys typed while a previous answer was checked are still on their way: they count for nothing.
        if (isVisible()) QApplication::processEvents();
        question_->setText(question.trimmed().isEmpty() ? QStringLiteral("Password:") : question.trimmed());
        Show({});
        field_->TypeInto(&answer);
        field_->setFocus();
        setResult(Rejected);
        loop_.exec();
        field_->TypeInto(nullptr);
        if (result() == Accepted) {
            Show(QStringLiteral("Checking\u2026"));
            repaint();
        } else {
            hide();
        }
        // Drawn, or gone, now: the check holds the main thread until it has decided.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return result() == Accepted;
    }

    void Tell(const QString& message, int milliseconds) {
        Show(message);
        QTimer::singleShot(milliseconds, &loop_, &QEventLoop::quit);
        loop_.exec();
    }

    void done(int result) override {
        setResult(result);
        loop_.quit();
    }

protected:
    // While it checks or tells, no key answers, dismisses or types anything.
    void keyPressEvent(QKeyEvent* event) override {
        if (message_->isVisible()) return;
        QDialog::keyPressEvent(event);
    }

private:
    // Asking without a message; checking or telling with one, in the field's place.
    void Show(const QString& message) {
        const bool asking = message.isEmpty();
        message_->setText(message);
        message_->setVisible(!asking);
        field_->setVisible(asking);
        buttons_->setEnabled(asking);
        if (!isVisible()) {
            show();
            raise();
            activateWindow();
        }
    }

    QLabel* notice_ = nullptr;
    QLabel* question_ = nullptr;
    SecretField* field_ = nullptr;
    QLabel* message_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QEventLoop loop_;
};

// Where dialogs over the saver take its keys (Wayland), a child of the window the key was typed on: a
// compositor shows and focuses a new window over a full-screen one only when it is that window's child,
// and only on its output. Elsewhere a window of its own, modal to no window, so that the saver's window
// keeps getting the keys typed before the prompt had the focus and hands them on (platform/TypeAhead).
// The cursor shows over it: the saver hides it, and the prompt is answered with it.
PasswordPrompt::PasswordPrompt(const std::string& notice)
    : dialog_(std::make_unique<PasswordDialog>(
          QString::fromStdString(notice), DialogsOverSaver::TakeTheKeys() ? QApplication::activeWindow() : nullptr)),
      over_(std::make_unique<DialogOverSaver>(*dialog_)) {}

PasswordPrompt::~PasswordPrompt() = default;

bool PasswordPrompt::Ask(const std::string& question, SecretText& answer) {
    answer.Clear();
    if (dialog_->Ask(QString::fromStdString(question), answer)) return true;
    answer.Clear();
    return false;
}

void PasswordPrompt::Tell(const std::string& message, int milliseconds) {
    dialog_->Tell(QString::fromStdString(message), milliseconds);
}

}  // namespace orvalde
