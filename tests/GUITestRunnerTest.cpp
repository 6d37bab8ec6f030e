// The runner window, driven through its toolbar and keys as a user would.
#include <dunit/GUITestRunner.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "SpyFixture.h"

namespace {

using Calls = std::vector<std::string>;

class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSpy::Log().clear();
        TSpy::SetUpRaises = TSpy::TearDownRaises = false;
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        ASSERT_TRUE(Folder.isValid());
        Open();
    }

    void Open()
    {
        Window = std::make_unique<dunit::TGUITestRunner>(Root, Folder.filePath("Runner.ini"));
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Tree = Window->findChild<QTreeWidget*>("tests");
    }

    QTreeWidgetItem* Item(const QString& Suite, const QString& Case = {}) const
    {
        QTreeWidgetItem* Top = Tree->topLevelItem(0);
        for (int I = 0; I < Top->childCount(); ++I)
            if (Top->child(I)->text(0) == Suite) {
                if (Case.isEmpty())
                    return Top->child(I);
                for (int J = 0; J < Top->child(I)->childCount(); ++J)
                    if (Top->child(I)->child(J)->text(0) == Case)
                        return Top->child(I)->child(J);
            }
        return nullptr;
    }

    QString Counter(const char* Name) const { return Window->findChild<QLabel*>(Name)->text(); }
    void Press(QKeySequence Keys) { QTest::keySequence(Window.get(), Keys); }

    dunit::TTestSuite Root{"Program"};
    QTemporaryDir Folder;
    std::unique_ptr<dunit::TGUITestRunner> Window;
    QTreeWidget* Tree = nullptr;
};

TEST_F(RunnerWindow, ShowsTheTreeAllTickedAndRunsNothingBeforeAsked)
{
    ASSERT_EQ(Tree->topLevelItemCount(), 1);
    QTreeWidgetItem* Top = Tree->topLevelItem(0);
    EXPECT_EQ(Top->text(0), "Program");
    ASSERT_EQ(Top->childCount(), 2);
    EXPECT_EQ(Top->child(0)->text(0), "TSpy");
    EXPECT_EQ(Top->child(1)->text(0), "Other");
    const QStringList Cases{"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(Top->child(0)->child(I)->text(0), Cases[I]);
        EXPECT_EQ(Top->child(0)->child(I)->checkState(0), Qt::Checked);
        EXPECT_TRUE(Top->child(0)->child(I)->text(1).contains("not run"));
    }
    EXPECT_TRUE(TSpy::Log().empty());
    EXPECT_EQ(Counter("testsCount"), "Tests: 8");
    EXPECT_EQ(Counter("runCount"), "Run: 0");
    EXPECT_FALSE(Window->findChild<QAction*>("runFailed")->isEnabled());
}

TEST_F(RunnerWindow, RunRunsOnlyTheTickedCasesAndCountsThem)
{
    Item("Other")->setCheckState(0, Qt::Unchecked); // unticks all its cases
    Item("TSpy", "RaisesStd")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);

    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:Passes", "Passes:TearDown", "FailsCheck:SetUp",
                                  "FailsCheck:FailsCheck", "FailsCheck:TearDown", "RaisesAssertion:SetUp",
                                  "RaisesAssertion:RaisesAssertion", "RaisesAssertion:TearDown"}));
    EXPECT_EQ(Counter("runCount"), "Run: 3");
    EXPECT_EQ(Counter("failuresCount"), "Failures: 1");
    EXPECT_EQ(Counter("errorsCount"), "Errors: 1");
    EXPECT_EQ(Window->findChild<QProgressBar*>("progress")->property("worst").toString(), "red");
    EXPECT_TRUE(Item("TSpy", "Passes")->text(1).contains("passed"));
    EXPECT_TRUE(Item("TSpy", "FailsCheck")->text(1).contains("failed"));
    EXPECT_TRUE(Item("TSpy", "RaisesAssertion")->text(1).contains("error"));
    EXPECT_TRUE(Item("TSpy", "RaisesStd")->text(1).contains("not run"));

    auto* Results = Window->findChild<QTreeWidget*>("results");
    ASSERT_EQ(Results->topLevelItemCount(), 2);
    EXPECT_EQ(Results->topLevelItem(0)->text(0), "Program/TSpy/FailsCheck");
    EXPECT_EQ(Results->topLevelItem(0)->text(1), "ETestFailure");
    EXPECT_EQ(Results->topLevelItem(0)->text(2), "1 is not 2");
    Results->setCurrentItem(Results->topLevelItem(1));
    EXPECT_TRUE(Window->findChild<QPlainTextEdit*>("details")->toPlainText().contains("EAssertionFailed: Broken ("));
}

TEST_F(RunnerWindow, RunSelectedRunsThatOneFixtureObjectOnly)
{
    Tree->setCurrentItem(Item("Other", "FailsCheck"));
    Press(Qt::CTRL | Qt::Key_F9);
    EXPECT_EQ(TSpy::Log(), (Calls{"FailsCheck:SetUp", "FailsCheck:FailsCheck", "FailsCheck:TearDown"}));
    EXPECT_EQ(Counter("runCount"), "Run: 1");
    EXPECT_TRUE(Item("Other", "FailsCheck")->text(1).contains("failed"));
    EXPECT_TRUE(Item("TSpy", "FailsCheck")->text(1).contains("not run"));
}

TEST_F(RunnerWindow, RunFailedRepeatsTheFailuresAndErrorsOfTheLastRun)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);
    auto* RunFailed = Window->findChild<QAction*>("runFailed");
    ASSERT_TRUE(RunFailed->isEnabled());
    TSpy::Log().clear();
    Press(Qt::SHIFT | Qt::Key_F9);
    EXPECT_EQ(TSpy::Log(), (Calls{"FailsCheck:SetUp", "FailsCheck:FailsCheck", "FailsCheck:TearDown",
                                  "RaisesAssertion:SetUp", "RaisesAssertion:RaisesAssertion",
                                  "RaisesAssertion:TearDown", "RaisesStd:SetUp", "RaisesStd:RaisesStd",
                                  "RaisesStd:TearDown"}));
    EXPECT_EQ(Counter("runCount"), "Run: 3");
}

TEST_F(RunnerWindow, AnAllPassingRunIsGreenAndARunOfNothingIsNot)
{
    Press(Qt::CTRL | Qt::Key_U);
    EXPECT_EQ(Item("TSpy", "Passes")->checkState(0), Qt::Unchecked);
    Press(Qt::Key_F9);
    EXPECT_EQ(Counter("runCount"), "Run: 0");
    EXPECT_EQ(Window->findChild<QProgressBar*>("progress")->property("worst").toString(), "none");

    Item("TSpy", "Passes")->setCheckState(0, Qt::Checked);
    Press(Qt::Key_F9);
    EXPECT_EQ(Window->findChild<QProgressBar*>("progress")->property("worst").toString(), "green");
    Press(Qt::CTRL | Qt::Key_T);
    EXPECT_EQ(Item("Other", "RaisesStd")->checkState(0), Qt::Checked);
}

TEST_F(RunnerWindow, CopyResultsPutsThePlainReportOnTheClipboard)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);
    QGuiApplication::clipboard()->clear();
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "PASS Program/TSpy/Passes\n"
              "FAIL Program/TSpy/FailsCheck ETestFailure: 1 is not 2\n"
              "ERROR Program/TSpy/RaisesAssertion EAssertionFailed: " +
                  Window->findChild<QTreeWidget*>("results")->topLevelItem(1)->text(2).toStdString() +
                  "\n"
                  "ERROR Program/TSpy/RaisesStd runtime_error: bad state\n"
                  "Tests: 8, Run: 4, Failures: 1, Errors: 2\n");
}

TEST_F(RunnerWindow, RestoresTicksAndPlaceOnTheNextStart)
{
    Item("TSpy", "FailsCheck")->setCheckState(0, Qt::Unchecked);
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Window->resize(640, 480);
    Window->close();
    Open();
    EXPECT_EQ(Item("TSpy", "Passes")->checkState(0), Qt::Checked);
    EXPECT_EQ(Item("TSpy", "FailsCheck")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Item("Other", "Passes")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Window->size(), QSize(640, 480));
}

TEST_F(RunnerWindow, CopesSilentlyWhenItsSettingsCannotBeWritten)
{
    Window = std::make_unique<dunit::TGUITestRunner>(Root, Folder.filePath("missing/folder/Runner.ini"));
    Window->show();
    Window->close();
    EXPECT_FALSE(QFile::exists(Folder.filePath("missing/folder/Runner.ini")));
}

} // namespace
