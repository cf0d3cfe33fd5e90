#!/bin/sh
# A filter for help2man: a program's --help with its usage lines in the one shape help2man reads
# a synopsis from ("Usage: FORM", then "  or: FORM" for each other form), since the programs
# write "usage:", and some wrap a form over indented lines or give several forms.
# Usage: PROGRAM --help | sh man-usage.sh
awk '
    function flush(   i) {
        for (i = 1; i <= forms; ++i) {
            print (i == 1 ? "Usage: " : "  or: ") form[i]
        }
        forms = 0
    }
    NR == 1 && sub(/^[Uu]sage: */, "") { name = $1; form[++forms] = $0; next }
    forms && /^[ \t]+[^ \t-]/ {
        line = $0
        sub(/^[ \t]+/, "", line)
        if (line == name || index(line, name " ") == 1) {
            form[++forms] = line
        } else {
            form[forms] = form[forms] " " line
        }
        next
    }
    forms { flush() }
    { print }
    END { flush() }'
