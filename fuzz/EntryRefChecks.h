// What an entry_ref made from any text must be: absolute and lexically normal, stable when
// made again from its own path, and split by Name and ParentPath into parts that put it
// back together.
#pragma once

#include <string>

void CheckEntryRef(const std::string& text);
