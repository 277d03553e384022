# SPDX-License-Identifier: MIT
# Turns a program's --help text into a manual page, so the page and the help
# cannot drift apart: the help is the one text, the page is made from it.
#
#   awk -v name=NAME -v version=V -v date=YYYY-MM-DD -v summary=TEXT -f help-to-man.awk HELP
#
# A help text laid out like a manual (a line "NAME", then sections whose
# headings are upper-case lines at the left margin and whose text is indented)
# keeps its sections. Any other help text becomes NAME (from summary), SYNOPSIS
# (its "usage:" lines) and DESCRIPTION (everything else). Section text is set
# as written, line for line, since the help is laid out for a terminal already.

function roff(line) {
    gsub(/\\/, "\\e", line)
    gsub(/-/, "\\-", line)
    if (line ~ /^[.']/)
        line = "\\&" line
    return line
}

function heading(title) {
    close_block()
    section = title
    printf ".SH %s\n", title
    if (title != "NAME") {
        print ".nf"
        open = 1
    }
}

function close_block() {
    blanks = 0
    if (whatis != "") {
        print whatis
        whatis = ""
    }
    if (open) {
        print ".fi"
        open = 0
    }
}

function body(line) {
    sub(/^    /, "", line)
    if (section == "NAME") {
        sub(/^ +/, "", line)
        if (line == "")
            return
        line = roff(line)
        whatis = whatis == "" ? line : whatis " " line
        return
    }
    # Blank lines at either end of a section would only widen the gap.
    if (line ~ /^[ \t]*$/) {
        if (seen_text)
            blanks++
        return
    }
    for (; blanks > 0; blanks--)
        print ""
    seen_text = 1
    print roff(line)
}

BEGIN {
    upper = toupper(name)
    printf ".\\\" Made from the output of '%s --help'; edit the help, not this page.\n", name
    printf ".TH %s 1 \"%s\" \"Lorvane %s\" \"User Commands\"\n", upper, date, version
    mode = ""
}

mode == "" {
    if ($0 ~ /^[ \t]*$/)
        next
    if ($0 == "NAME") {
        mode = "manual"
    } else {
        mode = "plain"
        heading("NAME")
        body(name " - " summary)
        heading("SYNOPSIS")
        in_usage = 1
    }
}

mode == "manual" {
    if ($0 ~ /^[A-Z][A-Z ]*[A-Z]$/) {
        heading($0)
        seen_text = 0
    } else {
        body($0)
    }
    next
}

mode == "plain" {
    line = $0
    if (in_usage && tolower(line) ~ /^usage: /) {
        print roff(substr(line, 8))
        next
    }
    if (in_usage && line ~ /^[ \t]+/ && index(line, name) > 0) {
        sub(/^[ \t]+/, "", line)
        print roff(line)
        next
    }
    if (in_usage) {
        in_usage = 0
        heading("DESCRIPTION")
        seen_text = 0
    }
    body("    " line)
}

END {
    close_block()
}
