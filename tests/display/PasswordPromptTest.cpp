// The password prompt: typing goes into the secret buffer as dots, Enter answers, Escape dismisses; a
// notice above the question, and a short message in the field's place.
#include "platform/PasswordPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvalde {
namespace {

QWidget* Prompt() { return QApplication::activeModalWidget(); }

// Types into the prompt once it is up, then closes it with the last key.
void WhenThePromptIsUp(const std::function<void(QWidget& prompt)>& typing) {
    QTimer::singleShot(0, [typing] {
        QWidget* prompt = Prompt();
        if (prompt == nullptr) {
            ADD_FAILURE() << "no modal prompt";
            return;
        }
        EXPECT_TRUE(prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        typing(*prompt);
    });
}

QString LabelText(QWidget& prompt, const char* name) {
    const QLabel* label = prompt.findChild<QLabel*>(name);
    return label != nullptr && label->isVisible() ? label->text() : QString();
}

TEST(PasswordPrompt, TypedTextIsTheAnswerAndEscapeDismissesIt) {
    struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; };
    struct Case { const char* name; const char* typed; std::vector<Key> keys; bool answered; const char* answer; };
    const Case cases[] = {
        {"enter answers", "right horse", {{Qt::Key_Return, {}}}, true, "right horse"},
        {"backspace takes back one character", "horsey", {{Qt::Key_Backspace, {}}, {Qt::Key_Return, {}}}, true, "horse"},
        {"escape dismisses", "horse", {{Qt::Key_Escape, {}}}, false, ""},
        // Commands, not characters: typed into the word they would make it one no one can type again.
        {"alt with a letter types nothing", "horse", {{Qt::Key_S, Qt::AltModifier}, {Qt::Key_Return, {}}}, true, "horse"},
        {"ctrl with a letter types nothing", "horse", {{Qt::Key_S, Qt::ControlModifier}, {Qt::Key_Return, {}}}, true,
         "horse"},
        {"ctrl and alt with a letter type nothing", "horse",
         {{Qt::Key_S, Qt::ControlModifier | Qt::AltModifier}, {Qt::Key_Return, {}}}, true, "horse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenThePromptIsUp([&c](QWidget& prompt) {
            QWidget* field = prompt.findChild<QWidget*>("PasswordField");
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, c.typed);
            for (const Key& key : c.keys) QTest::keyClick(field, key.key, key.modifiers);
        });
        SecretText answer;
        PasswordPrompt prompt;
        EXPECT_EQ(prompt.Ask("Password: ", answer), c.answered);
        EXPECT_STREQ(answer.CString(), c.answer);
    }
}

// Answered, the prompt stays up while the answer is checked, takes no key, and can say the answer was
// wrong in the field's place, where no dot of the word is left.
TEST(PasswordPrompt, StaysUpWhileCheckingAndTellsAMessageInTheFieldsPlace) {
    PasswordPrompt prompt("The settings cannot be read (Desktop.ini: not a regular file), so the password is asked.");
    SecretText answer;
    WhenThePromptIsUp([](QWidget& up) {
        EXPECT_EQ(LabelText(up, "PasswordNotice"),
                  "The settings cannot be read (Desktop.ini: not a regular file), so the password is asked.");
        QTest::keyClicks(up.findChild<QWidget*>("PasswordField"), "wrong horse");
        QTest::keyClick(up.findChild<QWidget*>("PasswordField"), Qt::Key_Return);
    });
    ASSERT_TRUE(prompt.Ask("Password: ", answer));
    QWidget* up = Prompt();
    ASSERT_NE(up, nullptr) << "the prompt went while the answer is checked";
    EXPECT_EQ(LabelText(*up, "PasswordMessage"), QString::fromUtf8("Checking\u2026"));

    bool shownWhileTelling = false;
    QTimer::singleShot(100, [&] {
        QWidget* telling = Prompt();
        if (telling == nullptr) return;
        shownWhileTelling = LabelText(*telling, "PasswordMessage") == "Wrong password" &&
                            !telling->findChild<QWidget*>("PasswordField")->isVisible();
        // Escape would end the message early, and a letter would type where nothing is asked.
        QTest::keyClick(telling, Qt::Key_Escape);
        QTest::keyClick(telling, Qt::Key_B);
    });
    QElapsedTimer told;
    told.start();
    prompt.Tell("Wrong password", 600);
    EXPECT_TRUE(shownWhileTelling);
    EXPECT_GE(told.elapsed(), 550) << "a key cut the message short";
}

}  // namespace
}  // namespace orvalde
