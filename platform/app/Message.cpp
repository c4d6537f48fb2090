/*
 * Keeps a message as an ordered list of named fields, each a variant over vectors of one value
 * type. The public accessors are thin: they check or convert their arguments and hand over to a
 * few templates. Reading, replacing and testing all go through ValueAt, which checks name, type
 * and index in one place, while AddValue creates a field on first use. A field comes with its
 * first value and goes with its last, and names are unique because adding searches first. Printing
 * walks the same list and recurses into nested messages.
 */
#include "Message.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <variant>

namespace {

// Bools are kept as bytes: std::vector<bool> has no addressable elements.
using StoredBool = uint8;

using FieldValues =
    std::variant<std::vector<int8>, std::vector<int16>, std::vector<int32>, std::vector<int64>,
                 std::vector<StoredBool>, std::vector<float>, std::vector<double>,
                 std::vector<std::string>, std::vector<BPoint>, std::vector<BRect>,
                 std::vector<void*>, std::vector<entry_ref>, std::vector<BMessage>>;

// In the order of FieldValues' alternatives.
constexpr type_code kTypeCodes[] = {
    B_INT8_TYPE,    B_INT16_TYPE,  B_INT32_TYPE,   B_INT64_TYPE, B_BOOL_TYPE,
    B_FLOAT_TYPE,   B_DOUBLE_TYPE, B_STRING_TYPE,  B_POINT_TYPE, B_RECT_TYPE,
    B_POINTER_TYPE, B_REF_TYPE,    B_MESSAGE_TYPE,
};
// Checks the number of codes but not their order: two swapped entries would still compile and make
// Type() report the wrong code.
static_assert(std::size(kTypeCodes) == std::variant_size_v<FieldValues>);

// Output beyond 127 characters is cut off. The numeric formats stay well below that; strings,
// paths and field names have no such bound and are appended directly. The attribute lets the
// compiler check arguments against the format.
__attribute__((format(printf, 2, 3))) void AppendFormat(std::string& out, const char* format, ...) {
    char buffer[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    out += buffer;
}

// Shows a code as four characters when all of them are printable, else as hex: 0x41424344 gives
// 'ABCD', while 0x41424300 gives 0x41424300 because its last byte is zero. The array has no
// terminator, hence the precision in %.4s.
void AppendCode(std::string& out, uint32 code) {
    char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    bool printable = true;
    for (char c : text)
        printable = printable && std::isprint(static_cast<unsigned char>(c));
    if (printable)
        AppendFormat(out, "'%.4s'", text);
    else
        AppendFormat(out, "0x%08x", code);
}

// Print picks among these overloads by the element type of the visited vector, so a new
// alternative in FieldValues needs one too. Nested messages are the exception, as Print handles
// them itself.
void AppendValue(std::string& out, int8 value) {
    AppendFormat(out, "int8(%d)", value);
}
void AppendValue(std::string& out, int16 value) {
    AppendFormat(out, "int16(%d)", value);
}
void AppendValue(std::string& out, int32 value) {
    AppendFormat(out, "int32(%d)", value);
}
void AppendValue(std::string& out, int64 value) {
    AppendFormat(out, "int64(%lld)", static_cast<long long>(value));
}
void AppendValue(std::string& out, StoredBool value) {
    out += value != 0 ? "bool(true)" : "bool(false)";
}
void AppendValue(std::string& out, float value) {
    AppendFormat(out, "float(%g)", value);
}
void AppendValue(std::string& out, double value) {
    AppendFormat(out, "double(%g)", value);
}
// The text goes out as it is; quotes and line breaks inside it are not escaped.
void AppendValue(std::string& out, const std::string& value) {
    out += "string(\"" + value + "\")";
}
void AppendValue(std::string& out, BPoint value) {
    AppendFormat(out, "BPoint(x:%g, y:%g)", value.x, value.y);
}
void AppendValue(std::string& out, BRect value) {
    AppendFormat(out, "BRect(l:%g, t:%g, r:%g, b:%g)", value.left, value.top, value.right,
                 value.bottom);
}
void AppendValue(std::string& out, void* value) {
    AppendFormat(out, "pointer(%p)", value);
}
void AppendValue(std::string& out, const entry_ref& value) {
    out += "entry_ref(\"" + value.path + "\")";
}

void AppendIndent(std::string& out, int depth) {
    out.append(4 * depth, ' ');
}

}  // namespace

// The active alternative of values is the field's type, so no separate type code has to be kept in
// step. Fields hold messages and messages hold fields, which works because both sides go through
// std::vector.
struct BMessage::Field {
    std::string name;
    FieldValues values;

    type_code Type() const { return kTypeCodes[values.index()]; }
    int32 Count() const {
        return std::visit([](const auto& list) { return static_cast<int32>(list.size()); }, values);
    }
};

// These are defaulted here rather than in the header because copying, moving or destroying the
// vector of fields needs the complete Field.
BMessage::BMessage() = default;
BMessage::BMessage(uint32 command) : what(command) {}
BMessage::BMessage(const BMessage& other) = default;
BMessage::BMessage(BMessage&& other) noexcept = default;
BMessage& BMessage::operator=(BMessage&& other) noexcept = default;
BMessage::~BMessage() = default;

BMessage& BMessage::operator=(const BMessage& other) {
    // Copy first: `other` may be a message nested inside this one.
    if (this != &other) {
        // If this copy throws, the message is still unchanged, and the move that follows cannot
        // throw.
        BMessage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Searches in order of addition and compares case-sensitively. The name must not be null, which
// callers check first. The result points into the vector, so adding or removing a field
// invalidates it.
BMessage::Field* BMessage::FindField(const char* name) {
    for (Field& field : fields) {
        if (std::strcmp(field.name.c_str(), name) == 0)
            return &field;
    }
    return nullptr;
}

// The cast only shares the search: the other overload changes nothing, and the result becomes
// const again.
const BMessage::Field* BMessage::FindField(const char* name) const {
    return const_cast<BMessage*>(this)->FindField(name);
}

// The first value fixes the type of a field. After AddInt16 under a name, AddInt32 under the same
// name returns B_BAD_TYPE and leaves the field as it was. The value is taken by copy, so it may
// come from this very message.
template <typename Stored>
status_t BMessage::AddValue(const char* name, Stored value) {
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = FindField(name);
    if (field == nullptr) {
        // The empty vector selects the variant alternative, so the type test below succeeds for a
        // new field.
        fields.push_back(Field{name, std::vector<Stored>()});
        // Fetched after push_back, which may have moved all the fields.
        field = &fields.back();
    }
    auto* values = std::get_if<std::vector<Stored>>(&field->values);
    if (values == nullptr)
        return B_BAD_TYPE;
    values->push_back(std::move(value));
    return B_OK;
}

// Returns the stored value itself, or null with the reason in status; status is set on every path,
// so callers may leave it uninitialised. The pointer holds until the field or the list of fields
// changes.
template <typename Stored>
const Stored* BMessage::ValueAt(const char* name, int32 index, status_t* status) const {
    if (name == nullptr) {
        *status = B_BAD_VALUE;
        return nullptr;
    }
    const Field* field = FindField(name);
    if (field == nullptr) {
        *status = B_NAME_NOT_FOUND;
        return nullptr;
    }
    const auto* values = std::get_if<std::vector<Stored>>(&field->values);
    if (values == nullptr) {
        *status = B_BAD_TYPE;
        return nullptr;
    }
    // With three values, 0 to 2 are valid; -1 and 3 give B_BAD_INDEX.
    if (index < 0 || index >= static_cast<int32>(values->size())) {
        *status = B_BAD_INDEX;
        return nullptr;
    }
    *status = B_OK;
    return &(*values)[index];
}

// On failure the caller's variable keeps its old content. The cast turns a stored byte back into
// bool and otherwise just copies the value.
template <typename Stored, typename T>
status_t BMessage::CopyValue(const char* name, int32 index, T* value) const {
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status;
    if (const Stored* stored = ValueAt<Stored>(name, index, &status))
        *value = static_cast<T>(*stored);
    return status;
}

// Overwrites an existing value in place and never adds one: a missing field gives
// B_NAME_NOT_FOUND, and an index equal to the count gives B_BAD_INDEX.
template <typename Stored>
status_t BMessage::ReplaceValue(const char* name, int32 index, Stored value) {
    status_t status;
    // The value belongs to this non-const message, so it may be written.
    if (Stored* stored = const_cast<Stored*>(ValueAt<Stored>(name, index, &status)))
        *stored = std::move(value);
    return status;
}

template <typename Stored>
bool BMessage::HasValue(const char* name, int32 index) const {
    status_t status;
    return ValueAt<Stored>(name, index, &status) != nullptr;
}

// Every failure leads to the default, a null name or another type included. There is no widening:
// GetInt64 on a field of int32 values returns the default.
template <typename Stored, typename T>
T BMessage::ValueOr(const char* name, T defaultValue) const {
    T value{};
    return CopyValue<Stored>(name, 0, &value) == B_OK ? value : defaultValue;
}

// The accessors of the types whose values are passed and stored as they are.
#define DEFINE_VALUE_ACCESSORS(Suffix, T, Stored)                                    \
    status_t BMessage::Add##Suffix(const char* name, T value) {                      \
        return AddValue<Stored>(name, static_cast<Stored>(value));                   \
    }                                                                                \
    status_t BMessage::Find##Suffix(const char* name, int32 index, T* value) const { \
        return CopyValue<Stored>(name, index, value);                                \
    }                                                                                \
    status_t BMessage::Find##Suffix(const char* name, T* value) const {              \
        return CopyValue<Stored>(name, 0, value);                                    \
    }                                                                                \
    status_t BMessage::Replace##Suffix(const char* name, int32 index, T value) {     \
        return ReplaceValue<Stored>(name, index, static_cast<Stored>(value));        \
    }                                                                                \
    status_t BMessage::Replace##Suffix(const char* name, T value) {                  \
        return ReplaceValue<Stored>(name, 0, static_cast<Stored>(value));            \
    }                                                                                \
    bool BMessage::Has##Suffix(const char* name, int32 index) const {                \
        return HasValue<Stored>(name, index);                                        \
    }

// Each line defines six methods: one Add, two Find, two Replace and one Has. Bool alone has a
// stored type that differs from its public one; true is kept as 1.
DEFINE_VALUE_ACCESSORS(Int8, int8, int8)
DEFINE_VALUE_ACCESSORS(Int16, int16, int16)
DEFINE_VALUE_ACCESSORS(Int32, int32, int32)
DEFINE_VALUE_ACCESSORS(Int64, int64, int64)
DEFINE_VALUE_ACCESSORS(Bool, bool, StoredBool)
DEFINE_VALUE_ACCESSORS(Float, float, float)
DEFINE_VALUE_ACCESSORS(Double, double, double)
DEFINE_VALUE_ACCESSORS(Point, BPoint, BPoint)
DEFINE_VALUE_ACCESSORS(Rect, BRect, BRect)

#undef DEFINE_VALUE_ACCESSORS

status_t BMessage::AddString(const char* name, const char* value) {
    // Tested before the call, because building a std::string from null is undefined.
    return value == nullptr ? B_BAD_VALUE : AddValue<std::string>(name, value);
}
status_t BMessage::AddString(const char* name, const std::string& value) {
    return AddValue<std::string>(name, value);
}
status_t BMessage::FindString(const char* name, int32 index, const char** value) const {
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status;
    // Hands out the stored text without copying. Even adding another value to the same field may
    // invalidate it, since the vector can move its strings.
    if (const std::string* stored = ValueAt<std::string>(name, index, &status))
        *value = stored->c_str();
    return status;
}
status_t BMessage::FindString(const char* name, const char** value) const {
    return FindString(name, 0, value);
}
// This form copies the text, so the result outlives later changes to the message.
status_t BMessage::FindString(const char* name, int32 index, std::string* value) const {
    return CopyValue<std::string>(name, index, value);
}
status_t BMessage::FindString(const char* name, std::string* value) const {
    return CopyValue<std::string>(name, 0, value);
}
status_t BMessage::ReplaceString(const char* name, int32 index, const char* value) {
    return value == nullptr ? B_BAD_VALUE : ReplaceValue<std::string>(name, index, value);
}
status_t BMessage::ReplaceString(const char* name, const char* value) {
    return ReplaceString(name, 0, value);
}
status_t BMessage::ReplaceString(const char* name, int32 index, const std::string& value) {
    return ReplaceValue<std::string>(name, index, value);
}
status_t BMessage::ReplaceString(const char* name, const std::string& value) {
    return ReplaceValue<std::string>(name, 0, value);
}
bool BMessage::HasString(const char* name, int32 index) const {
    return HasValue<std::string>(name, index);
}

// Only the address is stored: the message neither owns nor frees what it points to. Constness is
// dropped for storage, and FindPointer hands back a plain void*, so the receiver has to know
// whether it may write.
status_t BMessage::AddPointer(const char* name, const void* value) {
    return AddValue<void*>(name, const_cast<void*>(value));
}
status_t BMessage::FindPointer(const char* name, int32 index, void** value) const {
    return CopyValue<void*>(name, index, value);
}
status_t BMessage::FindPointer(const char* name, void** value) const {
    return CopyValue<void*>(name, 0, value);
}
status_t BMessage::ReplacePointer(const char* name, int32 index, const void* value) {
    return ReplaceValue<void*>(name, index, const_cast<void*>(value));
}
status_t BMessage::ReplacePointer(const char* name, const void* value) {
    return ReplacePointer(name, 0, value);
}
bool BMessage::HasPointer(const char* name, int32 index) const {
    return HasValue<void*>(name, index);
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref) {
    return ref == nullptr ? B_BAD_VALUE : AddValue<entry_ref>(name, *ref);
}
status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const {
    return CopyValue<entry_ref>(name, index, ref);
}
status_t BMessage::FindRef(const char* name, entry_ref* ref) const {
    return CopyValue<entry_ref>(name, 0, ref);
}
status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref) {
    return ref == nullptr ? B_BAD_VALUE : ReplaceValue<entry_ref>(name, index, *ref);
}
status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref) {
    return ReplaceRef(name, 0, ref);
}
bool BMessage::HasRef(const char* name, int32 index) const {
    return HasValue<entry_ref>(name, index);
}

// Messages are copied before the field changes, so a message may be added to itself.
status_t BMessage::AddMessage(const char* name, const BMessage* message) {
    // Adding a message with two fields to itself under a new name nests a copy with two fields,
    // and the outer one then has three.
    return message == nullptr ? B_BAD_VALUE : AddValue<BMessage>(name, BMessage(*message));
}
// Success replaces the whole target, its code and dropped flag included. CopyValue makes a
// temporary copy before assigning, so the target may even be the message being searched.
status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const {
    return CopyValue<BMessage>(name, index, message);
}
status_t BMessage::FindMessage(const char* name, BMessage* message) const {
    return CopyValue<BMessage>(name, 0, message);
}
status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message) {
    // The copy exists before the old value is overwritten, so the new content may be that old
    // value or the message that encloses it.
    return message == nullptr ? B_BAD_VALUE
                              : ReplaceValue<BMessage>(name, index, BMessage(*message));
}
status_t BMessage::ReplaceMessage(const char* name, const BMessage* message) {
    return ReplaceMessage(name, 0, message);
}
bool BMessage::HasMessage(const char* name, int32 index) const {
    return HasValue<BMessage>(name, index);
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const {
    return ValueOr<int32>(name, defaultValue);
}
int64 BMessage::GetInt64(const char* name, int64 defaultValue) const {
    return ValueOr<int64>(name, defaultValue);
}
bool BMessage::GetBool(const char* name, bool defaultValue) const {
    return ValueOr<StoredBool>(name, defaultValue);
}
float BMessage::GetFloat(const char* name, float defaultValue) const {
    return ValueOr<float>(name, defaultValue);
}
double BMessage::GetDouble(const char* name, double defaultValue) const {
    return ValueOr<double>(name, defaultValue);
}
// Does not use ValueOr, because the stored type is std::string while the result is a borrowed
// pointer. The default comes back as given, null included, and the caller frees neither.
const char* BMessage::GetString(const char* name, const char* defaultValue) const {
    const char* value = nullptr;
    return FindString(name, 0, &value) == B_OK ? value : defaultValue;
}
BPoint BMessage::GetPoint(const char* name, BPoint defaultValue) const {
    return ValueOr<BPoint>(name, defaultValue);
}
BRect BMessage::GetRect(const char* name, BRect defaultValue) const {
    return ValueOr<BRect>(name, defaultValue);
}
// A stored null pointer looks the same as the null default; HasPointer tells them apart.
void* BMessage::GetPointer(const char* name, const void* defaultValue) const {
    return ValueOr<void*>(name, const_cast<void*>(defaultValue));
}

// The outputs are written only on success.
status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const {
    if (name == nullptr)
        return B_BAD_VALUE;
    const Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != nullptr)
        *type = field->Type();
    if (count != nullptr)
        *count = field->Count();
    return B_OK;
}

// The index counts only fields that match the type. With int32 a, string b and int32 c, asking for
// B_INT32_TYPE at index 1 skips a as match 0, passes over b and returns c.
status_t BMessage::GetInfo(type_code type, int32 index, const char** name, type_code* typeFound,
                           int32* count) const {
    if (name == nullptr)
        return B_BAD_VALUE;
    int32 matching = 0;
    for (const Field& field : fields) {
        if (type != B_ANY_TYPE && field.Type() != type)
            continue;
        // Compares the matches before this one, then counts it, so that the final return knows
        // whether there were any.
        if (matching++ != index)
            continue;
        *name = field.name.c_str();
        if (typeFound != nullptr)
            *typeFound = field.Type();
        if (count != nullptr)
            *count = field.Count();
        return B_OK;
    }
    // B_BAD_TYPE means no field has the type. B_BAD_INDEX means the index is negative or past the
    // last match, and is also the answer for B_ANY_TYPE on an empty message. A caller can
    // therefore count up from 0 until the call fails.
    return matching == 0 && type != B_ANY_TYPE ? B_BAD_TYPE : B_BAD_INDEX;
}

// Counts fields, not values: one int32 field with five values counts once.
int32 BMessage::CountNames(type_code type) const {
    if (type == B_ANY_TYPE)
        return static_cast<int32>(fields.size());
    int32 count = 0;
    for (const Field& field : fields)
        count += field.Type() == type ? 1 : 0;
    return count;
}

bool BMessage::IsEmpty() const {
    return fields.empty();
}

status_t BMessage::RemoveName(const char* name) {
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // The distance from data() turns the pointer into a position for erase. Later fields move down
    // by one, so indexes used with GetInfo shift as well.
    fields.erase(fields.begin() + (field - fields.data()));
    return B_OK;
}

status_t BMessage::RemoveData(const char* name, int32 index) {
    if (name == nullptr)
        return B_BAD_VALUE;
    Field* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (index < 0 || index >= field->Count())
        return B_BAD_INDEX;
    // Later values move down: removing index 1 from 5, 6, 7 leaves 5, 7, and index 2 is no longer
    // valid. To remove several values in a loop, go from the highest index to the lowest.
    std::visit([index](auto& list) { list.erase(list.begin() + index); }, field->values);
    // An emptied field must not stay, or CountNames and IsEmpty would still count it, and its name
    // would remain tied to the old type.
    if (field->Count() == 0)
        return RemoveName(name);
    return B_OK;
}

// The dropped flag stays too, like the code.
void BMessage::MakeEmpty() {
    fields.clear();
}

// The whole text is built first and written with one call, which keeps a dump together better than
// many small writes would.
void BMessage::PrintToStream() const {
    std::string out;
    Print(out, 0);
    out += '\n';
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

// The depth is the nesting level of this message. The opening line is not indented, since for a
// nested message it follows "name = " on a line already begun. At depth 1 the fields start at 8
// spaces and the closing brace at 4. The line break after the brace is left to the caller.
void BMessage::Print(std::string& out, int depth) const {
    out += "BMessage(";
    AppendCode(out, what);
    out += ") {\n";
    for (const Field& field : fields) {
        int32 count = field.Count();
        for (int32 index = 0; index < count; ++index) {
            AppendIndent(out, depth + 1);
            out += field.name;
            // A single value prints as "name = ", several as "name[0] = ", "name[1] = " and so on.
            if (count > 1)
                AppendFormat(out, "[%d]", index);
            out += " = ";
            std::visit(
                [&](const auto& list) {
                    // Must be decided at compile time: AppendValue has no overload for a message,
                    // so an ordinary if would not compile.
                    if constexpr (std::is_same_v<std::decay_t<decltype(list)>,
                                                 std::vector<BMessage>>)
                        list[index].Print(out, depth + 1);
                    else
                        AppendValue(out, list[index]);
                },
                field.values);
            out += '\n';
        }
    }
    AppendIndent(out, depth);
    out += '}';
}
