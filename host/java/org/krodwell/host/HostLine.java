// The one line each service prints: "host: <name>" and, for a text argument, a space and the
// text with every non-printable character escaped, so a forged text cannot fake or hide lines.
package org.krodwell.host;

final class HostLine {
    private HostLine() {}

    // Standard output, unless the game's events go there (--events): then standard error.
    private static volatile java.io.PrintStream out = System.out;

    static void toStandardError() {
        out = System.err;
    }

    static void print(String name, String argument) {
        out.println(format(name, argument));
        out.flush();
    }

    static String format(String name, String argument) {
        if (argument == null) {
            return "host: " + name;
        }
        return "host: " + name + " " + escape(argument);
    }

    // Backslash as "\\", control, format and separator characters and lone surrogates as "\\uXXXX".
    static String escape(String text) {
        final StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); ++i) {
            final char c = text.charAt(i);
            if (c == '\\') {
                out.append("\\\\");
            } else if (Character.isHighSurrogate(c) && i + 1 < text.length()
                       && Character.isLowSurrogate(text.charAt(i + 1))) {
                final int code = text.codePointAt(i);
                if (printable(code)) {
                    out.appendCodePoint(code);
                } else {
                    out.append(String.format("\\u%04x\\u%04x", (int) c, (int) text.charAt(i + 1)));
                }
                ++i;
            } else if (printable(c) && !Character.isSurrogate(c)) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.toString();
    }

    // How much of an outside value a refusal quotes, in UTF-8 bytes, as the natives' messages do.
    static final int SHOWN_BYTES = 80;

    // A value as a refusal quotes it: in double quotes, escaped, at most SHOWN_BYTES bytes of it
    // (never half a character) and "..." inside the quotes when cut.
    static String quoted(String text) {
        int bytes = 0;
        int end = 0;
        while (end < text.length()) {
            final int code = text.codePointAt(end);
            final int size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
            if (bytes + size > SHOWN_BYTES) {
                break;
            }
            bytes += size;
            end += Character.charCount(code);
        }
        return "\"" + escape(text.substring(0, end)) + (end < text.length() ? "..." : "") + "\"";
    }

    private static boolean printable(int code) {
        switch (Character.getType(code)) {
        case Character.CONTROL:
        case Character.FORMAT:
        case Character.LINE_SEPARATOR:
        case Character.PARAGRAPH_SEPARATOR:
        case Character.UNASSIGNED:
        case Character.PRIVATE_USE:
        case Character.SURROGATE:
            return false;
        default:
            return true;
        }
    }
}
