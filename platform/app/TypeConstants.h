// The type codes of message fields: four-character codes, most significant byte first.
#pragma once

#include "SupportDefs.h"

typedef uint32 type_code;

enum : type_code {
    B_ANY_TYPE = 'ANYT',
    B_BOOL_TYPE = 'BOOL',
    B_INT8_TYPE = 'BYTE',
    B_INT16_TYPE = 'SHRT',
    B_INT32_TYPE = 'LONG',
    B_INT64_TYPE = 'LLNG',
    B_FLOAT_TYPE = 'FLOT',
    B_DOUBLE_TYPE = 'DBLE',
    B_STRING_TYPE = 'CSTR',
    B_POINT_TYPE = 'BPNT',
    B_RECT_TYPE = 'RECT',
    B_POINTER_TYPE = 'PNTR',
    B_REF_TYPE = 'RREF',
    B_MESSAGE_TYPE = 'MSGG',
};
