// Loads a library for the real host activity's tests through the class path's loader, the one
// that loaded GameActivity, so that its natives are found in that library.
package org.krodwell.host;

public final class TestLoader {
    private TestLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
