// Ten thousand clicks on random buttons with random field contents. After
// every click: on success only the target field changed, to the value an
// independent reading predicts; on failure no field changed and exactly one
// error box with the program's caption and the predicted text was shown.
#include "main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

#include "BoxWatcher.h"
#include "Reference.h"
#include "SourceLine.h"

#include <vcl/qt/Widgets.h>

namespace {

// The widget a control, or the window, is drawn with.
template <class TControl>
auto* Q(const TControl* Control)
{
    // The return type is deduced, so an edit field gives its own widget class and a button gives
    // its own, and the tests can call their methods without a cast.
    return vcl::qt::Widget(*Control);
}

// What one click should do, worked out before the click from the three field texts alone.
struct TPrediction {
    bool Fails;
    std::string Value; // the target field's new text, or the box's text
};

// Quotes the field exactly as it stands, blanks included. It serves both the base and the number
// field.
TPrediction NotAnInteger(const std::string& Text)
{
    return {true, "'" + Text + "' is not a valid integer value."};
}

// The order of the checks matters, because a click with several bad fields shows one box, for the
// first fault. Base 1 with Number abc predicts the message about the base, not the one about the
// number.
TPrediction Predict(bool ToString, const std::string& Base, const std::string& Number, const std::string& Text)
{
    const auto BaseValue = reference::StrToInt(Base);
    if (!BaseValue)
        return NotAnInteger(Base);
    // The limits hold after reading, not for the text: $10 reads as 16 and goes on, while $25
    // reads as 37 and fails here.
    if (*BaseValue < 2 || *BaseValue > 36)
        return {true, ConvertorMessage("Illegal Base specfied")};
    // This direction looks only at Number and the other only at Text, so rubbish in the field
    // about to be overwritten must not matter.
    if (ToString) {
        const auto Value = reference::StrToInt(Number);
        if (!Value)
            return NotAnInteger(Number);
        // Hex can end up here without a minus sign: $FFFFFFFF reads as -1.
        if (*Value < 0)
            return {true, ConvertorMessage("Only positive numbers can be converted")};
        return {false, reference::ToString(*BaseValue, *Value)};
    }
    // Value is used only after both failing outcomes have been ruled out.
    const auto Reading = reference::ToNumber(*BaseValue, Text);
    if (Reading.Outcome == reference::TOutcome::IllegalCharacter)
        return {true, ConvertorMessage("Illegal character")};
    if (Reading.Outcome == reference::TOutcome::TooLarge)
        return {true, ConvertorMessage("Number too large")};
    return {false, std::to_string(Reading.Value)};
}

// Draws field contents that mix plain good values with odd ones near the limits. All draws come
// from one generator, so the seed and the order of calls settle the whole run, given the same
// standard library.
class TRandomFields {
public:
    explicit TRandomFields(unsigned Seed) : FRandom(Seed) {}

    QString Base()
    {
        // Has bases written in several accepted forms, values just outside 2 to 36, and texts that
        // are no number. The escaped bytes are UTF-8, which is why Pick converts from UTF-8.
        static const char* const Pool[] = {"2", "10", "16", "36", "$10", "x10", "0x10", " 16", "16 ", "1", "37",
                                           "-2", "$25", "", "   ", "abc", "0", "2147483648", "\xC3\xA9", "+8"};
        // Four draws in ten are a valid decimal base; otherwise few clicks would get past the base
        // check.
        if (Chance(40))
            return QString::number(Between(2, 36));
        return Pick(Pool);
    }

    QString Number()
    {
        static const char* const Pool[] = {"$FF", "+7", "-1", "", " ", "2147483648", "$FFFFFFFF", "0", "x7FFFFFFF",
                                           "-2147483648", "1e3", "\xD9\xA3"};
        // Long pastes are rare: an error box showing one takes a while to lay
        // out. As long as a field holds.
        if (Between(1, 1000) <= 3)
            return QString(vcl::qt::MaxEditLength, '1');
        // Half of what is left is a number that can be converted, then 30 percent of the rest
        // comes from the pool.
        if (Chance(50))
            return QString::number(Between(0, 2147483647));
        if (Chance(30))
            return Pick(Pool);
        // Uses all 32 bits as a signed number, so about half of these are negative.
        return QString::number(static_cast<qint32>(FRandom()));
    }

    QString Text()
    {
        static const char* const Pool[] = {"", " 1", "zz", "ff", "FFFFFFFF", "100000000", "80000000", "\xC3\x84",
                                           "-1", "$FF", "ZIK0ZJ", "1Z141Z4"};
        // The final 1 fills the field to its limit. After zeros the text is still just the number
        // 1, while after Zs it is too large in base 36 and illegal in smaller bases.
        if (Between(1, 1000) <= 3)
            return QString(vcl::qt::MaxEditLength - 1, Chance(50) ? '0' : 'Z') + "1";
        if (Chance(30))
            return Pick(Pool);
        // The index stops at 35, the Z; 36 would be the terminating null.
        static const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QString Random;
        // The length is drawn once, when the loop starts. It may be 0, which leaves the text
        // empty.
        for (int I = Between(0, 12); I > 0; --I)
            Random += QChar(Digits[Between(0, 35)]);
        return Random;
    }

    bool Chance(int Percent) { return Between(1, 100) <= Percent; }
    // Both ends are included, and Low must not exceed High.
    int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

private:
    // The array's size is deduced, so a pool can grow without a count to update. Between includes
    // its upper end, hence the N - 1.
    template <std::size_t N>
    QString Pick(const char* const (&Pool)[N])
    {
        return QString::fromUtf8(Pool[Between(0, static_cast<int>(N) - 1)]);
    }

    // Each draw advances this, so adding or removing one changes everything drawn after it.
    std::mt19937 FRandom;
};

TEST(Stress, TenThousandRandomClicksKeepEveryInvariant)
{
    TfMain Window;
    Window.Show();
    // The clicks go to a real widget, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Q(&Window)));
    constexpr unsigned Seed = 20261222;
    TRandomFields Random(Seed);
    TBoxWatcher Boxes;
    int Failures = 0;

    for (int Click = 0; Click < 10000; ++Click) {
        // Each field is refilled now and then, so results feed later clicks.
        if (Random.Chance(60))
            Q(Window.leBase)->setText(Random.Base());
        if (Random.Chance(60))
            Q(Window.leNumber)->setText(Random.Number());
        if (Random.Chance(60))
            Q(Window.leText)->setText(Random.Text());
        // Read back from the fields instead of kept from the draws: some fields were not refilled
        // and hold an earlier click's result. This must come before the click, as it is also what
        // the unchanged fields are compared with.
        const QString Base = Q(Window.leBase)->text(), Number = Q(Window.leNumber)->text(), Text = Q(Window.leText)->text();
        const bool ToString = Random.Chance(50);
        const TPrediction Expected =
            Predict(ToString, Base.toStdString(), Number.toStdString(), Text.toStdString());

        // Around makes the click and returns the box it brought up, if any. Count then stands for
        // this click alone.
        const auto Box = Boxes.Around([&] {
            QTest::mouseClick(Q(ToString ? Window.BtnToString : Window.btnToNumber), Qt::LeftButton);
        });

        // A lambda, so the text is built only for a failing check and not ten thousand times.
        // Fields are cut to 40 characters because some are as long as a field can hold.
        const auto Where = [&] {
            return "seed " + std::to_string(Seed) + ", click " + std::to_string(Click) + ", " +
                   (ToString ? "To String" : "To Number") + ", Base \"" + Base.left(40).toStdString() +
                   "\", Number \"" + Number.left(40).toStdString() + "\", Text \"" + Text.left(40).toStdString() + '"';
        };
        // Neither button writes to the base, so this holds for both outcomes.
        ASSERT_EQ(Q(Window.leBase)->text(), Base) << Where();
        if (Expected.Fails) {
            ++Failures;
            // Must come before the lines that use Box: the assertion leaves the test if there is
            // no box to look at.
            ASSERT_EQ(Boxes.Count, 1) << Where();
            ASSERT_EQ(Box->Caption, "Radixmill") << Where();
            ASSERT_TRUE(ShowsMessage(Box->Text, QString::fromStdString(Expected.Value))) << Where();
            ASSERT_EQ(Q(Window.leNumber)->text(), Number) << Where();
            ASSERT_EQ(Q(Window.leText)->text(), Text) << Where();
        } else {
            // The streamed part is evaluated only when the check fails, and then there was a box,
            // so Box is not read when empty.
            ASSERT_EQ(Boxes.Count, 0) << Where() << ": box \"" << Box->Text.toStdString() << '"';
            // First the field the click read from, which must be as before, then the one it writes
            // to.
            ASSERT_EQ(Q(ToString ? Window.leNumber : Window.leText)->text(), ToString ? Number : Text) << Where();
            ASSERT_EQ(Q(ToString ? Window.leText : Window.leNumber)->text().toStdString(), Expected.Value) << Where();
        }
    }
    // Both kinds of click were exercised, and the window still works.
    EXPECT_GT(Failures, 1000);
    // Together with the line above, this asks for more than 1000 clicks of each outcome, so a
    // change to the pools that made nearly all clicks fail would show.
    EXPECT_LT(Failures, 9000);
    Q(Window.leBase)->setText("16");
    Q(Window.leNumber)->setText("255");
    // False means that no box came up. 255 is 15 * 16 + 15, hence FF.
    EXPECT_FALSE(Boxes.Around([&] { QTest::mouseClick(Q(Window.BtnToString), Qt::LeftButton); }));
    EXPECT_EQ(Q(Window.leText)->text(), "FF");
}

} // namespace
