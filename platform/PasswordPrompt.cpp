#include "platform/PasswordPrompt.h"

#include "platform/DialogOverSaver.h"
#include "platform/ProgramFolder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvalde {

namespace {

// Holds the typed password in a SecretText instead of a line edit, whose text and undo history
// cannot be wiped.
class SecretField : public QWidget {
public:
    explicit SecretField(SecretText& text) : text_(text) {
        setObjectName("PasswordField");
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(240, fontMetrics().height() + 10);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Backspace) {
            text_.RemoveLast();
        } else if (!Typed(*event)) {
            event->ignore();  // Enter and Escape go on to the dialog
            return;
        } else {
            QByteArray utf8 = event->text().toUtf8();
            text_.Append({utf8.constData(), static_cast<std::size_t>(utf8.size())});
            WipeMemory(utf8.data(), static_cast<std::size_t>(utf8.size()));
        }
        update();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Text));
        const QString dots(static_cast<qsizetype>(text_.Characters()), QChar(0x25CF));
        painter.drawText(rect().adjusted(5, 0, -5, 0), Qt::AlignVCenter | Qt::AlignLeft, dots);
    }

private:
    static bool Typed(const QKeyEvent& event) {
        if (event.text().isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        return event.text().front().isPrint();
    }

    SecretText& text_;
};

class PasswordDialog : public QDialog {
public:
    PasswordDialog(const QString& question, SecretText& answer) {
        setObjectName("PasswordPrompt");
        setWindowTitle(QString::fromStdString(ApplicationTitle(RunningProgramPath())));
        setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
        // Modal to no window: the saver's window below keeps getting the keys typed before the prompt
        // had the focus, and hands them on to it (platform/TypeAhead).
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(question.trimmed().isEmpty() ? QStringLiteral("Password:") : question.trimmed()));
        auto* field = new SecretField(answer);
        layout->addWidget(field);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        field->setFocus();
    }
};

}  // namespace

bool AskPassword(const std::string& question, SecretText& answer) {
    answer.Clear();
    PasswordDialog dialog(QString::fromStdString(question), answer);
    if (ExecOverSaver(dialog) == QDialog::Accepted) return true;
    answer.Clear();
    return false;
}

}  // namespace orvalde
