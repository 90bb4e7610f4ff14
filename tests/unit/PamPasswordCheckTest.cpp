#include "platform/PamPasswordCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace orvalde {
namespace {

// A folder of PAM services for the test, so real PAM runs without touching the system's own.
class PamServiceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvalde-pam-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Succeeds only for the password "right horse", which pam_exec hands over with a closing NUL.
        const std::filesystem::path script = folder_ / "check-password";
        std::ofstream(script) << "#!/bin/bash\nIFS= read -r -d '' password\n[ \"$password\" = 'right horse' ]\n";
        chmod(script.c_str(), 0700);
        Service("permit", "auth required pam_permit.so\n");
        Service("deny", "auth required pam_deny.so\n");
        Service("password", "auth required pam_exec.so expose_authtok quiet " + script.string() + "\n");
        Service("broken", "auth required pam_orvalde_no_such_module.so\n");
        Service("unix", "auth required pam_unix.so\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Service(const std::string& name, const std::string& lines) { std::ofstream(folder_ / name) << lines; }

    std::filesystem::path folder_;
};

TEST_F(PamServiceFolder, RealPamDecidesOnTheAnswerGiven) {
    struct Case {
        const char* name;
        const char* service;
        std::optional<std::string> answer;  // none: the prompt is dismissed
        PasswordVerdict verdict;
        int questions;
        const char* reason;  // part of why the check could not run
    };
    const Case cases[] = {
        {"permit asks nothing", "permit", "anything", PasswordVerdict::Right, 0, ""},
        {"deny refuses", "deny", "anything", PasswordVerdict::Wrong, 0, ""},
        {"right password", "password", "right horse", PasswordVerdict::Right, 1, ""},
        {"wrong password", "password", "wrong horse", PasswordVerdict::Wrong, 1, ""},
        {"empty password", "password", "", PasswordVerdict::Wrong, 1, ""},
        {"prompt dismissed", "password", std::nullopt, PasswordVerdict::Wrong, 1, ""},
        {"no such service: PAM cannot start", "missing", "right horse", PasswordVerdict::Unavailable, 0, "missing"},
        // Refusing every answer in silence would lock the user out without a word.
        {"a module that cannot be loaded", "broken", "right horse", PasswordVerdict::Unavailable, 0, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int questions = 0;
        std::string reason;
        const PasswordVerdict verdict = CheckPasswordWithPam(
            {c.service, folder_.string()}, RunningUserName(),
            [&](const std::string& prompt, SecretText& answer) {
                ++questions;
                EXPECT_FALSE(prompt.empty()) << "PAM's own question is passed on";
                return c.answer && answer.Append(*c.answer);
            },
            &reason);
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(questions, c.questions);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST_F(PamServiceFolder, AUserTheModulesDoNotKnowCannotBeChecked) {
    std::string reason;
    EXPECT_EQ(CheckPasswordWithPam({"unix", folder_.string()}, "orvalde-no-such-user",
                                   [](const std::string&, SecretText& answer) { return answer.Append("x"); }, &reason),
              PasswordVerdict::Unavailable);
    EXPECT_NE(reason.find("not known"), std::string::npos) << reason;
}

TEST_F(PamServiceFolder, WithoutAUserNameTheCheckCannotStart) {
    EXPECT_FALSE(RunningUserName().empty());
    std::string reason;
    EXPECT_EQ(CheckPasswordWithPam({"permit", folder_.string()}, "", [](const std::string&, SecretText&) { return true; },
                                   &reason),
              PasswordVerdict::Unavailable);
    EXPECT_NE(reason.find("no account entry"), std::string::npos) << reason;
}

TEST(SecretText, KeepsWholeCharactersWithinItsCapacityAndWipesOnClear) {
    SecretText text;
    EXPECT_TRUE(text.Append("pa"));
    EXPECT_TRUE(text.Append("\xC3\xA9"));  // é, two bytes
    EXPECT_EQ(text.Characters(), 3u);
    text.RemoveLast();
    EXPECT_STREQ(text.CString(), "pa");
    text.RemoveLast();
    text.RemoveLast();
    text.RemoveLast();
    EXPECT_EQ(text.Size(), 0u);
    EXPECT_TRUE(text.Append(std::string(SecretText::kCapacity, 'x')));
    EXPECT_FALSE(text.Append("y")) << "full";
    EXPECT_EQ(text.Size(), SecretText::kCapacity);
    const char* memory = text.CString();
    text.Clear();
    EXPECT_EQ(std::string(memory, SecretText::kCapacity), std::string(SecretText::kCapacity, '\0'));
}

}  // namespace
}  // namespace orvalde
