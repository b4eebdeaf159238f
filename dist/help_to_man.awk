# help_to_man.awk: the launcher's help text as a manual page (man(7)), so
# that both say the same. The text's shape: a line in capitals is a section;
# a line indented two spaces is an item, its term up to the first two
# blanks and its description after them, continued on lines indented
# further; any other line is running text, a blank line ends a paragraph.
# Run with -v version=VERSION.
function escape(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.']/) {
        text = "\\&" text
    }
    return text
}
BEGIN {
    print ".TH RASTERLAB 1 \"\" \"rasterlab " version "\" \"User Commands\""
    in_text = 0
}
/^[A-Z][A-Z ]*$/ {
    print ".SH " $0
    in_text = 0
    next
}
/^$/ {
    in_text = 0
    next
}
/^    / {
    sub(/^ +/, "")
    print escape($0)
    next
}
/^  [^ ]/ {
    line = substr($0, 3)
    split_at = index(line, "  ")
    if (split_at == 0) {
        print ".br"
        print escape(line)
    } else {
        print ".TP"
        print ".B " escape(substr(line, 1, split_at - 1))
        description = substr(line, split_at)
        sub(/^ +/, "", description)
        print escape(description)
    }
    in_text = 0
    next
}
{
    if (!in_text) {
        print ".PP"
        in_text = 1
    }
    print escape($0)
}
