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

    // What a share says: on the clipboard, or in the share page.
    static String shareText(String bestScore) {
        return "My best score in Krodwell is " + bestScore + "!";
    }

    static String shareLink(String bestScore) {
        return SHARE_PAGE + URLEncoder.encode(shareText(bestScore), StandardCharsets.UTF_8);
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

    // The program that opens links; tests put another in.
    static volatile String opener = "xdg-open";

    // Told when a link was not opened, and why; possibly on another thread (the opener's end).
    interface Failure {
        void notOpened(String link, String why);
    }

    // The program and its arguments that open the link; the link is one argument, as it is.
    static String[] command(String link) {
        return new String[] {opener, link};
    }

    // Opens the link unless it is not a web link, or opening is switched off
    // (-Dkrodwell.host.open=false, for tests and headless runs). A link refused, an opener that
    // cannot start, and one that ends with a failure status are told to `failure`.
    static void open(String link, Failure failure) {
        if (!isWebLink(link)) {
            failure.notOpened(String.valueOf(link), "not an http or https link");
            return;
        }
        if ("false".equals(System.getProperty("krodwell.host.open"))) {
            return;
        }
        final String[] command = command(link);
        try {
            final ProcessBuilder builder = new ProcessBuilder(command);
            builder.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
            builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
            builder.redirectError(ProcessBuilder.Redirect.DISCARD);
            final Process process = builder.start();
            process.onExit().thenAccept(done -> {
                if (done.exitValue() != 0) {
                    failure.notOpened(link, command[0] + " ended with status " + done.exitValue());
                }
            });
        } catch (IOException | SecurityException failed) {
            failure.notOpened(link, "cannot run " + command[0] + " (" + failed.getMessage() + ")");
        }
    }
}
