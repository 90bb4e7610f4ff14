// The password prompt: typing goes into the secret buffer as dots, Enter answers, Escape dismisses.
#include "platform/PasswordPrompt.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvalde {
namespace {

// Types into the prompt once it is up, then closes it with the last key.
void WhenThePromptIsUp(const std::function<void(QWidget& prompt)>& typing) {
    QTimer::singleShot(0, [typing] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (prompt == nullptr) {
            ADD_FAILURE() << "no modal prompt";
            return;
        }
        EXPECT_TRUE(prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        typing(*prompt);
    });
}

TEST(PasswordPrompt, TypedTextIsTheAnswerAndEscapeDismissesIt) {
    struct Case { const char* name; const char* typed; int backspaces; Qt::Key last; bool answered; const char* answer; };
    const Case cases[] = {
        {"enter answers", "right horse", 0, Qt::Key_Return, true, "right horse"},
        {"backspace takes back one character", "horsey", 1, Qt::Key_Return, true, "horse"},
        {"escape dismisses", "horse", 0, Qt::Key_Escape, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenThePromptIsUp([&c](QWidget& prompt) {
            QWidget* field = prompt.findChild<QWidget*>("PasswordField");
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, c.typed);
            for (int i = 0; i < c.backspaces; ++i) QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, c.last);
        });
        SecretText answer;
        EXPECT_EQ(AskPassword("Password: ", answer), c.answered);
        EXPECT_STREQ(answer.CString(), c.answer);
    }
}

}  // namespace
}  // namespace orvalde
