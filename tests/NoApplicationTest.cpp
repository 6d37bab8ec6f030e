// Forms and controls with the toolkit up but no application object: a
// click's exception has no window to be shown over, and must not crash.
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>
#include <vcl/qt/Widgets.h>

#include <QApplication>
#include <QPushButton>

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A form with one button whose click runs whatever callable the constructor was given, so each row
// of a test table decides what is raised. The base class must build the layout first, because
// Button is then looked up in it by name.
class TThrowingForm : public vcl::TForm {
public:
    explicit TThrowingForm(std::function<void()> Raise)
        : vcl::TForm(R"(<ui><widget class="QWidget" name="fThrowing"><widget class="vcl::TButton" name="Button">
            <property name="OnClick"><string>ButtonClick</string></property></widget></widget></ui>)"),
          Button(FindControl<vcl::TButton>("Button")), FRaise(std::move(Raise))
    {
        // The layout names its handler only as the text "ButtonClick"; this table supplies the
        // method under that name.
        Loaded(Published);
    }
    void ButtonClick(vcl::TObject*) { FRaise(); }

    static constexpr vcl::THandler<TThrowingForm> Published[] = {VCL_PUBLISH(TThrowingForm, ButtonClick)};

    vcl::TButton* Button;

private:
    std::function<void()> FRaise;
};

class NoApplication : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt reads the platform when the application object is constructed, so this has to come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to the count and the argument array for its whole life,
        // hence the statics.
        static int Argc = 1;
        static char Name[] = "NoApplicationTest";
        static char* Argv[] = {Name, nullptr};
        Toolkit = std::make_unique<QApplication>(Argc, Argv);
    }
    // Destroys the toolkit while the process is still running normally, rather than during the
    // destruction of statics at exit.
    static void TearDownTestSuite() { Toolkit.reset(); }

    static inline std::unique_ptr<QApplication> Toolkit;
};

TEST_F(NoApplication, AClickReportsWhatItsHandlerRaisesAsOneLineOnStandardError)
{
    const std::string Program = vcl::ProgramTitle(vcl::ProgramFileName());
    struct Row {
        const char* What;
        std::function<void()> Raise;
        std::string Line;
    };
    const Row Table[] = {
        {"system exception", [] { throw vcl::EConvertError("'' is not a valid integer value"); },
         Program + ": '' is not a valid integer value.\n"},
        {"standard exception", [] { throw std::runtime_error("bad thing"); }, Program + ": bad thing.\n"},
        {"anything else", [] { throw 42; }, Program + ": Unknown exception.\n"},
        {"nothing", [] {}, ""},
    };
    for (const auto& Row : Table) {
        TThrowingForm Form(Row.Raise);
        ::testing::internal::CaptureStderr();
        // By the user, through the toolkit, and by the program.
        vcl::qt::Widget(*Form.Button)->click();
        // Two clicks per row, so the captured text must be the expected line twice; for the row
        // that raises nothing, it must be empty.
        Form.Button->Click();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), Row.Line + Row.Line) << Row.What;
    }
}

TEST_F(NoApplication, AskingForTheApplicationFailsTheAssertionCheck)
{
    try {
        vcl::Application();
        ADD_FAILURE() << "an application object without one";
    } catch (const vcl::EAssertionFailed& Error) {
        // Only the beginning is compared, which leaves the text inside the parenthesis open.
        EXPECT_TRUE(Error.Message().starts_with("No application object (")) << Error.Message();
    }
}

} // namespace
