/*
 * Checks BMessage as a store of named fields, each holding a list of values of one type. A traits
 * struct per field type gives all of them the same static Add, Find, Replace and Has, and two
 * typed tests run the same checks through that interface for every type. The plain tests after
 * them take on what the interface cannot express: null values, nested copies, listing and removing
 * names, default values and the printed form. Each test builds its own messages, so the tests can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "AppDefs.h"
#include "Message.h"

namespace {

// One traits struct per field type, so that every typed test below runs for each of them.
#define SIMPLE_FIELD(Suffix, T, Code, First, Second, Third)                                        \
    struct Suffix##Field {                                                                         \
        using Type = T;                                                                            \
        static constexpr const char* name = #Suffix;                                               \
        static constexpr type_code code = Code;                                                    \
        static Type Value(int which) {                                                             \
            const Type values[] = {First, Second, Third};                                          \
            return values[which];                                                                  \
        }                                                                                          \
        static status_t Add(BMessage& m, const char* n, const Type& v) {                           \
            return m.Add##Suffix(n, v);                                                            \
        }                                                                                          \
        static status_t Find(const BMessage& m, const char* n, int32 i, Type* v) {                 \
            return m.Find##Suffix(n, i, v);                                                        \
        }                                                                                          \
        static status_t FindFirst(const BMessage& m, const char* n, Type* v) {                     \
            return m.Find##Suffix(n, v);                                                           \
        }                                                                                          \
        static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v) {              \
            return m.Replace##Suffix(n, i, v);                                                     \
        }                                                                                          \
        static bool Has(const BMessage& m, const char* n, int32 i) { return m.Has##Suffix(n, i); } \
        static bool Same(const Type& a, const Type& b) { return a == b; }                          \
    };

// Only the addresses matter, as pointer values that differ from each other; the ints are never
// read.
int anchor[3];

// The typed tests add First and Second under one name, then put Third in Second's place, so
// neighbours in a row must differ. Bool has only two values and repeats the first as its third.
// The integers use both ends of their range, -1e300 does not fit in a float, and 1.0 / 3 would
// lose digits in one, so a detour through a narrower type shows up. The plain == in Same is right
// for floats too, because a value must come back exactly as it went in.
SIMPLE_FIELD(Int8, int8, B_INT8_TYPE, 1, -128, 127)
SIMPLE_FIELD(Int16, int16, B_INT16_TYPE, 2, -32768, 32767)
SIMPLE_FIELD(Int32, int32, B_INT32_TYPE, 3, INT32_MIN, INT32_MAX)
SIMPLE_FIELD(Int64, int64, B_INT64_TYPE, 4, INT64_MIN, INT64_MAX)
SIMPLE_FIELD(Bool, bool, B_BOOL_TYPE, true, false, true)
SIMPLE_FIELD(Float, float, B_FLOAT_TYPE, 0.5f, -1e30f, 3.25f)
SIMPLE_FIELD(Double, double, B_DOUBLE_TYPE, 0.25, -1e300, 1.0 / 3)
SIMPLE_FIELD(String, std::string, B_STRING_TYPE, "", "two words", std::string(300, 'x'))
SIMPLE_FIELD(Point, BPoint, B_POINT_TYPE, BPoint(1, 2), BPoint(-3.5f, 4), BPoint(0, 0))
SIMPLE_FIELD(Rect, BRect, B_RECT_TYPE, BRect(0, 0, 9, 9), BRect(), BRect(-5, 1, 20, 30.5f))
SIMPLE_FIELD(Pointer, void*, B_POINTER_TYPE, &anchor[0], nullptr, &anchor[2])

#undef SIMPLE_FIELD

struct RefField {
    using Type = entry_ref;
    static constexpr const char* name = "Ref";
    static constexpr type_code code = B_REF_TYPE;
    static Type Value(int which) {
        // A plain path, one with a space and deeper folders, and the root, which has no leaf name.
        const char* paths[] = {"/tmp/a.png", "/home/user/pictures/b c.jpg", "/"};
        return entry_ref(paths[which]);
    }
    // AddRef and ReplaceRef take a pointer where the macro passes the value itself, so this type
    // needs a struct written out by hand.
    static status_t Add(BMessage& m, const char* n, const Type& v) { return m.AddRef(n, &v); }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v) {
        return m.FindRef(n, i, v);
    }
    static status_t FindFirst(const BMessage& m, const char* n, Type* v) { return m.FindRef(n, v); }
    static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v) {
        return m.ReplaceRef(n, i, &v);
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasRef(n, i); }
    static bool Same(const Type& a, const Type& b) { return a == b; }
};

struct MessageField {
    using Type = BMessage;
    static constexpr const char* name = "Message";
    static constexpr type_code code = B_MESSAGE_TYPE;
    static Type Value(int which) {
        // The number is added to the last character, giving 'msg0', 'msg1' and 'msg2', so the
        // three values differ in their code as well as in their field.
        BMessage message('msg0' + which);
        message.AddInt32("which", which);
        return message;
    }
    // Takes a pointer, as AddRef does, and the caller's value must outlive only this call.
    static status_t Add(BMessage& m, const char* n, const Type& v) { return m.AddMessage(n, &v); }
    static status_t Find(const BMessage& m, const char* n, int32 i, Type* v) {
        return m.FindMessage(n, i, v);
    }
    static status_t FindFirst(const BMessage& m, const char* n, Type* v) {
        return m.FindMessage(n, v);
    }
    static status_t Replace(BMessage& m, const char* n, int32 i, const Type& v) {
        return m.ReplaceMessage(n, i, &v);
    }
    static bool Has(const BMessage& m, const char* n, int32 i) { return m.HasMessage(n, i); }
    static bool Same(const Type& a, const Type& b) {
        // The two defaults differ on purpose: if both messages had lost the field, equal defaults
        // would make them pass as the same.
        return a.what == b.what && a.GetInt32("which", -1) == b.GetInt32("which", -2);
    }
};

template <typename Field>
class MessageFieldTest : public ::testing::Test {
protected:
    using Type = typename Field::Type;

    // A field of some other type than the one under test.
    static void AddOtherType(BMessage& message, const char* name) {
        // A bool serves as the other type everywhere except under test for bool itself, where an
        // int32 takes its place. The choice is made at compile time from the field's type code.
        if constexpr (Field::code == B_BOOL_TYPE)
            message.AddInt32(name, 1);
        else
            message.AddBool(name, true);
    }
};

using FieldTypes = ::testing::Types<Int8Field, Int16Field, Int32Field, Int64Field, BoolField,
                                    FloatField, DoubleField, StringField, PointField, RectField,
                                    PointerField, RefField, MessageField>;
// Puts the field type's name into the test names, where gtest would otherwise show only a number.
struct FieldName {
    template <typename Field>
    static std::string GetName(int) {
        return Field::name;
    }
};
TYPED_TEST_SUITE(MessageFieldTest, FieldTypes, FieldName);

TYPED_TEST(MessageFieldTest, ValuesAreFoundAndReplacedByIndex) {
    using F = TypeParam;
    BMessage message('test');
    // Adding twice under one name makes one field with two values, at index 0 and 1 in the order
    // they were added.
    ASSERT_EQ(F::Add(message, "field", F::Value(0)), B_OK);
    ASSERT_EQ(F::Add(message, "field", F::Value(1)), B_OK);

    type_code type = 0;
    int32 count = 0;
    EXPECT_EQ(message.GetInfo("field", &type, &count), B_OK);
    EXPECT_EQ(type, F::code);
    EXPECT_EQ(count, 2);

    typename F::Type found{};
    ASSERT_EQ(F::Find(message, "field", 1, &found), B_OK);
    EXPECT_TRUE(F::Same(found, F::Value(1)));
    // The form without an index must read index 0. Since found still holds the second value from
    // the lookup above, a call that reports success without writing is caught.
    ASSERT_EQ(F::FindFirst(message, "field", &found), B_OK);
    EXPECT_TRUE(F::Same(found, F::Value(0)));

    ASSERT_EQ(F::Replace(message, "field", 1, F::Value(2)), B_OK);
    ASSERT_EQ(F::Find(message, "field", 1, &found), B_OK);
    EXPECT_TRUE(F::Same(found, F::Value(2)));
    // Replacing index 1 must leave its neighbour at index 0 as it was.
    ASSERT_EQ(F::Find(message, "field", 0, &found), B_OK);
    EXPECT_TRUE(F::Same(found, F::Value(0)));

    EXPECT_TRUE(F::Has(message, "field", 1));
    // Two values occupy 0 and 1, so 2 is the first index past the end.
    EXPECT_FALSE(F::Has(message, "field", 2));
    EXPECT_FALSE(F::Has(message, "missing", 0));
}

TYPED_TEST(MessageFieldTest, MisuseIsReportedAndChangesNothing) {
    using F = TypeParam;
    // One field of the tested type and one of another type, each with a single value, are enough
    // to provoke every error below.
    BMessage message;
    ASSERT_EQ(F::Add(message, "field", F::Value(0)), B_OK);
    this->AddOtherType(message, "other");
    typename F::Type found{};

    // Each call has one thing wrong, so each error code has a single cause: an unknown name, a
    // field of another type, an index past the end or below zero, a null name, a null destination.
    EXPECT_EQ(F::Find(message, "missing", 0, &found), B_NAME_NOT_FOUND);
    EXPECT_EQ(F::Find(message, "other", 0, &found), B_BAD_TYPE);
    EXPECT_EQ(F::Find(message, "field", 1, &found), B_BAD_INDEX);
    EXPECT_EQ(F::Find(message, "field", -1, &found), B_BAD_INDEX);
    EXPECT_EQ(F::Find(message, nullptr, 0, &found), B_BAD_VALUE);
    EXPECT_EQ(F::Find(message, "field", 0, nullptr), B_BAD_VALUE);
    EXPECT_FALSE(F::Has(message, "other", 0));

    // Replace never creates: a missing name is an error here, where Add would make a new field.
    EXPECT_EQ(F::Replace(message, "missing", 0, F::Value(1)), B_NAME_NOT_FOUND);
    EXPECT_EQ(F::Replace(message, "other", 0, F::Value(1)), B_BAD_TYPE);
    EXPECT_EQ(F::Replace(message, "field", 1, F::Value(1)), B_BAD_INDEX);
    // A name is bound to the type of its first value; a value of another type is turned away and
    // does not start a second field.
    EXPECT_EQ(F::Add(message, "other", F::Value(1)), B_BAD_TYPE);
    EXPECT_EQ(F::Add(message, nullptr, F::Value(1)), B_BAD_VALUE);

    type_code type = 0;
    int32 count = 0;
    // The counts prove that no failed call added a value, and the total of two names that none
    // created a field, not even the Replace on "missing".
    EXPECT_EQ(message.GetInfo("field", &type, &count), B_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(message.GetInfo("other", &type, &count), B_OK);
    EXPECT_NE(type, F::code);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
}

TEST(Message, NullValuesAreRefusedWithoutCreatingAField) {
    BMessage message;
    // AddString accepts std::string as well as a C string; the cast selects the C string form, the
    // one that can be given null.
    EXPECT_EQ(message.AddString("text", static_cast<const char*>(nullptr)), B_BAD_VALUE);
    EXPECT_EQ(message.AddRef("ref", nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.AddMessage("message", nullptr), B_BAD_VALUE);
    // A refused add must not leave a field without values behind.
    EXPECT_TRUE(message.IsEmpty());

    message.AddString("text", "kept");
    EXPECT_EQ(message.ReplaceString("text", static_cast<const char*>(nullptr)), B_BAD_VALUE);
    // The cast picks the overload that hands out a C string pointer over the one that fills a
    // std::string.
    EXPECT_EQ(message.FindString("text", static_cast<const char**>(nullptr)), B_BAD_VALUE);
    // With null as the default, a lost field would show as null and not as some other text.
    EXPECT_STREQ(message.GetString("text", nullptr), "kept");
}

TEST(Message, StringsAreCopiedIn) {
    char buffer[] = "original";
    BMessage message;
    message.AddString("text", buffer);
    // Eight characters replace eight, so the new text and its terminator just fit the buffer.
    std::strcpy(buffer, "changed!");
    const char* text = nullptr;
    ASSERT_EQ(message.FindString("text", &text), B_OK);
    EXPECT_STREQ(text, "original");
}

TEST(Message, CopiesAreDeepThroughNestedMessages) {
    BMessage innermost('inmo');
    innermost.AddString("name", "deep");
    BMessage inner('innr');
    inner.AddMessage("innermost", &innermost);
    BMessage original('orig');
    original.AddMessage("inner", &inner);

    // Copy construction and assignment are separate paths, so each makes its own copy to check.
    BMessage copy(original);
    BMessage assigned;
    assigned = original;

    // Change the original at the deepest level.
    BMessage changedInnermost('chng');
    changedInnermost.AddString("name", "changed");
    // AddMessage stored copies, so changing inner alone would not reach original. The change is
    // carried outwards: the new innermost goes into inner, then inner into original.
    inner.ReplaceMessage("innermost", &changedInnermost);
    original.ReplaceMessage("inner", &inner);
    original.AddInt32("extra", 1);

    for (const BMessage* message : {&copy, &assigned}) {
        BMessage foundInner, foundInnermost;
        ASSERT_EQ(message->FindMessage("inner", &foundInner), B_OK);
        ASSERT_EQ(foundInner.FindMessage("innermost", &foundInnermost), B_OK);
        // The copies must still hold the old message at the third level, both its code and its
        // text. Sharing at either nested level would bring up 'chng' and "changed".
        EXPECT_EQ(foundInnermost.what, uint32('inmo'));
        EXPECT_STREQ(foundInnermost.GetString("name", ""), "deep");
        // The field added to original afterwards shows that the top level is not shared either.
        EXPECT_FALSE(message->HasInt32("extra"));
    }
}

TEST(Message, AMessageCanBeAddedToItselfAndReplacedByItsOwnChild) {
    BMessage message('self');
    message.AddInt32("level", 0);
    // Source and destination are the same object, so its contents must be captured before the new
    // field goes in; otherwise the child would contain itself.
    ASSERT_EQ(message.AddMessage("child", &message), B_OK);

    BMessage child;
    ASSERT_EQ(message.FindMessage("child", &child), B_OK);
    EXPECT_EQ(child.GetInt32("level", -1), 0);
    EXPECT_FALSE(child.HasMessage("child"));  // the copy was taken before the field existed

    // The source lives inside the destination.
    ASSERT_EQ(message.FindMessage("child", &message), B_OK);
    // message has now become its former child: it keeps level, but the child field is gone.
    EXPECT_EQ(message.GetInt32("level", -1), 0);
    EXPECT_FALSE(message.HasMessage("child"));
}

TEST(Message, NamesAreCountedListedAndRemoved) {
    BMessage message('list');
    message.AddInt32("a", 1);
    message.AddString("b", "x");
    message.AddInt32("c", 2);
    message.AddInt32("c", 3);

    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
    // Names are counted, not values: "a" and "c" make two, although "c" holds two numbers.
    EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
    EXPECT_EQ(message.CountNames(B_STRING_TYPE), 1);
    EXPECT_EQ(message.CountNames(B_RECT_TYPE), 0);

    const char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // The index runs over the fields of the given type only. Among the int32 fields "a" is 0 and
    // "c" is 1, with "b" skipped; with B_ANY_TYPE below, index 1 is "b".
    ASSERT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "c");
    EXPECT_EQ(type, B_INT32_TYPE);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
    EXPECT_STREQ(name, "b");
    // The two failures differ: here int32 fields exist but fewer than three, while for the rect
    // type there are none at all.
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_RECT_TYPE, 0, &name, &type), B_BAD_TYPE);
    EXPECT_EQ(message.GetInfo("nope", &type, &count), B_NAME_NOT_FOUND);

    // Later values move down to close the gap. With 2 removed, 3 goes from index 1 to index 0,
    // which makes index 1 invalid.
    EXPECT_EQ(message.RemoveData("c", 0), B_OK);
    EXPECT_EQ(message.GetInt32("c", -1), 3);
    EXPECT_EQ(message.RemoveData("c", 1), B_BAD_INDEX);
    EXPECT_EQ(message.RemoveData("c", 0), B_OK);  // its last value: the field goes
    EXPECT_EQ(message.GetInfo("c", &type, &count), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.RemoveName("a"), B_OK);
    EXPECT_EQ(message.RemoveName("a"), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.RemoveName(nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);

    // Drops the fields but keeps the message code.
    message.MakeEmpty();
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.what, uint32('list'));
}

TEST(Message, GettersFallBackToTheDefault) {
    BMessage message;
    message.AddInt32("number", 7);
    message.AddString("text", "hello");
    message.AddPoint("where", BPoint(3, 4));

    // Each default differs from the stored value and from zero or null, so the result tells
    // whether it came from the field, the default or neither.
    EXPECT_EQ(message.GetInt32("number", -1), 7);
    EXPECT_EQ(message.GetInt32("missing", -1), -1);
    EXPECT_EQ(message.GetInt32("text", -1), -1);  // another type
    EXPECT_STREQ(message.GetString("text", "default"), "hello");
    EXPECT_STREQ(message.GetString("number", "default"), "default");
    EXPECT_EQ(message.GetPoint("where", BPoint(-1, -1)), BPoint(3, 4));
    EXPECT_EQ(message.GetPoint("missing", BPoint(-1, -1)), BPoint(-1, -1));
    EXPECT_TRUE(message.GetBool("missing", true));
    EXPECT_EQ(message.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(message.GetRect("missing", BRect(1, 2, 3, 4)), BRect(1, 2, 3, 4));
    EXPECT_EQ(message.GetPointer("missing", &anchor[1]), &anchor[1]);
}

TEST(Message, TypedPointerLookup) {
    struct Frame {
        int id;
    } frame{42};
    BMessage message;
    message.AddPointer("MDI:View", &frame);

    // The lookup takes a Frame** directly, so the caller needs no cast through void*. The type is
    // the caller's word alone, as the message stores a bare address.
    Frame* found = nullptr;
    ASSERT_EQ(message.FindPointer("MDI:View", &found), B_OK);
    EXPECT_EQ(found, &frame);
    EXPECT_EQ(message.FindPointer("missing", &found), B_NAME_NOT_FOUND);
    EXPECT_EQ(found, &frame);  // untouched on failure
}

TEST(Message, PrintToStreamShowsEveryFieldAndNestedMessages) {
    // Its code prints as '_QRQ' when nested, as the expected text shows.
    BMessage inner(B_QUIT_REQUESTED);
    inner.AddBool("flag", true);
    BMessage message('abcd');
    message.AddInt32("count", 3);
    // Two values under one name print with indices, [0] and [1]; a field with a single value, such
    // as count, prints without one.
    message.AddString("names", "one");
    message.AddString("names", "two");
    message.AddPoint("where", BPoint(1.5f, -2));
    message.AddRect("frame", BRect(0, 0, 9, 19));
    message.AddMessage("inner", &inner);
    entry_ref ref("/tmp/a.png");
    message.AddRef("ref", &ref);
    // None of the four bytes is a printable character, so the code has to appear in hexadecimal
    // and not between quotes.
    BMessage unprintable(0x01020304);

    ::testing::internal::CaptureStdout();
    message.PrintToStream();
    unprintable.PrintToStream();
    std::string output = ::testing::internal::GetCapturedStdout();

    // The whole text is compared, so the order of adding, the four spaces per nesting level and
    // the short number form (1.5, -2) are all fixed here. A change to the format of any type used
    // above must be made here too.
    EXPECT_EQ(output,
              "BMessage('abcd') {\n"
              "    count = int32(3)\n"
              "    names[0] = string(\"one\")\n"
              "    names[1] = string(\"two\")\n"
              "    where = BPoint(x:1.5, y:-2)\n"
              "    frame = BRect(l:0, t:0, r:9, b:19)\n"
              "    inner = BMessage('_QRQ') {\n"
              "        flag = bool(true)\n"
              "    }\n"
              "    ref = entry_ref(\"/tmp/a.png\")\n"
              "}\n"
              "BMessage(0x01020304) {\n"
              "}\n");
}

}  // namespace
