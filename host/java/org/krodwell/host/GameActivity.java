// The desktop host activity: it owns the process as the Android activity does on a phone. It
// loads the game library (which starts the game), gives it the folder for its files, runs the
// game in a window through the desktop library's natives, handles the back key, and offers the
// game its five services.
package org.krodwell.host;

import java.nio.file.Path;
import java.nio.file.Paths;

public final class GameActivity {
    private GameActivity() {}

    // Services the game calls on its own thread; each prints one line and does what it can.

    public static void showLeaderBoard() {
        HostLine.print("showLeaderBoard", null);
    }

    public static void submitScore(String score) {
        HostLine.print("submitScore", score);
    }

    public static void showURL(String link) {
        HostLine.print("showURL", link);
        Browser.open(link);
    }

    public static void openShare(String text) {
        HostLine.print("openShare", text);
        Browser.open(Browser.shareLink(text));
    }

    public static void showAd() {
        HostLine.print("showAd", null);
    }

    // The game's natives: whether the game takes the back key ("1") and the key itself.
    public static native String pressBackSimulate();

    public static native void pressBack();

    // Where the game keeps its files, and where its resources are: absolute folder paths.
    static native void setDataFolder(String folder);

    static native void setResourceFolder(String folder);

    // The desktop library: runs the window until it closes; 0 on a clean end, 2 for options it
    // refuses (automated play, --fast, --events, --screenshot, --until: see usage()).
    static native int runWindow(int width, int height, boolean fitToScreen, String[] options);

    static String usage() {
        return "usage: krodwell [--window WIDTHxHEIGHT] [--fast] [--events] [--screenshot FILE.png]\n"
            + "                [--autoplay SCRIPT [--think SECONDS] [--then retry,close]] [--seed S]\n"
            + "  --autoplay SCRIPT  play by itself: one letter a step, R the right answer, W a wrong one\n"
            + "  --think SECONDS    from a step's start to its answer (default 1.0)\n"
            + "  --then CHOICES     retry or close on each game over's pop-up, in turn\n"
            + "  --seed S           the seconds that seed the first game (default: now)\n"
            + "  --fast             frames of 1/60 s one after the other, not paced to real time\n"
            + "  --events           the game's events as JSON lines on standard output\n"
            + "  --screenshot FILE  the last frame as a PNG file at the end\n"
            + "  --until SECONDS    close the window at that virtual time";
    }

    // The back key, called by the window loop: true while the game took it, false to finish.
    static boolean onBackKey() {
        if ("1".equals(pressBackSimulate())) {
            pressBack();
            return true;
        }
        return false;
    }

    // $XDG_DATA_HOME/krodwell when that is an absolute path, else ~/.local/share/krodwell.
    static Path dataFolder(String xdgDataHome, String userHome) {
        if (xdgDataHome != null && !xdgDataHome.isEmpty() && Paths.get(xdgDataHome).isAbsolute()) {
            return Paths.get(xdgDataHome, "krodwell");
        }
        return Paths.get(userHome, ".local", "share", "krodwell");
    }

    private static boolean load(String library) {
        try {
            System.loadLibrary(library);
            return true;
        } catch (UnsatisfiedLinkError missing) {
            System.err.println("krodwell: cannot load lib" + library + ".so (" + missing.getMessage()
                               + "); start the game with play.sh, or give -Djava.library.path");
            return false;
        }
    }

    // $HOME when it is an absolute path (as the XDG rules read "~"), else the account's home.
    static String homeFolder() {
        final String home = System.getenv("HOME");
        if (home != null && !home.isEmpty() && Paths.get(home).isAbsolute()) {
            return home;
        }
        return System.getProperty("user.home");
    }

    public static void main(String[] args) {
        final WindowSize size;
        final java.util.List<String> natives = new java.util.ArrayList<>();
        try {
            size = WindowSize.fromArguments(args, natives);
        } catch (IllegalArgumentException refused) {
            System.err.println("krodwell: " + refused.getMessage());
            System.err.println(usage());
            System.exit(2);
            return;
        }
        if (natives.contains("--events")) {
            HostLine.toStandardError();
        }
        // As on a phone: loading the game library starts the game (its JNI_OnLoad).
        if (!load("krodwell")) {
            System.exit(1);
            return;
        }
        setDataFolder(dataFolder(System.getenv("XDG_DATA_HOME"), homeFolder()).toAbsolutePath().toString());
        final String resources = System.getProperty("krodwell.resources");
        if (resources != null) {
            setResourceFolder(Paths.get(resources).toAbsolutePath().toString());
        }
        if (!load("krodwell-desktop")) {
            System.exit(1);
            return;
        }
        final int status = runWindow(size.width, size.height, size.fitToScreen,
                                     natives.toArray(new String[0]));
        if (status == 2) {
            System.err.println(usage());
        }
        System.exit(status);
    }
}
