// A host activity that lacks most of the host methods, and has one with the wrong signature.
package org.krodwell.hosttest;

public final class PartialActivity {
    private PartialActivity() {}

    public static int showAdCalls = 0;

    public static void showAd() {
        ++showAdCalls;
    }

    public static void submitScore(int score) {}
}
