/*
 * Checks single-line text editing on two levels. A table of cases drives LineEditor directly and
 * compares its text, caret and selection. The TextControlTest cases then send clicks, drags and
 * keys to a BTextControl in a shown window and look at its text, selection, sent messages and
 * pixels. Their helpers turn positions within the text into window coordinates and take the window
 * lock for each query, so the tests call them without holding it.
 */
#include "TextControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Harness.h"
#include "LineEditor.h"
#include "Message.h"
#include "Window.h"

using harness::WindowLock;
using Selection = LineEditor::Selection;

namespace {

constexpr uint32 kEntered = 'tENT';
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
const std::string kEuro = "\xe2\x82\xac";
const std::string kEAcute = "\xc3\xa9";

// Turns a key code such as B_HOME into the one-byte string that a key press delivers.
std::string Key(uint8 key) {
    return std::string(1, char(key));
}

struct EditCase {
    const char* what;
    std::string start;
    // Runs after the start text has been set, which leaves the caret at the end; the "typing
    // appends" case relies on that.
    std::function<void(LineEditor&)> edit;
    std::string text;
    // This and the two selection ends count bytes, not characters: the caret after a lone é is at
    // 2.
    int32 caret;
    int32 selectionStart;
    int32 selectionEnd;
};

}  // namespace

TEST(LineEditor, EditsStepByWholeCharactersAndKeepStrayBytes) {
    const EditCase cases[] = {
        {"typing appends", "ab", [](LineEditor& e) { e.Insert("c"); }, "abc", 3, 3, 3},
        {"typing in the middle", "ac",
         [](LineEditor& e) {
             e.MoveLeft(Selection::Drop);
             e.Insert("b");
         },
         "abc", 2, 2, 2},
        {"backspace takes a two-byte character", "a" + kEAcute,
         [](LineEditor& e) { e.DeleteBackward(); }, "a", 1, 1, 1},
        {"backspace takes a three-byte character", "x" + kEuro,
         [](LineEditor& e) { e.DeleteBackward(); }, "x", 1, 1, 1},
        {"left steps over a whole character", kEuro + "z",
         [](LineEditor& e) {
             e.MoveLeft(Selection::Drop);
             // The caret goes from 4 to 3 over the z and then to 0 over all three bytes of the
             // euro sign.
             e.MoveLeft(Selection::Drop);
         },
         kEuro + "z", 0, 0, 0},
        {"a stray byte is a character of its own", "caf\xe9!",
         [](LineEditor& e) {
             // The byte before the exclamation mark opens a longer UTF-8 sequence that never
             // follows. It therefore counts as one character, and the backspace removes it alone.
             e.MoveLeft(Selection::Drop);
             e.DeleteBackward();
         },
         "caf!", 3, 3, 3},
        {"a cut-off character is kept byte by byte", "ab\xe2\x82",
         [](LineEditor& e) { e.DeleteBackward(); }, "ab\xe2", 3, 3, 3},
        {"delete takes the character after the caret", kEAcute + "x",
         [](LineEditor& e) {
             e.MoveToStart(Selection::Drop);
             e.DeleteForward();
         },
         "x", 0, 0, 0},
        {"shift-left selects, typing replaces", "hello",
         [](LineEditor& e) {
             e.MoveLeft(Selection::Extend);
             e.MoveLeft(Selection::Extend);
             // Two steps left select bytes 3 to 5, "lo", and the insertion replaces them and puts
             // the caret after itself.
             e.Insert("p!");
         },
         "help!", 5, 5, 5},
        {"shift-home selects to the start", "abc",
         [](LineEditor& e) {
             e.MoveLeft(Selection::Drop);
             // The caret is the end that moves: it goes to 0 while the other end stays at 2, where
             // the selection began.
             e.MoveToStart(Selection::Extend);
         },
         "abc", 0, 0, 2},
        {"left without shift collapses to the start", "abcd",
         [](LineEditor& e) {
             e.SelectAll();
             // With a selection, a plain left arrow only drops it and goes to its start. It does
             // not step on from the caret, which would give 3.
             e.MoveLeft(Selection::Drop);
         },
         "abcd", 0, 0, 0},
        {"select all and backspace empties", kEuro + "x",
         [](LineEditor& e) {
             e.SelectAll();
             e.DeleteBackward();
         },
         "", 0, 0, 0},
        {"a caret inside a character moves before it", "a" + kEuro,
         [](LineEditor& e) { e.MoveCaretTo(2, Selection::Drop); }, "a" + kEuro, 1, 1, 1},
        {"bytes that join a character put the caret after it", "\xc3",
         [](LineEditor& e) { e.Insert("\xa9"); }, kEAcute, 2, 2, 2},
        {"nothing to delete at the ends", "a",
         [](LineEditor& e) {
             // The caret is at the end here and at the start for the backspace below, so neither
             // finds a character to take.
             e.DeleteForward();
             e.MoveToStart(Selection::Drop);
             e.DeleteBackward();
         },
         "a", 0, 0, 0},
    };
    for (const EditCase& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh editor for each case, so no caret or selection carries over from the one before.
        LineEditor editor;
        editor.SetText(test.start);
        test.edit(editor);
        EXPECT_EQ(editor.Text(), test.text);
        EXPECT_EQ(editor.Caret(), test.caret);
        EXPECT_EQ(editor.SelectionStart(), test.selectionStart);
        EXPECT_EQ(editor.SelectionEnd(), test.selectionEnd);
    }
}

namespace {

// A window with one labelled field that records what Enter sends.
class FieldWindow : public BWindow {
public:
    FieldWindow() : BWindow(BRect(100, 100, 399, 159), "field", B_TITLED_WINDOW, 0) {
        field = new BTextControl(BRect(10, 10, 289, 33), "field", "Name:", "start",
                                 new BMessage(kEntered));
        AddChild(field);
    }
    // Runs in the window's own thread, so the field may be read here without a further lock.
    void MessageReceived(BMessage* message) override {
        if (message->what != kEntered) {
            BWindow::MessageReceived(message);
            return;
        }
        // The test thread reads this list while the window's thread adds to it, hence a mutex of
        // its own beside the window lock.
        std::lock_guard lock(mutex_);
        // Notes the field's text at the time the message is handled, not anything carried in the
        // message.
        entered_.push_back(field->Text());
    }
    // Returns a copy, so the caller can look at it after the mutex is released.
    std::vector<std::string> Entered() const {
        std::lock_guard lock(mutex_);
        return entered_;
    }

    BTextControl* field;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entered_;
};

class TextControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new FieldWindow();
        harness.Show(window);
    }
    BRect Box() {
        WindowLock lock(window);
        return window->field->ConvertToWindow(window->field->TextRect());
    }
    std::string Text() {
        WindowLock lock(window);
        return window->field->Text();
    }
    // Within this fixture the name means this method and hides the LineEditor::Selection alias
    // from above.
    std::pair<int32, int32> Selection() {
        WindowLock lock(window);
        int32 start = 0, end = 0;
        window->field->GetSelection(&start, &end);
        return {start, end};
    }
    // Window coordinates in the box, `x` pixels right of where the text starts.
    BPoint InBox(float x) {
        const BRect box = Box();
        // The text starts 4 pixels inside the box, and half the box's height is sure to hit it.
        return BPoint(box.left + 4 + x, (box.top + box.bottom) / 2);
    }
    // Measured by the control in its own font, so click positions do not depend on which font is
    // installed.
    float WidthOf(const std::string& text) {
        WindowLock lock(window);
        return window->field->StringWidth(text.c_str());
    }
    // The dark pixels of text in a column range of the box's middle rows.
    int32 InkBetween(float left, float right) {
        const BRect box = Box();
        int32 ink = 0;
        // Leaves out three rows at the top and bottom, so that the frame and the focus ring are
        // not counted as text.
        for (int32 y = int32(box.top) + 3; y <= int32(box.bottom) - 3; y++) {
            for (int32 x = int32(left); x <= int32(right); x++)
                ink += (window->PixelAt(x, y) & 0xff) < 0x80 ? 1 : 0;
        }
        return ink;
    }
    void Type(const std::string& bytes, uint32 modifiers = 0) {
        // All bytes go out as one key press, so a character of several bytes arrives in one piece.
        harness.KeyDown(window, bytes, modifiers);
    }

    harness::Harness harness;
    FieldWindow* window = nullptr;
};

}  // namespace

TEST_F(TextControlTest, AClickFocusesAndPlacesTheCaretWhereTypingGoesAndEnterInvokes) {
    // One pixel past the "st" is nearest to the gap after it, so the caret lands at 2.
    harness.Click(window, InBox(WidthOf("st") + 1));
    {
        WindowLock lock(window);
        EXPECT_TRUE(window->field->IsFocus());
    }
    EXPECT_EQ(Selection(), std::make_pair(int32(2), int32(2)));
    Type("u");
    Type(kEuro);
    // Must take away the whole euro sign. One byte less and the text would keep a broken
    // character.
    Type(Key(B_BACKSPACE));
    Type(Key(B_RIGHT_ARROW));
    Type(Key(B_DELETE));
    // From "start" the u gives "stuart", the right arrow passes the a, and the delete key takes
    // the r.
    EXPECT_EQ(Text(), "stuat");
    Type(Key(B_ENTER));
    harness.WaitIdle(window);
    EXPECT_EQ(window->Entered(), std::vector<std::string>{"stuat"});
}

// Arabic reads from right to left: a click at the text's left end puts the caret after its
// last letter, one at its right end before the first, and typing goes there.
TEST_F(TextControlTest, ClicksInArabicTextFindTheCaretFromTheRight) {
    const std::string word = "صورة";
    {
        WindowLock lock(window);
        window->field->SetText(word.c_str());
    }
    harness.Click(window, InBox(1));
    // The size is in bytes, two for each of the four letters, so the caret is expected at 8.
    EXPECT_EQ(Selection(), std::make_pair(int32(word.size()), int32(word.size())));
    harness.AdvanceClock(window, 1000000);  // not a double click
    harness.Click(window, InBox(WidthOf(word) - 1));
    EXPECT_EQ(Selection(), std::make_pair(int32(0), int32(0)));
    Type("1");
    // The digit comes first in the stored text, although the click was at the right end of the
    // word.
    EXPECT_EQ(Text(), "1" + word);
}

TEST_F(TextControlTest, SelectionsByShiftKeysDragAndDoubleClickAreReplacedByTyping) {
    harness.Click(window, InBox(0));
    Type(Key(B_END), B_SHIFT_KEY);
    EXPECT_EQ(Selection(), std::make_pair(int32(0), int32(5)));
    Type("new");
    EXPECT_EQ(Text(), "new");

    // The drag ends 20 pixels beyond the text, and the selection stops at its last byte, 3.
    harness.Drag(window, InBox(WidthOf("n") + 1), InBox(WidthOf("new") + 20));
    EXPECT_EQ(Selection(), std::make_pair(int32(1), int32(3)));
    Type("o");
    EXPECT_EQ(Text(), "no");

    harness.Click(window, InBox(2));
    // The clock is not advanced between the two clicks, so they count as a double click.
    harness.Click(window, InBox(2));
    EXPECT_EQ(Selection(), std::make_pair(int32(0), int32(2))) << "a double click selects all";
    // Drops the selection, so the one seen after Ctrl+A can only come from that key.
    Type(Key(B_HOME));
    Type("a", kCtrl);
    EXPECT_EQ(Selection(), std::make_pair(int32(0), int32(2)));
    Type("b", kCtrl);
    // Everything is still selected here, so a typed b would have replaced the whole text.
    EXPECT_EQ(Text(), "no") << "other Ctrl keys type nothing";
}

TEST_F(TextControlTest, TheBoxStartsAfterTheLabelAndShowsTheFocus) {
    const BRect box = Box();
    {
        WindowLock lock(window);
        EXPECT_GT(window->field->Divider(), window->field->StringWidth("Name:"));
        // The field begins 10 pixels into the window, and the divider is counted from its left
        // edge.
        EXPECT_EQ(box.left, 10 + window->field->Divider());
    }
    // A pixel in the box's frame, one in from its left edge. It is read before and after the
    // click, and only the focus changes in between.
    const BPoint ring(box.left + 1, box.top + 8);
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    EXPECT_TRUE(harness::PixelIs(window, ring, tint_color(panel, B_DARKEN_3_TINT)));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(box.right - 3, box.top + 8),
                                 ui_color(B_DOCUMENT_BACKGROUND_COLOR)));
    harness.Click(window, InBox(0));
    EXPECT_TRUE(harness::PixelIs(window, ring, ui_color(B_KEYBOARD_NAVIGATION_COLOR)));
    harness::SaveWindow(window);
}

TEST_F(TextControlTest, LongTextScrollsToKeepTheCaretInView) {
    harness.Click(window, InBox(0));
    // Selects the initial text, so that the long text typed below replaces it.
    Type("a", kCtrl);
    // Thin dots first, then solid blocks that only show once the dots have scrolled out.
    std::string blocks;
    for (int32 i = 0; i < 8; i++)
        blocks += "\xe2\x96\x88";
    Type(std::string(120, '.') + blocks);
    const BRect box = Box();
    // Only the right quarter is measured, since that is where the last characters stand when the
    // caret is at the end.
    const float rightQuarter = box.right - box.Width() / 4;
    const int32 atTheEnd = InkBetween(rightQuarter, box.right - 3);
    Type(Key(B_HOME));
    const int32 atTheStart = InkBetween(rightQuarter, box.right - 3);
    // Dots leave a little ink too, so the comparison asks for a wide margin instead of an empty
    // area.
    EXPECT_GT(atTheEnd, 3 * atTheStart) << "the blocks show only with the caret at the end";
    Type(Key(B_END));
    // Going back to the end must scroll to exactly the same place, so the count has to match to
    // the pixel.
    EXPECT_EQ(InkBetween(rightQuarter, box.right - 3), atTheEnd);
}
