// A stand-in for the host activity in the bridge tests: the same class name, the same five static
// methods and natives, but each call is only written down, for the test to read back.
package org.krodwell.host;

public final class GameActivity {
    private static final StringBuilder calls = new StringBuilder();
    private static final java.util.List<java.lang.ref.WeakReference<String>> arguments =
        new java.util.ArrayList<>();

    private GameActivity() {}

    // Loads the library through this class's own loader, as the real host does.
    public static void load(String path) {
        System.load(path);
    }

    // Every call since the last take, one line each: the name, then ' ' and the argument.
    public static String takeCalls() {
        final String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    public static void showLeaderBoard() {
        calls.append("showLeaderBoard\n");
    }

    public static void submitScore(String score) {
        calls.append("submitScore ").append(score).append('\n');
        arguments.add(new java.lang.ref.WeakReference<>(score));
    }

    public static void showURL(String link) {
        calls.append("showURL ").append(link).append('\n');
        if (link.equals("no-browser")) {
            throw new IllegalStateException("no browser on this phone");
        }
    }

    public static void openShare(String text) {
        calls.append("openShare ").append(text).append('\n');
    }

    public static void showAd() {
        calls.append("showAd\n");
    }

    public static native String pressBackSimulate();

    public static native void pressBack();

    // How many submitScore arguments something still holds after a collection: a local
    // reference the bridge forgot to delete keeps its string alive until the native frame ends.
    public static int liveArguments() {
        System.gc();
        int live = 0;
        for (java.lang.ref.WeakReference<String> argument : arguments) {
            if (argument.get() != null) {
                ++live;
            }
        }
        arguments.clear();
        return live;
    }

    // Test only: the bridge makes this many submitScore calls inside one native frame, as the
    // desktop loop does, where -Xcheck:jni counts the local references left behind.
    // Answers liveArguments() as it is before the frame ends.
    public static native int submitFromOneNativeFrame(int count);
}
