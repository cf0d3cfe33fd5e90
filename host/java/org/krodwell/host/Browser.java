// Opening web pages on the desktop: only http and https links, handed to xdg-open as one
// argument of a process (never through a shell), so a forged text stays text.
package org.krodwell.host;

import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;

final class Browser {
    private Browser() {}

    // Where shared text goes: a post to write, with the text filled in.
    static final String SHARE_PAGE = "https://twitter.com/intent/tweet?text=";

    static String shareLink(String bestScore) {
        final String text = "My best score in Krodwell is " + bestScore + "!";
        return SHARE_PAGE + URLEncoder.encode(text, StandardCharsets.UTF_8);
    }

    // True for an absolute http or https link with a host and nothing that needs escaping.
    static boolean isWebLink(String link) {
        if (link == null) {
            return false;
        }
        try {
            final URI uri = new URI(link);
            final String scheme = uri.getScheme();
            return scheme != null
                && (scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))
                && uri.getHost() != null && !uri.getHost().isEmpty();
        } catch (URISyntaxException notALink) {
            return false;
        }
    }

    // The program and its arguments that open the link; the link is one argument, as it is.
    static String[] command(String link) {
        return new String[] {"xdg-open", link};
    }

    // Opens the link unless it is not a web link, or opening is switched off
    // (-Dkrodwell.host.open=false, for tests and headless runs); a failure is one line on
    // standard error, apart from the "host:" lines.
    static void open(String link) {
        if (!isWebLink(link)) {
            refuse(link, "not an http or https link");
            return;
        }
        if ("false".equals(System.getProperty("krodwell.host.open"))) {
            return;
        }
        try {
            final ProcessBuilder builder = new ProcessBuilder(command(link));
            builder.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
            builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
            builder.redirectError(ProcessBuilder.Redirect.DISCARD);
            builder.start();
        } catch (IOException | SecurityException failed) {
            refuse(link, String.valueOf(failed.getMessage()));
        }
    }

    private static void refuse(String link, String why) {
        System.err.println("krodwell: " + HostLine.escape(String.valueOf(link)) + " not opened: "
                           + HostLine.escape(why));
    }
}
