// MessageBox: captured texts for tests, and stderr where no box can be shown.
#include "win32_fixture.h"

namespace {

class Win32MessageBoxTest : public Win32Test {
protected:
    void TearDown() override {
        Win32TestCaptureMessageBoxes(false);
        Win32TestClearMessageBoxTexts();
        Win32Test::TearDown();
    }
};

// "ダイレクトグラフィックスの初期化に失敗しました" as the program stores it.
const char kGraphicsFailure[] =
    "\x83\x5F\x83\x43\x83\x8C\x83\x4E\x83\x67\x83\x4F\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4E"
    "\x83\x58\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD";

TEST_F(Win32MessageBoxTest, CaptureRecordsTheBytesAsPassedInOrder) {
    HWND window = MakeWindow(kGameStyle);
    Win32TestCaptureMessageBoxes(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(window, kGraphicsFailure, "", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "[Sound\\title.mid]", "", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing shown while capturing";
    ASSERT_EQ(Win32TestMessageBoxTexts().size(), 2u);
    EXPECT_EQ(Win32TestMessageBoxTexts()[0], kGraphicsFailure);
    EXPECT_EQ(Win32TestMessageBoxTexts()[1], "[Sound\\title.mid]");
    Win32TestClearMessageBoxTexts();
    EXPECT_TRUE(Win32TestMessageBoxTexts().empty());
}

TEST_F(Win32MessageBoxTest, WithNoDisplayTheTextGoesToStderrAsUtf8) {
    HWND window = MakeWindow(kGameStyle);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(window, kGraphicsFailure, "", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(window, "\x8E\xB8\x94\x73", "Tidemark", MB_OK | MB_ICONERROR), IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ダイレクトグラフィックスの初期化に失敗しました\nTidemark: 失敗\n");
    EXPECT_TRUE(Win32TestMessageBoxTexts().empty());
}

}  // namespace
