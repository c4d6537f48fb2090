/*
 * Builds a reference from arbitrary text and stops the run through Require as soon as its path,
 * leaf name or parent breaks a rule.
 */
#include "EntryRefChecks.h"

#include "EntryRef.h"
#include "FuzzChecks.h"

namespace {

bool HasDotComponent(const std::string& path) {
    return path.find("/./") != std::string::npos || path.find("/../") != std::string::npos ||
           path.ends_with("/.") || path.ends_with("/..");
}

}  // namespace

void CheckEntryRef(const std::string& text) {
    const entry_ref ref(text.c_str());
    const std::string& path = ref.path;
    // The constructor sees a C string, so text that starts with a zero byte counts as empty too,
    // whatever follows it.
    if (text.c_str()[0] == '\0') {
        Require(path.empty(), "a reference made from nothing names something");
        return;
    }
    Require(path.starts_with("/"), "a reference that is not absolute");
    Require(path.find("//") == std::string::npos, "a reference with a repeated slash");
    Require(path == "/" || !path.ends_with("/"), "a reference with a trailing slash");
    Require(!HasDotComponent(path), "a reference with a . or .. left in it");
    Require(entry_ref(path.c_str()).path == path, "a reference changed when made again");
    const std::string name = ref.Name();
    const std::string parent = ref.ParentPath();
    Require(name.find('/') == std::string::npos, "a leaf name with a slash");
    Require(entry_ref(parent.c_str()).path == parent, "a parent path that is not normal");
    // "/a/b" is put together from "/a", a slash and "b"; "/a" from "/" and "a" without a second
    // slash. The root has no such split.
    if (path != "/")
        Require((parent == "/" ? parent : parent + "/") + name == path,
                "the parent and the leaf name do not make up the path");
}
