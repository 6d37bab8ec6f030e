// What Windows tells the program of itself and its user.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include <vcl/SysUtils.h>
#include <vcl/win32/Text.h>

// Checks what the vcl functions report of the running program, its folders and its text against
// the file system, the environment and fixed pairs of strings. Folder and file names come back as
// UTF-8, so they go through Wide before they become paths: on Windows a path built from a narrow
// string is read in the ANSI code page.
TEST(PlatformFacts, NameTheRunningProgramAndTheFolderItIsIn)
{
    EXPECT_EQ(vcl::ProgramFileName(), "PlatformTest.exe");
    const std::filesystem::path Folder(vcl::win32::Wide(vcl::ProgramFolder()));
    EXPECT_TRUE(Folder.is_absolute()) << vcl::ProgramFolder();
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder / vcl::win32::Wide(vcl::ProgramFileName())));
}

TEST(PlatformFacts, TheUserConfigFolderIsTheUsersRoamingApplicationData)
{
    const std::filesystem::path Found(vcl::win32::Wide(vcl::UserConfigFolder()));
    EXPECT_TRUE(Found.is_absolute()) << vcl::UserConfigFolder();
    EXPECT_TRUE(std::filesystem::is_directory(Found)) << vcl::UserConfigFolder();
    wchar_t AppData[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(L"APPDATA", AppData, MAX_PATH), 0u);
    // Compares the folders on disk, so another spelling of the same path passes.
    EXPECT_TRUE(std::filesystem::equivalent(Found, AppData));
}

// Every text crosses as UTF-8 both ways; what is not UTF-8 becomes U+FFFD
// rather than being dropped or cut short.
TEST(TextAcrossTheBoundary, IsUtf8BothWays)
{
    struct Row {
        std::string Narrow;
        std::wstring Wide;
    };
    // The last row gives its lengths, or each text would end at its zero.
    const Row Table[] = {
        {"", L""},
        {"Radixmill", L"Radixmill"},
        {"\xC3\xA9" "12", L"\u00E912"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Row& Row : Table) {
        EXPECT_EQ(vcl::win32::Wide(Row.Narrow), Row.Wide) << Row.Narrow;
        EXPECT_EQ(vcl::win32::Narrow(Row.Wide), Row.Narrow) << Row.Narrow;
    }
    EXPECT_EQ(vcl::win32::Wide("a\xFF" "b"), L"a\uFFFDb");
    // A lone surrogate is no character, so it becomes EF BF BD, U+FFFD in UTF-8.
    EXPECT_EQ(vcl::win32::Narrow(L"a\xD800" L"b"), "a\xEF\xBF\xBD" "b");
}
