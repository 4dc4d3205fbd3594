/*
 * Drives the zoom field, the scale, font and colour dialogs and the intron switch of a legend
 * view, and checks the settings and the layout that follow. The fixture parses three genes and
 * renders them once, so the picture is valid before a test acts. An accepted change is stored in
 * the settings, gives a new scroll size and makes the picture invalid; the next Grab() then
 * renders it again. Dialogs run on answers and hooks that must be queued before the command that
 * opens them.
 */
#include "tests/gui/legendviewfixture.h"

#include <cmath>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "diagram/diagramrenderer.h"
#include "dialogs/csetcolordlg.h"
#include "dialogs/csetscaledlg.h"
#include "dialogs/swatchbutton.h"

namespace qv::test {
namespace {

constexpr char kRangeMessage[] = "Scale value must be integer between 10 and 1000!";
constexpr char kInputMessage[] = "Input scale data error!";

// The diagram width that the pane must show at `scale`, from its own layout measures.
int WidthAt(const CLegendView& view, float scale) {
    // The measures come from the view's current layout, so this checks how the width is put
    // together from them, not the measures themselves.
    const DiagramLayout& layout = view.Layout();
    // Two units past the longest gene's whole units, at the scale the genes are drawn at.
    const int units = layout.m_nMaxLength / layout.m_nUnit + 2;
    // With 42 whole units the diagram is 44 units wide: at scale 0.25 a unit takes 10 pixels,
    // which gives 440 plus the name column. The scale is multiplied by 40 in float and widened
    // only afterwards; the order matters because the tests compare the result exactly.
    return static_cast<int>(std::lround(units * static_cast<double>(scale * 40.0f))) +
           layout.m_nNameWidth;
}

class ZoomTest : public LegendViewTest {
protected:
    void SetUp() override {
        LegendViewTest::SetUp();
        Parse(ThreeGenes());
        Grab();
        // Only from a valid picture can a later IsPictureValid() of false be put down to the
        // command under test.
        ASSERT_TRUE(view->IsPictureValid());
        // A zoom changes widths only, so the tests expect this height again at other scales.
        heightBefore = view->ScrollSize().cy;
    }

    // Types into the zoom field as the user does and presses Enter.
    void TypeZoom(const QString& text) {
        QLineEdit* edit = host.combo->lineEdit();
        edit->setFocus();
        edit->selectAll();
        // Typing alone would replace the selection, but the case with an empty text sends no keys
        // and would leave the old zoom in the field.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    int heightBefore = 0;
};

struct TypedZoom {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* typed;
    const char* message;  // empty when accepted
    // Stays 0, and is not read, where a message is expected.
    int percent;          // accepted: the zoom taken
    const char* field;    // the field's text afterwards
};

// The number is read from the start of the field up to the first character that does not fit, so
// "12.5" gives 12 and "50x" gives 50. Both ends of the range, 10 and 1000, are accepted. A number
// too big for an int is out of range like 1001 and must not wrap into it, while a field without a
// number gets the other message. Accepted input is rewritten with a percent sign; refused input
// stays as typed.
const TypedZoom kTypedZooms[] = {
    {"Largest", "1000", "", 1000, "1000%"},
    {"Smallest", "10", "", 10, "10%"},
    {"BlankAndPercent", "120 %", "", 120, "120%"},
    {"LeadingBlank", "  75", "", 75, "75%"},
    {"StopsAtThePoint", "12.5", "", 12, "12%"},
    {"TrailingText", "50x", "", 50, "50%"},
    {"AboveRange", "1001", kRangeMessage, 0, "1001"},
    {"BelowRange", "9", kRangeMessage, 0, "9"},
    {"Negative", "-50", kRangeMessage, 0, "-50"},
    {"BeyondInt", "99999999999", kRangeMessage, 0, "99999999999"},
    {"Letters", "abc", kInputMessage, 0, "abc"},
    {"PercentOnly", "%", kInputMessage, 0, "%"},
    {"Nothing", "", kInputMessage, 0, ""},
};

class TypedZoomTest : public ZoomTest, public ::testing::WithParamInterface<TypedZoom> {};

TEST_P(TypedZoomTest, ReadsTheFieldOnEnter) {
    const TypedZoom& c = GetParam();
    // Keyboard focus takes effect only in an active window, and the check for hasFocus() below
    // depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TypeZoom(c.typed);

    EXPECT_EQ(host.combo->currentText(), c.field);
    if (*c.message != '\0') {
        EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{c.message});
        // Refused input leaves no trace in the view: scale, width and the rendered picture are
        // still those of 100%.
        EXPECT_EQ(view->Settings().m_fScale, 1.0f);
        EXPECT_TRUE(view->IsPictureValid());
        EXPECT_EQ(view->ScrollSize().cx, WidthAt(*view, 1.0f));
        return;
    }
    EXPECT_TRUE(host.messages.Messages().empty());
    // Divided in double and narrowed once, since the comparison with the stored scale is exact: 12
    // must give the float nearest to 0.12.
    const float scale = static_cast<float>(c.percent / 100.0);
    EXPECT_EQ(view->Settings().m_fScale, scale);
    EXPECT_EQ(view->ScrollSize(), (Size{WidthAt(*view, scale), heightBefore}));
    EXPECT_FALSE(view->IsPictureValid());
    // Enter hands the focus from the zoom field back to the diagram.
    EXPECT_TRUE(view->hasFocus());
    // The next paint renders at the new scale.
    Grab();
    EXPECT_EQ(view->Picture().Bitmap().width(), WidthAt(*view, scale));
}

INSTANTIATE_TEST_SUITE_P(Inputs, TypedZoomTest, ::testing::ValuesIn(kTypedZooms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, PickingAListedZoomRelaysTheWidthOnly) {
    // Selecting the item only sets the combo box; the command below makes the view read it.
    host.combo->setCurrentIndex(1);  // "25%"
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_ZOOM_COMBO));
    EXPECT_EQ(view->Settings().m_fScale, 0.25f);
    EXPECT_EQ(view->ScrollSize(), (Size{WidthAt(*view, 0.25f), heightBefore}));
    EXPECT_EQ(RoundToPixels(0.25f * 40.0f), 10);
    EXPECT_FALSE(view->IsPictureValid());
    Grab();
    // A 300-bp exon at 10 pixels per 100 bp.
    EXPECT_EQ(view->Boxes().Exon(0, 0).Width(), 30);
    EXPECT_TRUE(host.messages.Messages().empty());
}

TEST_F(ZoomTest, AnItemThatIsNoNumberChangesNothing) {
    host.combo->setItemText(2, "half");
    host.combo->setCurrentIndex(2);
    // "half" has no number to read, so the message comes up and the valid picture is kept.
    view->OnZoomSelChange();
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{"Getting scale data error!"});
    EXPECT_EQ(view->Settings().m_fScale, 1.0f);
    EXPECT_TRUE(view->IsPictureValid());
}

TEST_F(ZoomTest, ShortenIntronsDrawsLongIntronsShortAndBackAndKeepsTheZoom) {
    const float scale = view->Settings().m_fScale;
    const int wholeWidth = view->ScrollSize().cx;
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_SHORTEN_INTRONS));
    // An update that reports no check state fails here through value_or(false), and through
    // value_or(true) once the switch is off again.
    EXPECT_TRUE(CommandRouter::Update({view}, ID_PLOT_SHORTEN_INTRONS).checked.value_or(false));
    Grab();
    ASSERT_TRUE(view->IsPictureValid());
    EXPECT_EQ(view->Settings().m_fScale, scale);
    // The zoom is the same, so the narrower diagram comes from the introns alone.
    EXPECT_LT(view->ScrollSize().cx, wholeWidth);
    // alpha's introns of 1000 and 1600 bp are drawn 100 bp long; its exons as before.
    const int unit = view->Layout().m_nUnit;
    EXPECT_EQ(view->Boxes().Intron(0, 0).Width(), ElementWidth(100, scale, unit));
    EXPECT_EQ(view->Boxes().Intron(0, 1).Width(), ElementWidth(100, scale, unit));
    EXPECT_EQ(view->Boxes().Exon(0, 2).Width(), ElementWidth(400, scale, unit));
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_SHORTEN_INTRONS));
    Grab();
    EXPECT_FALSE(CommandRouter::Update({view}, ID_PLOT_SHORTEN_INTRONS).checked.value_or(true));
    // Switching back must restore the exact width, which shows that the shortening did not alter
    // the gene data.
    EXPECT_EQ(view->ScrollSize().cx, wholeWidth);
    EXPECT_EQ(view->Boxes().Intron(0, 1).Width(), ElementWidth(1600, scale, unit));
}

TEST_F(ZoomTest, ScaleDialogStartsAtTheScaleAndTakesItOnOk) {
    host.combo->setCurrentIndex(5);  // "150%"
    view->OnZoomSelChange();
    QString shownInDialog;
    // The hook runs while the command has the dialog open, so capturing the locals by reference is
    // sound: they outlive the call.
    host.prompts.modalHooks.push_back([&](QDialog& dialog) {
        // A cast to a reference throws if some other dialog comes up, so the test cannot go on
        // with the wrong one.
        auto& dlg = dynamic_cast<CSetScaleDlg&>(dialog);
        shownInDialog = dlg.m_editScale->text();
        dlg.m_editScale->selectAll();
        QTest::keyClicks(dlg.m_editScale, "0.333");
        QTest::mouseClick(dlg.m_btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_SCALE));
    EXPECT_EQ(shownInDialog, "1.5");
    EXPECT_EQ(view->Settings().m_fScale, 0.333f);
    // The field shows whole percents, but the scale stays 0.333. Reading it back from the field
    // would make it 0.33.
    EXPECT_EQ(host.combo->currentText(), "33%");
    EXPECT_EQ(host.combo->currentIndex(), 5);  // the list selection stays
    EXPECT_EQ(view->ScrollSize(), (Size{WidthAt(*view, 0.333f), heightBefore}));
    EXPECT_FALSE(view->IsPictureValid());
}

TEST_F(ZoomTest, CancellingTheScaleDialogStillRewritesTheFieldAndRenders) {
    host.combo->setEditText("333%");  // typed, never confirmed
    host.prompts.modalHooks.push_back(ScriptedUserPrompts::Reject());
    view->OnPlotScale();
    EXPECT_EQ(view->Settings().m_fScale, 1.0f);
    // The typed 333% was not confirmed, so the field is filled again from the scale in use.
    EXPECT_EQ(host.combo->currentText(), "100%");
    EXPECT_EQ(view->ScrollSize(), (Size{WidthAt(*view, 1.0f), heightBefore}));
    EXPECT_FALSE(view->IsPictureValid());
}

TEST_F(ZoomTest, FontCommandStartsAtTheNameFontAndRelaysOutWhateverTheAnswer) {
    // A copy, since the view lays itself out again below and the old measures are needed for
    // comparison.
    const DiagramLayout before = view->Layout();
    // An empty answer stands for a cancelled font dialog.
    host.prompts.fontAnswers.push_back(std::nullopt);
    view->OnPlotFont();
    ASSERT_EQ(host.prompts.fontsOffered.size(), 1u);
    EXPECT_EQ(host.prompts.fontsOffered[0], DefaultNameFont());
    EXPECT_EQ(*view->NameFont(), DefaultNameFont());
    EXPECT_FALSE(view->IsPictureValid());  // laid out again and rendered afresh
    EXPECT_EQ(view->Layout().m_nLineHeight, before.m_nLineHeight);

    const drawing::Font larger = drawing::Font::FromPointSize("DejaVu Sans", 240);
    host.prompts.fontAnswers.push_back(larger);
    // Renders again after the cancelled dialog; otherwise the picture would still be invalid from
    // that call and the last check on it would prove nothing.
    Grab();
    view->OnPlotFont();
    EXPECT_EQ(*view->NameFont(), larger);
    EXPECT_GT(view->Layout().m_nLineHeight, before.m_nLineHeight);
    EXPECT_GT(view->Layout().m_nNameWidth, before.m_nNameWidth);
    const int L = view->Layout().m_nLineHeight;
    // The halving rounds down before the multiplication: a line height of 21 gives 63 / 2 = 31 and
    // a total of 186, not 189.
    EXPECT_EQ(view->ScrollSize(), (Size{WidthAt(*view, 1.0f), 6 * ((3 * L) / 2)}));
    EXPECT_FALSE(view->IsPictureValid());
    EXPECT_EQ(view->Settings().m_fScale, 1.0f);  // not a new document: the scale stays
}

TEST_F(ZoomTest, ColorDialogTakesItsSettingsOnOkOnly) {
    const Rect exon = view->Boxes().Exon(0, 0);
    const auto pickRedExon = [](bool accept) {
        // The hook runs after pickRedExon has returned, so it holds accept by value.
        return [accept](QDialog& dialog) {
            auto& dlg = dynamic_cast<CSetColorDlg&>(dialog);
            // The click asks for a colour and takes the answer queued in colorAnswers, so that has
            // to be pushed before the command runs.
            QTest::mouseClick(dlg.m_btnExon, Qt::LeftButton);
            dlg.m_chkShowPhase->setChecked(false);
            accept ? dlg.accept() : dlg.reject();
        };
    };

    // Cancelled: every setting stays, but the picture is rendered anew.
    const qint64 first = view->Picture().Bitmap().cacheKey();
    host.prompts.colorAnswers.push_back(drawing::Rgb(220, 0, 0));
    host.prompts.modalHooks.push_back(pickRedExon(false));
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_COLOR));
    // The dialog changed both the colour and the phase box before it was rejected; neither may
    // reach the view, which still has the defaults.
    EXPECT_EQ(view->Settings(), DiagramSettings{});
    EXPECT_FALSE(view->IsPictureValid());
    QImage shown = Grab();
    // The cancelled picture looks the same as before, so only a new cache key shows that it was
    // rendered again.
    EXPECT_NE(view->Picture().Bitmap().cacheKey(), first);
    EXPECT_EQ(PixelOf(shown, exon.left + 1, exon.top + 1), QColor(0, 132, 0));
    ASSERT_EQ(host.prompts.colorsOffered.size(), 1u);
    EXPECT_EQ(host.prompts.colorsOffered[0], drawing::Rgb(0, 132, 0));

    // Confirmed: the settings come back from the dialog.
    host.prompts.colorAnswers.push_back(drawing::Rgb(220, 0, 0));
    host.prompts.modalHooks.push_back(pickRedExon(true));
    view->OnPlotColor();
    EXPECT_EQ(view->Settings().m_clrExon, drawing::Rgb(220, 0, 0));
    EXPECT_FALSE(view->Settings().m_bShowPhase);
    // A setting the dialog was not asked to change comes back with its old value.
    EXPECT_EQ(view->Settings().m_clrPhase0, drawing::Rgb(160, 160, 160));
    shown = Grab();
    // One pixel in from the corner of the box, at the same place that was green after the
    // cancelled dialog. The box itself has not moved, since colours do not affect the layout.
    EXPECT_EQ(PixelOf(shown, exon.left + 1, exon.top + 1), QColor(220, 0, 0));
}

}  // namespace
}  // namespace qv::test
