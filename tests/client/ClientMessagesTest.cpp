/*
 * Checks that the client view can be driven by messages alone. A message is built with a command
 * code and, where needed, a frame pointer, posted through the window's loop and waited for, and
 * then the active frame and the z-order are read under the window lock. The lock has to be
 * released before the next message is sent, because the loop needs it to dispatch. The last test
 * calls the handler directly instead.
 */
#include "ClientCoreFixture.h"

// Pins the numeric values, since a sender may spell a code as a character constant: "mACT" has to
// be 0x6D414354, with 'm' in the top byte.
TEST(ClientMessageCodes, AreTheirFourCharactersFirstCharacterHighest) {
    struct {
        uint32 code;
        const char* characters;
    } codes[] = {{MDI_MSG_ACTIVATE, "mACT"},      {MDI_MSG_MAXIMIZE, "mMAX"},
                 {MDI_MSG_MINIMIZE, "mMIN"},      {MDI_MSG_RESTORE, "mRES"},
                 {MDI_MSG_TILE_VERTICAL, "mTVV"}, {MDI_MSG_TILE_HORIZONTAL, "mTVH"},
                 {MDI_MSG_STACK, "mSVS"}};
    for (const auto& item : codes) {
        uint32 expected = 0;
        for (int i = 0; i < 4; i++)
            expected = (expected << 8) | uint8(item.characters[i]);
        EXPECT_EQ(item.code, expected) << item.characters;
    }
    EXPECT_STREQ(MDI_MSG_DATA_VIEW, "MDI:View");
}

namespace {

class ClientMessages : public ClientCore {
protected:
    // Posts the message to the client view through the window's loop and waits for it.
    void Send(BMessage message) {
        // ASSERT_EQ leaves only this helper on failure, so the calling test runs on to its own
        // checks.
        ASSERT_EQ(BMessenger(client).SendMessage(&message), B_OK);
        harness.WaitIdle(window);
    }
    // Takes an untyped address, so that null, deleted and unrelated pointers can be sent as easily
    // as a real frame.
    static BMessage Naming(uint32 code, const void* frame) {
        BMessage message(code);
        message.AddPointer(MDI_MSG_DATA_VIEW, frame);
        return message;
    }
};

}  // namespace

TEST_F(ClientMessages, FrameCommandsActOnTheFrameTheyName) {
    AddThree();
    Send(Naming(MDI_MSG_ACTIVATE, a));
    {
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, a);
        EXPECT_EQ(FrameOrder(client), "A C B");
    }
    Send(Naming(MDI_MSG_MINIMIZE, a));
    WindowLock lock(window);
    // The minimized frame, in brackets, drops behind C, which is activated in its place and so
    // comes to the front.
    EXPECT_EQ(FrameOrder(client), "C [A] B");
    EXPECT_EQ(client->activeView, c);
}

TEST_F(ClientMessages, ArrangementCommandsTileAndStack) {
    AddThree();
    // Only left and right are compared with the table: three columns of 600 are 200 wide, rows
    // take the full 600, and stacking leaves 540.
    struct {
        uint32 code;
        BRect front;  // where C, the front frame, lies afterwards
    } commands[] = {
        {MDI_MSG_TILE_VERTICAL, BRect(0, 0, 200, 0)},
        {MDI_MSG_TILE_HORIZONTAL, BRect(0, 0, kClientWidth, 0)},
        {MDI_MSG_STACK, BRect(0, 0, kClientWidth - 60, 0)},
    };
    for (const auto& command : commands) {
        Send(BMessage(command.code));
        WindowLock lock(window);
        BRect frame = c->Frame();
        EXPECT_EQ(frame.left, command.front.left) << command.code;
        EXPECT_EQ(frame.right, command.front.right) << command.code;
        // The frame starts one title height down, so its title bar touches the top of the client
        // area.
        EXPECT_FLOAT_EQ(frame.top, c->TitleView()->Bounds().Height()) << command.code;
    }
}

TEST_F(ClientMessages, FrameCommandsWithoutAFrameOfTheirOwnViewAreIgnored) {
    AddThree();
    // A frame of another client view, and one that was removed and deleted: the pointer must
    // be recognised as foreign without being followed.
    TestClient other(BRect(0, 0, 99, 99));
    CMDIView* foreign = MakeFrame(BRect(0, 30, 80, 110), kYellow, "Foreign");
    other.AddMDIView(foreign);
    CMDIView* gone = Add(BRect(300, 60, 400, 160), kYellow, "Gone");
    {
        WindowLock lock(window);
        client->RemoveMDIView(gone);
        delete gone->TitleView();
        delete gone;
        // Makes B active and gives the order B C A, which each ignored message must leave
        // unchanged.
        client->ActivateView(b);
    }
    const void* stale = gone;
    std::vector<std::pair<std::string, BMessage>> messages;
    for (uint32 code : {MDI_MSG_ACTIVATE, MDI_MSG_MINIMIZE, MDI_MSG_MAXIMIZE}) {
        std::string name = std::to_string(code);
        messages.emplace_back(name + " without the field", BMessage(code));
        messages.emplace_back(name + " with null", Naming(code, nullptr));
        messages.emplace_back(name + " with a foreign frame", Naming(code, foreign));
        messages.emplace_back(name + " with a deleted frame", Naming(code, stale));
        messages.emplace_back(name + " with a random address", Naming(code, &messages));
        BMessage wrongType(code);
        wrongType.AddInt32(MDI_MSG_DATA_VIEW, 7);
        messages.emplace_back(name + " with a number in the field", wrongType);
    }
    for (auto& [name, message] : messages) {
        Send(message);
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, b) << name;
        EXPECT_EQ(FrameOrder(client), "B C A") << name;
    }
}

TEST_F(ClientMessages, OtherMessagesGoOnToTheView) {
    AddThree();
    WindowLock lock(window);
    // A top of 600 lies below the 400 high view, so ending the move gives the vertical bar a range
    // to scroll in.
    client->MoveViewTo(c, BPoint(100, 600));
    client->EndViewMove(c);
    // BView hands a wheel message to the view's bars.
    BMessage wheel(B_MOUSE_WHEEL_CHANGED);
    wheel.AddFloat("be:wheel_delta_y", 2);
    client->MessageReceived(&wheel);
    EXPECT_GT(Bar(B_VERTICAL)->Value(), 0);
    EXPECT_EQ(client->Bounds().top, Bar(B_VERTICAL)->Value());
}
