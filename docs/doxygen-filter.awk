# Doxygen reads documentation from its own comment forms; the headers use plain ones. This
# turns a header's opening comment into the file's description, the comments above a
# declaration into its description and a comment after a member into the member's.
BEGIN { print "/// \\file" }
/^[ \t]*\/\/ ?/ {
    sub(/\/\//, "///")
    print
    next
}
/[;,{][ \t]+\/\/ / && !/"/ {
    sub(/[ \t]+\/\/ /, "  ///< ")
    print
    next
}
{ print }
