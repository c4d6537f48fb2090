// A message: a 32-bit code and named fields, each holding one or more values of one type.
// A message owns its values (strings, references and nested messages are copied in) and
// copies deeply. Every accessor reports misuse with a status code instead of failing:
// B_BAD_VALUE for a null name or out pointer, B_NAME_NOT_FOUND for a missing field,
// B_BAD_TYPE for a field of another type, B_BAD_INDEX for an index out of range.
#pragma once

#include <string>
#include <vector>

#include "EntryRef.h"
#include "Errors.h"
#include "Point.h"
#include "Rect.h"
#include "TypeConstants.h"

class BMessage {
public:
    uint32 what = 0;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage(BMessage&& other) noexcept;
    BMessage& operator=(const BMessage& other);
    BMessage& operator=(BMessage&& other) noexcept;
    ~BMessage();

    // The type and number of values of a field; `type` and `count` may be null.
    status_t GetInfo(const char* name, type_code* type, int32* count = nullptr) const;
    // The index-th field of `type` (B_ANY_TYPE: of any type), in the order of addition;
    // `name` stays valid until the message changes.
    status_t GetInfo(type_code type, int32 index, const char** name, type_code* typeFound,
                     int32* count = nullptr) const;
    // The number of fields of `type` (B_ANY_TYPE: all fields).
    int32 CountNames(type_code type) const;
    bool IsEmpty() const;

    status_t RemoveName(const char* name);
    // Removes one value; the field goes when its last value does.
    status_t RemoveData(const char* name, int32 index = 0);
    // Removes every field; `what` stays.
    void MakeEmpty();

    // Whether the message was delivered by drag and drop; set by the backend that delivers it.
    bool WasDropped() const { return dropped; }
    void SetWasDropped(bool newDropped) { dropped = newDropped; }

    // A readable dump of the code and every field, nested messages included, to stdout.
    void PrintToStream() const;

    status_t AddInt8(const char* name, int8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddString(const char* name, const char* value);
    status_t AddString(const char* name, const std::string& value);
    status_t AddPoint(const char* name, BPoint value);
    status_t AddRect(const char* name, BRect value);
    status_t AddPointer(const char* name, const void* value);
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddMessage(const char* name, const BMessage* message);

    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt8(const char* name, int8* value) const;
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindInt16(const char* name, int16* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindDouble(const char* name, double* value) const;
    // The text stays valid until the message changes.
    status_t FindString(const char* name, int32 index, const char** value) const;
    status_t FindString(const char* name, const char** value) const;
    status_t FindString(const char* name, int32 index, std::string* value) const;
    status_t FindString(const char* name, std::string* value) const;
    status_t FindPoint(const char* name, int32 index, BPoint* value) const;
    status_t FindPoint(const char* name, BPoint* value) const;
    status_t FindRect(const char* name, int32 index, BRect* value) const;
    status_t FindRect(const char* name, BRect* value) const;
    status_t FindPointer(const char* name, int32 index, void** value) const;
    status_t FindPointer(const char* name, void** value) const;
    template <typename T>
    status_t FindPointer(const char* name, T** value) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindMessage(const char* name, BMessage* message) const;

    status_t ReplaceInt8(const char* name, int32 index, int8 value);
    status_t ReplaceInt8(const char* name, int8 value);
    status_t ReplaceInt16(const char* name, int32 index, int16 value);
    status_t ReplaceInt16(const char* name, int16 value);
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplaceDouble(const char* name, double value);
    status_t ReplaceString(const char* name, int32 index, const char* value);
    status_t ReplaceString(const char* name, const char* value);
    status_t ReplaceString(const char* name, int32 index, const std::string& value);
    status_t ReplaceString(const char* name, const std::string& value);
    status_t ReplacePoint(const char* name, int32 index, BPoint value);
    status_t ReplacePoint(const char* name, BPoint value);
    status_t ReplaceRect(const char* name, int32 index, BRect value);
    status_t ReplaceRect(const char* name, BRect value);
    status_t ReplacePointer(const char* name, int32 index, const void* value);
    status_t ReplacePointer(const char* name, const void* value);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplaceMessage(const char* name, const BMessage* message);

    // Whether the Find of the same type and index would succeed.
    bool HasInt8(const char* name, int32 index = 0) const;
    bool HasInt16(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasFloat(const char* name, int32 index = 0) const;
    bool HasDouble(const char* name, int32 index = 0) const;
    bool HasString(const char* name, int32 index = 0) const;
    bool HasPoint(const char* name, int32 index = 0) const;
    bool HasRect(const char* name, int32 index = 0) const;
    bool HasPointer(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasMessage(const char* name, int32 index = 0) const;

    // The first value of the field, or `defaultValue` when there is none of that type.
    int32 GetInt32(const char* name, int32 defaultValue) const;
    int64 GetInt64(const char* name, int64 defaultValue) const;
    bool GetBool(const char* name, bool defaultValue) const;
    float GetFloat(const char* name, float defaultValue) const;
    double GetDouble(const char* name, double defaultValue) const;
    const char* GetString(const char* name, const char* defaultValue) const;
    BPoint GetPoint(const char* name, BPoint defaultValue) const;
    BRect GetRect(const char* name, BRect defaultValue) const;
    void* GetPointer(const char* name, const void* defaultValue = nullptr) const;

private:
    struct Field;

    // Stored is the type a value is kept as, T the one of the accessor.
    template <typename Stored>
    status_t AddValue(const char* name, Stored value);
    template <typename Stored>
    const Stored* ValueAt(const char* name, int32 index, status_t* status) const;
    template <typename Stored, typename T>
    status_t CopyValue(const char* name, int32 index, T* value) const;
    template <typename Stored>
    status_t ReplaceValue(const char* name, int32 index, Stored value);
    template <typename Stored>
    bool HasValue(const char* name, int32 index) const;
    template <typename Stored, typename T>
    T ValueOr(const char* name, T defaultValue) const;

    Field* FindField(const char* name);
    const Field* FindField(const char* name) const;
    void Print(std::string& out, int depth) const;

    std::vector<Field> fields;
    bool dropped = false;
};

template <typename T>
status_t BMessage::FindPointer(const char* name, T** value) const {
    if (value == nullptr)
        return B_BAD_VALUE;
    void* pointer = nullptr;
    status_t status = FindPointer(name, 0, &pointer);
    if (status == B_OK)
        *value = static_cast<T*>(pointer);
    return status;
}
