// The desktop host activity: it owns the process as the Android activity does on a phone. It
// loads the game library (which starts the game), gives it the folder for its files, runs the
// game in a window through the desktop library's natives, handles the back key, and offers the
// game its five services.
package org.krodwell.host;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

public final class GameActivity {
    private GameActivity() {}

    // Services the game calls on its own thread; each prints one line and does what it can.

    // The scores card of the window: the ten best games of this data folder.
    public static void showLeaderBoard() {
        HostLine.print("showLeaderBoard", null);
        try {
            showScoresCard();
        } catch (UnsatisfiedLinkError noWindow) {
            // the game library alone (its tests): nothing to show on
        }
    }

    public static void submitScore(String score) {
        HostLine.print("submitScore", score);
    }

    public static void showURL(String link) {
        HostLine.print("showURL", link);
        Browser.open(link, GameActivity::pageNotOpened);
    }

    // The share text goes to the clipboard, as a desktop user expects; when it cannot, the
    // share page opens instead.
    public static void openShare(String text) {
        HostLine.print("openShare", text);
        try {
            final String why = copyToClipboard(text);
            if (why == null) {
                return;
            }
            HostLine.print("notCopied", why);
        } catch (UnsatisfiedLinkError noWindow) {
            // the game library alone (its tests): no clipboard, the page as before
        }
        Browser.open(Browser.shareLink(text), GameActivity::pageNotOpened);
    }

    // One host line saying why, and one short line on screen.
    static void pageNotOpened(String link, String why) {
        HostLine.print("notOpened", link + ": " + why);
        try {
            showNotice("Page not opened");
        } catch (UnsatisfiedLinkError noWindow) {
            // no window to show it in
        }
    }

    public static void showAd() {
        HostLine.print("showAd", null);
    }

    // The game's natives: whether the game takes the back key ("1") and the key itself.
    public static native String pressBackSimulate();

    public static native void pressBack();

    // The desktop library's cards: the scores card, the share text for a best score on the
    // clipboard (null when it is there, else why not) and a notice (any thread).
    static native void showScoresCard();

    static native String copyToClipboard(String text);

    static native void showNotice(String text);

    // Where the game keeps its files, and where its resources are: absolute folder paths.
    static native void setDataFolder(String folder);

    static native void setResourceFolder(String folder);

    // The desktop library: runs the window until it closes; 0 on a clean end, 2 for options it
    // refuses (automated play, --fast, --events, --screenshot, --until: see usage()).
    static native int runWindow(int width, int height, boolean fitToScreen, String[] options);

    static String usage() {
        return "usage: krodwell [--window WIDTHxHEIGHT] [--fast] [--events] [--screenshot FILE.png]\n"
            + "                [--autoplay SCRIPT [--think SECONDS] [--then retry,close]] [--seed S]\n"
            + "                [--daily] [--board URL] [--watch URL]\n"
            + "  --window WxH       the window's size in screen points, each side 100 to 8192 (default:\n"
            + "                     the size it had when last closed, else 720x1280; always shrunk to\n"
            + "                     fit the screen); the game keeps its 9:16 shape, F11 is fullscreen\n"
            + "  --autoplay SCRIPT  play by itself: one letter a step, R the right answer, W a wrong one\n"
            + "  --think SECONDS    from a step's start to its answer (default 1.0)\n"
            + "  --then CHOICES     retry or close on each game over's pop-up, in turn\n"
            + "  --seed S           the seconds that seed the first game (default: now)\n"
            + "  --daily            Today's game first: the same questions for everyone today\n"
            + "  --board URL        send every finished game to the scores board there (kept for later\n"
            + "                     runs; default: the one kept, else none)\n"
            + "  --watch URL        play a kept game in the window (a board's /api/games/ID/replay),\n"
            + "                     at its own window size; nothing of it is kept\n"
            + "  --fast             frames of 1/60 s one after the other, not paced to real time\n"
            + "  --events           the game's events as JSON lines on standard output\n"
            + "  --screenshot FILE  the last frame as a PNG file at the end\n"
            + "  --until SECONDS    close the window at that virtual time\n"
            + "  --help             this text\n"
            + "  --version          the version";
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
    // The folder the data folder goes in, which must exist: only the game's own parts below it
    // are ever made.
    static Path dataHome(String xdgDataHome, String userHome) {
        if (xdgDataHome != null && !xdgDataHome.isEmpty() && Paths.get(xdgDataHome).isAbsolute()) {
            return Paths.get(xdgDataHome);
        }
        return Paths.get(userHome);
    }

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

    private static boolean named(String variable) {
        final String value = System.getenv(variable);
        return value != null && !value.isEmpty();
    }

    // Held for the life of the process.
    private static InstanceLock folderLock;

    public static void main(String[] args) {
        // The first of them decides, as in every program of the project.
        for (final String arg : args) {
            if (arg.equals("--help") || arg.equals("-h")) {
                System.out.println(usage());
                return;
            }
            if (arg.equals("--version")) {
                System.out.println("krodwell (Krodwell) " + BuildVersion.VERSION);
                return;
            }
        }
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
        // Nothing names a display: say so before anything loads (SDL's own attempts would print
        // lines of theirs first).
        if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
            System.err.println("krodwell: no display to open a window on; run it under a virtual display"
                               + " (xvfb-run -a ./play.sh), or play headless with"
                               + " build/game/tools/sim/krodwell-sim --help");
            System.exit(1);
            return;
        }
        final Path data = dataFolder(System.getenv("XDG_DATA_HOME"), homeFolder()).toAbsolutePath();
        final Path home = dataHome(System.getenv("XDG_DATA_HOME"), homeFolder()).toAbsolutePath();
        if (!Files.isDirectory(home)) {
            System.err.println("krodwell: " + HostLine.escape(home.toString())
                               + " does not exist, and the game makes no folder above its own;"
                               + " set HOME (or XDG_DATA_HOME) to a folder that exists");
            System.exit(1);
            return;
        }
        // One game per data folder: a second one would write its scores over the first's.
        try {
            folderLock = InstanceLock.acquire(data);
            folderLock.removeLeftovers(data);
        } catch (InstanceLock.HeldElsewhere running) {
            // The running game looks for this file and raises its window.
            String raised = "";
            try {
                java.nio.file.Files.write(data.resolve("krodwell.raise"), new byte[0]);
                raised = "; its window is brought to the front";
            } catch (java.io.IOException | SecurityException unwritable) {
                raised = "";
            }
            System.err.println("krodwell: " + HostLine.escape(running.getMessage()) + raised);
            System.exit(1);
            return;
        } catch (java.io.IOException | SecurityException unlockable) {
            // Nothing there can be written either; the game plays on, its scores in memory.
            System.err.println("krodwell: no lock on " + HostLine.escape(data.toString()) + ": "
                               + HostLine.escape(String.valueOf(unlockable.getMessage())));
        }
        // As on a phone: loading the game library starts the game (its JNI_OnLoad).
        if (!load("krodwell")) {
            System.exit(1);
            return;
        }
        setDataFolder(data.toString());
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
        System.exit(status == TODAYS_GAME ? startTodaysGame(args) : status);
    }

    // What runWindow returns when the player asked for Today's game (the scores card's line, or
    // D): the window has closed, and the game starts again as a new run with --daily, whose
    // replay is then that game's alone.
    static final int TODAYS_GAME = 3;

    // The program's words for the run of Today's game: the same, less a seed of their own and an
    // earlier --daily, with --daily at the end.
    static java.util.List<String> todaysGameArguments(String[] args) {
        final java.util.List<String> out = new java.util.ArrayList<>();
        for (int i = 0; i < args.length; ++i) {
            if (args[i].equals("--seed")) {
                ++i;
            } else if (!args[i].equals("--daily")) {
                out.add(args[i]);
            }
        }
        out.add("--daily");
        return out;
    }

    // This very Java with its own options, the data folder's lock handed over; its status is ours.
    private static int startTodaysGame(String[] args) {
        final ProcessHandle.Info self = ProcessHandle.current().info();
        final String[] all = self.arguments().orElse(null);
        if (self.command().isEmpty() || all == null || all.length < args.length) {
            System.err.println("krodwell: Today's game cannot start: this Java does not tell its"
                               + " command line; start it with krodwell --daily");
            return 1;
        }
        final java.util.List<String> command = new java.util.ArrayList<>();
        command.add(self.command().get());
        command.addAll(java.util.Arrays.asList(all).subList(0, all.length - args.length));
        command.addAll(todaysGameArguments(args));
        try {
            if (folderLock != null) {
                folderLock.release();
                folderLock = null;
            }
            return new ProcessBuilder(command).inheritIO().start().waitFor();
        } catch (java.io.IOException | InterruptedException failed) {
            System.err.println("krodwell: Today's game cannot start: "
                               + HostLine.escape(String.valueOf(failed.getMessage())));
            return 1;
        }
    }
}
