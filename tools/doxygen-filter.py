#!/usr/bin/env python3
"""Shows a header to Doxygen with its comments as they stand.

The headers are commented with plain // lines. Doxygen reads only its own markers, so this
filter (Doxygen's INPUT_FILTER) rewrites them on the way in, leaving the files untouched:
  - the comment right after "#pragma once" describes the file: "/// \\file" and its lines;
  - any other comment line becomes "///", documenting what follows it;
  - a comment after code on the same line becomes "///<", documenting that line;
  - separator lines ("// --- Published properties ---") stay plain comments;
  - in comment text outside `code spans`, "<word>" and "#word" are text, not markup.
Usage: doxygen-filter.py HEADER  (writes the rewritten text to standard output)
"""
import re
import sys

COMMENT = re.compile(r"^(\s*)//(?!/)( ?)(.*)$")
TRAILING = re.compile(r'^(\s*[^"\'/\s][^"\'/]*?)\s+//(?!/) (.*)$')
SEPARATOR = re.compile(r"^\s*// -{3}")


MARKUP = re.compile(r"([<#])(?=[A-Za-z/])")


def as_text(comment):
    """Escapes what Doxygen would read as an HTML tag or a link outside code spans."""
    parts = comment.split("`")
    for i in range(0, len(parts), 2):
        parts[i] = MARKUP.sub(r"\\\1", parts[i])
    return "`".join(parts)


def rewrite(lines):
    out = []
    state = "before-pragma"  # -> "file-comment" -> "body"
    for line in lines:
        text = line.rstrip("\n")
        if state == "before-pragma":
            out.append(text)
            if text.strip() == "#pragma once":
                state = "file-comment"
            continue
        comment = COMMENT.match(text)
        if state == "file-comment":
            if comment:
                if out[-1].strip() == "#pragma once":
                    out.append("/// \\file")
                out.append(f"{comment.group(1)}///{comment.group(2)}{as_text(comment.group(3))}")
                continue
            state = "body"
        if SEPARATOR.match(text):
            out.append(text)
        elif comment:
            out.append(f"{comment.group(1)}///{comment.group(2)}{as_text(comment.group(3))}")
        else:
            trailing = TRAILING.match(text)
            out.append(f"{trailing.group(1)} ///< {as_text(trailing.group(2))}" if trailing else text)
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        sys.stdout.write("\n".join(rewrite(header.readlines())) + "\n")


if __name__ == "__main__":
    main()
