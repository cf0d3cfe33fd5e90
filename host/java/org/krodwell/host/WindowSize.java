// The window size from the command line: "--window WIDTHxHEIGHT", each side from 100 to 8192;
// without it 720x1280, scaled down to fit the screen.
package org.krodwell.host;

final class WindowSize {
    static final int SMALLEST = 100;
    static final int LARGEST = 8192;

    final int width;
    final int height;
    final boolean fitToScreen;

    WindowSize(int width, int height, boolean fitToScreen) {
        this.width = width;
        this.height = height;
        this.fitToScreen = fitToScreen;
    }

    // Options the game's natives read (automated play, fast frames, events, a screenshot, a
    // time to close at, Today's game, a scores board): those that take a value, and those that
    // stand alone.
    static final java.util.Set<String> NATIVE_VALUED =
        java.util.Set.of("--autoplay", "--think", "--seed", "--then", "--screenshot", "--until",
                         "--board", "--watch");
    static final java.util.Set<String> NATIVE_FLAGS =
        java.util.Set.of("--fast", "--events", "--daily");

    // Refuses anything else with an IllegalArgumentException saying what was wrong; the native
    // options go into `natives` as they are, for the natives to check.
    static WindowSize fromArguments(String[] args, java.util.List<String> natives) {
        WindowSize size = new WindowSize(720, 1280, true);
        for (int i = 0; i < args.length; ++i) {
            final String arg = args[i];
            final int equals = arg.indexOf('=');
            if (NATIVE_FLAGS.contains(arg)
                || (equals > 0 && NATIVE_VALUED.contains(arg.substring(0, equals)))) {
                natives.add(arg); // "--seed=7" as it is: the natives read both forms
            } else if (NATIVE_VALUED.contains(arg)) {
                if (i + 1 >= args.length) {
                    throw new IllegalArgumentException(arg + " needs a value");
                }
                natives.add(arg);
                natives.add(args[++i]);
            } else if (arg.equals("--window")) {
                if (i + 1 >= args.length) {
                    throw new IllegalArgumentException("--window needs a size, such as 480x800");
                }
                size = parse(args[++i]);
            } else if (arg.startsWith("--window=")) {
                size = parse(arg.substring("--window=".length()));
            } else {
                throw new IllegalArgumentException("unknown argument " + HostLine.quoted(arg));
            }
        }
        return size;
    }

    static WindowSize fromArguments(String[] args) {
        return fromArguments(args, new java.util.ArrayList<>());
    }

    static WindowSize parse(String text) {
        final String shown = HostLine.quoted(text);
        // Plain decimal sides, no leading zeros: the rule of the game's own size reader.
        if (!text.matches("(0|[1-9][0-9]{0,4})x(0|[1-9][0-9]{0,4})")) {
            throw new IllegalArgumentException(
                "--window " + shown + " is not WIDTHxHEIGHT, such as 480x800");
        }
        final int x = text.indexOf('x');
        final int width = Integer.parseInt(text.substring(0, x));
        final int height = Integer.parseInt(text.substring(x + 1));
        if (width < SMALLEST || height < SMALLEST || width > LARGEST || height > LARGEST) {
            throw new IllegalArgumentException("--window " + shown + ": each side must be from "
                                               + SMALLEST + " to " + LARGEST);
        }
        return new WindowSize(width, height, false);
    }
}
