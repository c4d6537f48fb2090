/*
 * Drives a shown panel with clicks and keys and checks where it goes and which rows are selected.
 * Moving tests follow the folder into and out of subfolders, including the root and a folder that
 * cannot be read. Selection tests run tables of steps on one panel, where each step starts from
 * the selection, anchor and caret that the step before left behind.
 */
#include "FilePanelFixture.h"

TEST_F(FilePanelTest, DoubleClickEntersAFolderAndBackspaceGoesBackToIt) {
    MakePanel();
    ShowPanel();
    DoubleClickRow(kAlpha);
    EXPECT_EQ(Folder(), InTree("alpha"));
    EXPECT_EQ(LocationText(), InTree("alpha"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"deep", "inner.png"}));
    // Entering a folder starts with no selection, while going up selects the folder just left.
    EXPECT_TRUE(Selected().empty());

    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Listed(), kListed);
    EXPECT_EQ(Selected(), std::vector<std::string>{"alpha"}) << "stands on the folder it left";
    EXPECT_TRUE(Received().empty());
}

TEST_F(FilePanelTest, EnterGoesIntoTheSelectedFolderAndTheParentButtonGoesUp) {
    MakePanel();
    ShowPanel();
    ClickRow(kBeta);
    // From Beta, row 1, the arrow moves to Gamma, row 2, which Enter then opens.
    Press(B_DOWN_ARROW);
    Press(B_ENTER);
    EXPECT_EQ(Folder(), InTree("Gamma"));
    EXPECT_TRUE(Listed().empty());

    ClickButton("parent");
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Selected(), std::vector<std::string>{"Gamma"});
    // The keyboard goes on from the folder it came back to.
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Selected(), std::vector<std::string>{"A.png"});
}

TEST_F(FilePanelTest, TheParentOfTheRootIsTheRoot) {
    MakePanel(0, true, nullptr, true, "/");
    ShowPanel();
    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), "/");
}

TEST_F(FilePanelTest, AnUnreadableFolderShowsNothingAndSaysSoAndThePanelStaysUsable) {
    tree.MakeFolder("alpha/locked");
    tree.MakeFile("alpha/locked/secret.png");
    ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
    // Both folders above the locked one must let another user id through, so that the failure
    // comes from the locked folder itself.
    ASSERT_EQ(chmod(InTree("alpha").c_str(), 0755), 0);
    const LockedFolder locked(InTree("alpha/locked"));
    MakePanel(0, true, nullptr, true, InTree("alpha"));
    ShowPanel();
    {
        // The other user id lasts for this block; the way back to alpha is read with the old one.
        ActingAsNobody nobody;
        if (!nobody.CannotRead(locked.Path()))
            GTEST_SKIP() << "cannot make a folder this process cannot read";
        // Folders come first, so alpha lists deep, locked, inner.png and row 1 is the locked
        // folder.
        DoubleClickRow(1);
        EXPECT_EQ(Folder(), locked.Path());
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(Status(), "Cannot read this folder: Permission denied");
    }
    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), InTree("alpha"));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Selected(), std::vector<std::string>{"locked"});
}

TEST_F(FilePanelTest, ClicksSelectOneCtrlTogglesShiftExtendsFromTheAnchor) {
    MakePanel();
    ShowPanel();
    struct Step {
        const char* what;
        int32 row;
        uint32 modifiers;
        std::vector<std::string> selected;
    };
    // Ctrl moves the anchor even when it deselects. After a.png (row 4) is removed, shift on b.txt
    // (row 5) selects rows 4 to 5 and drops Beta and Zed. Shift on Gamma (row 2) then turns around
    // the same anchor and selects rows 2 to 4.
    const Step steps[] = {
        {"click", kB, 0, {"b.txt"}},
        {"click another", kALower, 0, {"a.png"}},
        {"ctrl adds", kZed, kCtrl, {"a.png", "Zed"}},
        {"ctrl adds a folder", kBeta, kCtrl, {"Beta", "a.png", "Zed"}},
        {"ctrl removes", kALower, kCtrl, {"Beta", "Zed"}},
        {"shift from the anchor", kB, B_SHIFT_KEY, {"a.png", "b.txt"}},
        {"shift the other way", kGamma, B_SHIFT_KEY, {"Gamma", "A.png", "a.png"}},
        {"click selects one again", kC, 0, {"c.JPG"}},
        {"below the rows clears", -1, 0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ClickRow(step.row, step.modifiers);
        EXPECT_EQ(Selected(), step.selected);
    }
}

TEST_F(FilePanelTest, ArrowsMoveTheSelectionAndShiftArrowsExtendIt) {
    MakePanel();
    ShowPanel();
    struct Step {
        const char* what;
        uint8 key;
        uint32 modifiers;
        std::vector<std::string> selected;
    };
    // Shift keeps the anchor at Beta (row 1) while the caret moves to rows 2, 3 and back to 2.
    // Plain up goes from the caret to row 1 and sets a new anchor there, so shift with End selects
    // rows 1 to 8.
    const Step steps[] = {
        {"down from nothing takes the first", B_DOWN_ARROW, 0, {"alpha"}},
        {"down", B_DOWN_ARROW, 0, {"Beta"}},
        {"shift down", B_DOWN_ARROW, B_SHIFT_KEY, {"Beta", "Gamma"}},
        {"shift down again", B_DOWN_ARROW, B_SHIFT_KEY, {"Beta", "Gamma", "A.png"}},
        {"shift up shrinks", B_UP_ARROW, B_SHIFT_KEY, {"Beta", "Gamma"}},
        {"up without shift", B_UP_ARROW, 0, {"Beta"}},
        {"shift end",
         B_END,
         B_SHIFT_KEY,
         {"Beta", "Gamma", "A.png", "a.png", "b.txt", "c.JPG", kNonUtf8Name, "Zed"}},
        {"down at the end stays", B_DOWN_ARROW, 0, {"Zed"}},
        {"home", B_HOME, 0, {"alpha"}},
        {"up at the start stays", B_UP_ARROW, 0, {"alpha"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Press(step.key, step.modifiers);
        EXPECT_EQ(Selected(), step.selected);
    }
    Press('a', kCtrl);
    EXPECT_EQ(Selected(), kListed);
}

TEST_F(FilePanelTest, WithoutMultipleSelectionModifiedClicksAndKeysSelectOneRow) {
    MakePanel(0, false);
    ShowPanel();
    ClickRow(kALower);
    ClickRow(kZed, kCtrl);
    EXPECT_EQ(Selected(), std::vector<std::string>{"Zed"});
    ClickRow(kB, B_SHIFT_KEY);
    EXPECT_EQ(Selected(), std::vector<std::string>{"b.txt"});
    Press(B_DOWN_ARROW, B_SHIFT_KEY);
    EXPECT_EQ(Selected(), std::vector<std::string>{"c.JPG"});
    Press('a', kCtrl);
    // Selecting everything is ignored here and leaves the one selected row as it was.
    EXPECT_EQ(Selected(), std::vector<std::string>{"c.JPG"});
}
